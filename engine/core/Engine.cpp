/*
 * Builds the services of one run in dependency order, makes them current, and takes them down
 * again in a set order. The constructor installs this engine over the one that was current and the
 * destructor brings that one back, so engines nest like a stack and the newest must be destroyed
 * first. In between, what nodes and actions ask through NodeContext is handed on to the action
 * manager, scheduler, event dispatcher or director.
 */
#include "engine/core/Engine.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "engine/actions/Action.h"
#include "engine/actions/ActionManager.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/null/NullAudioEngine.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/director/EventDispatcher.h"
#include "engine/director/GLView.h"
#include "engine/director/Scheduler.h"
#include "engine/files/FileUtils.h"
#include "engine/render/TextureCache.h"
#include "engine/render/null/NullRenderer.h"
#include "engine/storage/Settings.h"

namespace eng {

namespace {
// Does not own the engine: whoever constructs it does. Null while no engine exists.
Engine* g_engine = nullptr;
}

Engine* Engine::get()
{
    return g_engine;
}

namespace {

/// Pictures come and go by the megabyte (decoded pixels, the GL driver's
/// copies). glibc raises its mmap threshold to the largest block freed, and
/// from then on blocks that size come from the heap, whose freed middle
/// stays resident: a whole game ended some 75 MB bigger so. A fixed threshold
/// keeps every big block mapped and unmapped on its own.
void keepBigBlocksMapped()
{
#if defined(__GLIBC__)
    constexpr int kMmapThresholdBytes = 256 * 1024;
    // The function-local static makes mallopt run once per process, however many engines are
    // built.
    static const bool s_set = mallopt(M_MMAP_THRESHOLD, kMmapThresholdBytes) == 1;
    (void)s_set;
#endif
}

} // namespace

Engine::Engine(EngineConfig config)
{
    keepBigBlocksMapped();
    m_previous = g_engine;
    g_engine = this;
    m_previousContext = NodeContext::current();
    NodeContext::setCurrent(this);
    setLogTrace(&m_trace);
    m_previousPool = AutoreleasePool::current();
    AutoreleasePool::setCurrent(&m_pool);
    Random::setCurrent(&m_random);

    // File names are appended directly to this path, so it must end in a slash: an empty setting
    // becomes "./" and gives "./settings.dat".
    std::string writable = withSlash(config.writablePath.empty() ? std::string("./") : config.writablePath);
    m_files = std::make_unique<FileUtils>(std::move(config.assetDirs), writable);
    // One seed fixes both sources. The XOR with a non-zero constant gives the effects a different
    // seed, so the two do not run through the same sequence.
    if (config.seed) {
        m_random.seed(*config.seed);
        m_effectsRandom.seed(*config.seed ^ 0x9e3779b9u);
    }
    m_settings = std::make_unique<Settings>(writable + config.settingsFile, &m_trace);
    m_audio = config.audio ? std::move(config.audio) : std::make_unique<NullAudioEngine>();
    m_audio->attach(m_files.get(), &m_trace);
    m_actions = std::make_unique<ActionManager>();
    m_scheduler = std::make_unique<Scheduler>(*m_actions);
    m_events = std::make_unique<EventDispatcher>();
    m_textures = std::make_unique<TextureCache>(*m_files);
    m_renderer = config.renderer ? std::move(config.renderer) : std::make_unique<NullRenderer>();
    // Built last because it stores references to the services above, which therefore have to
    // outlive it.
    m_director = std::make_unique<Director>(
        DirectorServices{m_trace, m_pool, *m_actions, *m_scheduler, *m_events, *m_textures, *m_renderer, *m_audio});
    m_previousViewFactory = GLView::setFactory(std::move(config.viewFactory));
}

Engine::~Engine()
{
    // Scenes leave first, while the actions, timers, listeners and textures that their exit and
    // cleanup may touch still exist.
    m_director->shutdown();
    // Releasing one thing can release others (a callback owning a node, a
    // node owning actions): repeat until nothing is left.
    for (int round = 0; round < 16; ++round) {
        m_actions->removeAll();
        m_scheduler->unscheduleAll();
        m_events->removeAll();
        // Sampled before the drain, because freeing pooled objects can create new work. A round
        // that had anything to drain is therefore followed by another, up to the cap of 16.
        bool empty = m_pool.size() == 0;
        m_pool.drain();
        if (empty && m_scheduler->timerCount() == 0 && m_events->listenerCount() == 0) break;
    }
    m_textures->clear();
    // Its destructor still reaches the scheduler and the dispatcher, so it goes while both are
    // alive.
    m_director.reset();
    m_renderer.reset();
    m_textures.reset();
    AutoreleasePool::setCurrent(m_previousPool);
    // These pointers refer to members of this engine and must be redirected before the members are
    // destroyed. Without an outer engine they become null.
    Random::setCurrent(m_previous ? &m_previous->random() : nullptr);
    setLogTrace(m_previous ? &m_previous->trace() : nullptr);
    GLView::setFactory(std::move(m_previousViewFactory));
    NodeContext::setCurrent(m_previousContext);
    g_engine = m_previous;
}

void Engine::runAction(Action* action, Node* target)
{
    m_actions->addAction(action, target);
}
void Engine::stopAction(Action* action)
{
    m_actions->removeAction(action);
}
void Engine::stopActionByTag(int tag, Node* target)
{
    m_actions->removeActionByTag(tag, target);
}
void Engine::stopAllActions(Node* target)
{
    m_actions->removeAllActionsFromTarget(target);
}
size_t Engine::runningActionCount(const Node* target) const
{
    return m_actions->numberOfRunningActions(target);
}
void Engine::remapActionPositions(Node* target, const std::function<Vec2(Vec2)>& map)
{
    m_actions->forEachAction(target, [&](Action& a) { a.remapPositions(map); });
}

void Engine::schedule(Callback fn, Node* target, float interval, bool once, const std::string& key)
{
    m_scheduler->schedule(std::move(fn), target, interval, once, key);
}
void Engine::unschedule(const std::string& key, const Node* target)
{
    m_scheduler->unschedule(key, target);
}
void Engine::unscheduleAll(const Node* target)
{
    m_scheduler->unscheduleAllForTarget(target);
}
bool Engine::isScheduled(const std::string& key, const Node* target) const
{
    return m_scheduler->isScheduled(key, target);
}
bool Engine::isLeaving(const Node* node) const
{
    return m_scheduler->isLeaving(node);
}

void Engine::removeListeners(Node* target)
{
    m_events->removeEventListenersForTarget(target);
}

Size Engine::visibleSize() const
{
    // The director is null while the constructor is still building services and once the
    // destructor has reset it; the fallback equals the director's own size without a view.
    return m_director ? m_director->getVisibleSize() : Size{1024, 768};
}

} // namespace eng
