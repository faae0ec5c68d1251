#pragma once
#include "engine/audio/recording/RecordingAudioEngine.h"
#include "engine/base/Trace.h"
#include "engine/core/Engine.h"
#include "engine/director/Director.h"
#include "engine/platform/headless/HeadlessHost.h"
#include "engine/scene/Sprite.h"

#include <memory>
#include <string>
#include <vector>

class AppDelegate;

namespace testsupport {

/// A temporary directory removed with everything in it when destroyed.
class TempDir {
public:
    TempDir();
    ~TempDir();
    const std::string& path() const { return m_path; } ///< ends with '/'

private:
    std::string m_path;
};

/// Boots the real AppDelegate on the headless host: virtual clock of 1/60 s
/// ticks, recording audio, a temporary settings file, a seeded random source,
/// the generated assets. Every process-wide integer starts as in a new process.
class GameHarness {
public:
    struct Options {
        eng::Size window{1024, 768};
        uint32_t seed = 1;
        std::string start;   ///< scene class to start with; "" = the normal first scene
        bool launch = true;  ///< false: build everything but do not launch yet
        std::string dataDir; ///< "" = a fresh temporary directory
    };

    GameHarness();
    explicit GameHarness(Options options);
    ~GameHarness();

    void launch();
    void advance(double seconds) { m_host->advance(seconds); }
    /// Runs until virtual time `t` (no-op if already past).
    void advanceTo(double t);
    void step() { m_host->step(); }
    double now() const { return m_host->now(); }

    void tap(float x, float y) { m_host->tap({x, y}); }
    void down(float x, float y) { m_host->down({x, y}); }
    void move(float x, float y) { m_host->move({x, y}); }
    void up(float x, float y) { m_host->up({x, y}); }
    void key(int code) { m_host->key(code); }
    /// Queues the input of tools/walkthroughs/<name>. Returns "" when queued,
    /// else what went wrong (a missing file, a bad line).
    std::string queueWalkthrough(const std::string& name);
    void background() { m_host->background(); }
    void foreground() { m_host->foreground(); }

    eng::Engine& engine() { return m_host->engine(); }
    eng::HeadlessHost& host() { return *m_host; }
    eng::RecordingAudioEngine& audio() { return *m_audio; }
    eng::Trace& trace() { return engine().trace(); }
    const std::string& dataDir() const { return m_dataDir; }

    /// Trace events of one kind ("effect", "scene", "host" ...).
    std::vector<eng::TraceEvent> events(const std::string& ev) const;
    /// Effects played, by file name, in order.
    std::vector<std::string> effectFiles() const;

    eng::Scene* runningScene() { return engine().director().getRunningScene(); }
    /// The running screen as its class: the scene itself or its layer.
    template <class T> T* screen()
    {
        eng::Scene* s = runningScene();
        if (!s) return nullptr;
        if (auto* t = dynamic_cast<T*>(s)) return t;
        for (eng::Node* c : s->getChildren())
            if (auto* t = dynamic_cast<T*>(c)) return t;
        return nullptr;
    }

private:
    Options m_options;
    std::unique_ptr<TempDir> m_temp;
    std::string m_dataDir;
    eng::RecordingAudioEngine* m_audio = nullptr;
    std::unique_ptr<eng::HeadlessHost> m_host;
    std::unique_ptr<AppDelegate> m_app;
};

/// The directory of generated assets the tests use.
std::string assetDir();

/// Writes a solid-colour PNG fixture of the given size.
void writeFixturePng(const std::string& path, int w, int h, eng::Color4B color = {255, 255, 255, 255});

} // namespace testsupport
