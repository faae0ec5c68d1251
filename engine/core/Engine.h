#pragma once
#include "engine/audio/AudioEngine.h"
#include "engine/base/Random.h"
#include "engine/base/Ref.h"
#include "engine/base/Trace.h"
#include "engine/director/GLView.h"
#include "engine/render/Renderer.h"
#include "engine/scene/NodeContext.h"

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace eng {

class ActionManager;
class AudioEngine;
class Director;
class EventDispatcher;
class FileUtils;
class GLView;
class Renderer;
class Scheduler;
class Settings;
class TextureCache;

/// What a host chooses when it builds an engine.
struct EngineConfig {
    std::unique_ptr<AudioEngine> audio;        ///< default: silent
    std::unique_ptr<Renderer> renderer;        ///< default: draws nothing
    std::vector<std::string> assetDirs;        ///< built-in asset locations, searched first
    std::string writablePath;                  ///< settings file and "Archive/" live here
    std::string settingsFile = "settings.dat"; ///< inside writablePath
    std::optional<uint32_t> seed;              ///< fixed random seed (tests, --seed)
    /// Makes the view when the game asks for one (`GLView::create`).
    std::function<GLView*(const std::string& title)> viewFactory;
};

/// One engine context: every service of one run, reached as
/// `Engine::get()->service()`. Exactly one is current at a time; tests make a
/// fresh one per test. Destroying it releases every scene, node, action and timer.
/// While current it is also the nodes' context (`NodeContext::current()`)
/// and its host's view factory is the one `GLView::create` uses.
class Engine final : public NodeContext {
public:
    explicit Engine(EngineConfig config);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine* get();

    Trace& trace() { return m_trace; }
    AutoreleasePool& pool() { return m_pool; }
    FileUtils& files() override { return *m_files; }
    /// The game's random source (its draws decide what the child sees).
    Random& random() { return m_random; }
    /// A separate source for visual noise (particles), so that how many
    /// effects a scene makes never shifts the game's own draws.
    Random& effectsRandom() override { return m_effectsRandom; }
    Settings& settings() { return *m_settings; }
    AudioEngine& audio() { return *m_audio; }
    ActionManager& actions() { return *m_actions; }
    Scheduler& scheduler() { return *m_scheduler; }
    EventDispatcher& events() { return *m_events; }
    TextureCache& textures() override { return *m_textures; }
    Renderer& renderer() { return *m_renderer; }
    Director& director() { return *m_director; }

    /// Order of arrival among sibling nodes (ties of equal z), counted per run.
    uint64_t nextArrival() override { return ++m_arrivals; }
    /// True the first time `what` is reported in this run: problems that would
    /// repeat every frame (a missing font) are logged once.
    bool firstReport(const std::string& what) override { return m_reported.insert(what).second; }

    // What nodes and actions ask of the run, handed to its services.
    void runAction(Action* action, Node* target) override;
    void stopAction(Action* action) override;
    void stopActionByTag(int tag, Node* target) override;
    void stopAllActions(Node* target) override;
    size_t runningActionCount(const Node* target) const override;
    void remapActionPositions(Node* target, const std::function<Vec2(Vec2)>& map) override;
    void schedule(Callback fn, Node* target, float interval, bool once, const std::string& key) override;
    void unschedule(const std::string& key, const Node* target) override;
    void unscheduleAll(const Node* target) override;
    bool isScheduled(const std::string& key, const Node* target) const override;
    bool isLeaving(const Node* node) const override;
    void removeListeners(Node* target) override;
    Size visibleSize() const override;

private:
    Trace m_trace;
    AutoreleasePool m_pool;
    AutoreleasePool* m_previousPool = nullptr;
    std::unique_ptr<FileUtils> m_files;
    Random m_random;
    Random m_effectsRandom;
    std::unique_ptr<Settings> m_settings;
    std::unique_ptr<AudioEngine> m_audio;
    std::unique_ptr<ActionManager> m_actions;
    std::unique_ptr<Scheduler> m_scheduler;
    std::unique_ptr<EventDispatcher> m_events;
    std::unique_ptr<TextureCache> m_textures;
    std::unique_ptr<Renderer> m_renderer;
    std::unique_ptr<Director> m_director;
    GLView::Factory m_previousViewFactory;
    NodeContext* m_previousContext = nullptr;
    Engine* m_previous = nullptr;
    uint64_t m_arrivals = 0;
    std::set<std::string> m_reported;
};

} // namespace eng
