/*
 * Switches scenes and runs the frame loop around them. A request only parks the new scene in
 * m_pending; the next mainLoop applies it, either at once or as a fade during which m_outgoing and
 * m_running are both alive. Each frame then checks for a resize, updates timers and audio,
 * advances the fade, draws and drains the pool. A replacement turns input off when it is requested
 * and on again when the switch completes.
 */
#include "engine/director/Director.h"

#include "engine/actions/ActionManager.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/base/Trace.h"
#include "engine/director/GLView.h"
#include "engine/director/Scheduler.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Sprite.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

namespace eng {

Director::Director(const DirectorServices& services) : m_services(services)
{
    // The dispatcher asks this director for the running scene, so the destructor has to clear the
    // pointer again.
    m_services.events.setDirector(this);
}

Director::~Director()
{
    // After an earlier shutdown the scene slots are empty, and releasing them again does nothing.
    shutdown();
    m_services.events.setDirector(nullptr);
}

void Director::setOpenGLView(GLView* view)
{
    m_view = view;
    // Big windows get the pictures drawn at twice the pixels.
    if (view) {
        TextureCache& textures = m_services.textures;
        textures.setContentScale(TextureCache::contentScaleForWindowHeight(view->getFrameSize().height));
        // m_drawsFewFrames is read only here, so changing it later has no effect until a view is
        // set again.
        textures.setDecodeAhead(m_services.renderer.isReal() && !m_drawsFewFrames);
    }
}

Size Director::getVisibleSize() const
{
    return m_view ? m_view->getVisibleSize() : Size{1024, 768};
}
Vec2 Director::getVisibleOrigin() const
{
    return m_view ? m_view->getVisibleOrigin() : Vec2{};
}

void Director::runWithScene(Scene* scene)
{
    if (!scene) return;
    // With a scene already running this becomes a switch without a fade. With one still pending,
    // replaceScene logs the request and ignores it.
    if (m_running || m_pending) {
        replaceScene(scene, 0);
        return;
    }
    m_pending = scene;
    m_pendingFade = 0;
    m_services.trace.emit("scene", {{"class", scene->displayName()}, {"fade", 0.0}});
}

void Director::replaceScene(Scene* scene, float fadeSeconds)
{
    if (!scene) return;
    if (isTransitioning()) {
        log("Director: a scene switch is already under way; request ignored");
        return;
    }
    m_pending = scene;
    // A negative duration becomes 0, which applyPendingScene treats as an immediate switch.
    m_pendingFade = std::max(0.0f, fadeSeconds);
    // From now on the outgoing scene only finishes what it shows.
    m_services.scheduler.setLeavingScene(m_running.get());
    // Pictures nobody holds any more (a choice swapped out) go now rather
    // than after the fade: the incoming scene's go up beside the outgoing's.
    m_services.textures.removeUnused();
    // Its backgrounds wait for the middle of the fade (see swapFadedScenes).
    if (m_running && m_pendingFade > 0) m_services.textures.holdBackLonePictures(true);
    m_services.trace.emit("scene", {{"class", scene->displayName()}, {"fade", double(m_pendingFade)}});
    // Input stops at once: a second tap in the same frame starts nothing.
    m_services.events.setEnabled(false);
}

void Director::applyPendingScene()
{
    // The slot is emptied before any onExit or onEnter runs, so those callbacks do not find this
    // request still pending.
    RefPtr<Scene> next = std::move(m_pending);
    m_pending = nullptr;
    if (!m_running || m_pendingFade <= 0) {
        if (m_running) {
            RefPtr<Scene> old = std::move(m_running);
            old->onExit();
            old->cleanup();
            m_running = next;
            // The reference has to go before removeUnused below, or pictures held only by the old
            // scene would still count as used.
            old = nullptr;
            m_services.scheduler.setLeavingScene(nullptr);
            m_services.textures.removeUnused();
        } else {
            m_running = next;
        }
        m_running->onEnter();
        m_services.events.setEnabled(true);
        return;
    }
    // With a fade the incoming scene enters now, although it is not drawn before the middle. The
    // outgoing one gets its onExit only in finishTransition.
    m_outgoing = std::move(m_running);
    m_running = next;
    m_fade = m_pendingFade;
    m_fadeElapsed = 0;
    m_fadeFirst = true;
    m_fadeSwapped = false;
    m_running->onEnter();
    m_services.events.setEnabled(false);
}

void Director::finishTransition()
{
    RefPtr<Scene> old = std::move(m_outgoing);
    m_outgoing = nullptr;
    old->onExit();
    old->cleanup();
    old = nullptr;
    m_services.scheduler.setLeavingScene(nullptr);
    // Repeated here because swapFadedScenes may never have run: with a fade of 0.5 s, a single
    // step of 0.6 s goes from the start straight past the end.
    m_services.textures.holdBackLonePictures(false);
    m_services.textures.removeUnused();
    m_services.events.setEnabled(true);
}

float Director::fadeProgress() const
{
    // 0.15 s into a fade of 0.6 s gives 0.25. A zero duration counts as finished, which also
    // avoids dividing by it.
    return m_fade > 0 ? float(std::clamp(m_fadeElapsed / double(m_fade), 0.0, 1.0)) : 1.0f;
}

namespace {

/// The GL-side textures (atlas pages, or pictures of their own) that the
/// nodes under `node` draw from, loaded from picture files.
void collectFileTextures(Node* node, std::unordered_set<Texture*>& out)
{
    Texture* t = nullptr;
    if (auto* sprite = dynamic_cast<Sprite*>(node)) {
        t = sprite->getTexture();
    } else if (auto* particles = dynamic_cast<ParticleSystem*>(node)) {
        t = particles->getTexture();
    }
    if (t && t->page()) t = t->page();
    // Textures without a path are left out, as there is no file to load them from again. The set
    // keeps one entry for a page shared by many sprites.
    if (t && !t->fullPath().empty() && !t->isPlaceholder()) out.insert(t);
    for (Node* child : node->getChildren())
        collectFileTextures(child, out);
}

} // namespace

void Director::swapFadedScenes()
{
    m_fadeSwapped = true;
    // Only the difference is given back: if the outgoing scene uses A and B and the incoming one B
    // and C, A loses its GL copy and B stays up.
    std::unordered_set<Texture*> outgoing, incoming;
    collectFileTextures(m_outgoing.get(), outgoing);
    collectFileTextures(m_running.get(), incoming);
    // A picture drawn again after all (held by something else) goes up
    // again from its file at its next draw.
    for (Texture* t : outgoing)
        if (!incoming.count(t)) t->setBackendData(nullptr);
    m_services.textures.holdBackLonePictures(false);
}

void Director::noticeResize()
{
    const Size visible = getVisibleSize();
    if (visible.width == m_laidOutFor.width && visible.height == m_laidOutFor.height) return;
    // A recorded width of zero or less means no size has been noted yet. The first frame only
    // records it, and the scenes are told from the next change on.
    const bool first = m_laidOutFor.width <= 0;
    m_laidOutFor = visible;
    if (first) return;
    if (m_running) m_running->visibleSizeChanged();
    if (m_outgoing) m_outgoing->visibleSizeChanged();
}

void Director::mainLoop(float dt)
{
    if (!m_animating) return;
    m_services.actions.setInFrame(true);
    // Switching happens only here, so a request made by a timer or a touch handler never replaces
    // the scene while it is being updated or drawn; it waits for the next frame.
    if (m_pending) applyPendingScene();
    noticeResize();
    m_services.scheduler.update(dt);
    m_services.audio.update(dt);
    if (m_outgoing) {
        // The frame the fade starts in is its time 0.
        if (m_fadeFirst) {
            m_fadeFirst = false;
        } else {
            m_fadeElapsed += dt;
        }
        // The small tolerance stops a sum of frame times that lands just short of the duration
        // from costing an extra frame. With a fade of 0.5 s and steps of 0.25 s, the first frame
        // counts 0, the second reaches the middle and swaps, and the third finishes.
        if (m_fadeElapsed + 1e-6 >= m_fade) {
            finishTransition();
        } else if (!m_fadeSwapped && fadeProgress() >= 0.5f) {
            // Runs before draw, which tests the same progress against 0.5, so the outgoing scene
            // is not drawn once its GL copies are gone.
            swapFadedScenes();
        }
    }
    draw();
    if (!m_drawSkipped) m_services.textures.uploadAhead(m_services.renderer);
    m_services.actions.setInFrame(false);
    ++m_frames;
    // Drained last, so objects autoreleased during the frame stay valid until it has been drawn.
    m_services.pool.drain();
}

void Director::draw()
{
    Renderer& r = m_drawSkipped ? m_skipRenderer : m_services.renderer;
    Size pixels = m_view ? m_view->getFrameSize() : Size{1024, 768};
    r.beginFrame(pixels, getVisibleSize());
    Scene* shown = m_running.get();
    float shade = 0;
    if (m_outgoing) {
        const float t = fadeProgress();
        if (t < 0.5f) {
            shown = m_outgoing.get();
            // Darkness rises from 0 to 1 over the first half and falls back over the second:
            // progress 0.25 and 0.75 both give 0.5, an alpha of 128.
            shade = t * 2;
        } else {
            shade = (1 - t) * 2;
        }
    }
    const uint8_t shadeAlpha = uint8_t(std::lround(shade * 255));
    // The renderer is asked before the scene is visited whether it will do the shading itself. If
    // it declines, a black rectangle goes over the finished scene. Both ways use the same rounded
    // alpha.
    const bool shaded = shadeAlpha > 0 && r.shadeFrame(float(shadeAlpha) / 255);
    if (shown) shown->visit(r, AffineTransform::identity());
    if (shadeAlpha > 0 && !shaded) r.fillScreen(Color4B(0, 0, 0, shadeAlpha));
    r.endFrame();
    if (m_view && !m_drawSkipped) m_view->swapBuffers();
}

Vec2 Director::convertToGL(Vec2 viewPoint) const
{
    // Without a view, y is flipped within a height of 768: (100, 68) becomes (100, 700).
    return m_view ? m_view->viewToDesign(viewPoint) : Vec2{viewPoint.x, 768 - viewPoint.y};
}

void Director::handleTouch(EventDispatcher::TouchPhase phase, int id, Vec2 viewPoint)
{
    // Updated even while the dispatcher is disabled, so the stored locations keep following the
    // finger during a switch.
    m_touch.setTouchInfo(id, viewPoint, convertToGL(viewPoint), phase == EventDispatcher::TouchPhase::Began);
    m_services.events.dispatchTouch(phase, &m_touch);
}

void Director::handleKey(int keyCode, bool pressed)
{
    m_services.events.dispatchKey(keyCode, pressed);
}

void Director::shutdown()
{
    auto release = [](RefPtr<Scene>& s) {
        if (!s) return;
        RefPtr<Scene> old = std::move(s);
        s = nullptr;
        // A pending scene has not entered yet, so it gets cleanup without onExit.
        if (old->isRunning()) old->onExit();
        old->cleanup();
    };
    release(m_outgoing);
    release(m_running);
    release(m_pending);
    m_services.scheduler.setLeavingScene(nullptr);
    m_view = nullptr;
}

} // namespace eng
