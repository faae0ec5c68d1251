#pragma once
#include "engine/base/Types.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>

class AppDelegate;

namespace eng {
class Engine;
class Gles2Renderer;
class MixerAudioEngine;
} // namespace eng

// The game as one object: what libgame's C entry points (GameEntry.h) call,
// and what our own hosts (the window, the headless program) stand on. It
// builds the engine with the library's own renderer (GLES 2 in the context the
// host made current) and its own mixer, launches the game, and takes the
// host's frames, touches, keys, size changes and audio pulls.
namespace game {

class Library {
public:
    struct Options {
        std::string assetDir;
        std::string dataDir;
        int width = 0, height = 0;
        std::optional<uint32_t> seed;
        /// The scene class to start with ("" = the splash screen).
        std::string start;
        /// Keeps every trace event in memory (tests read them); a player's
        /// session keeps none, so nothing grows with its length.
        bool keepTraceInMemory = false;
        /// Runs once the engine exists, before the game launches (a trace
        /// file to open, a clock to set); false stops the launch.
        std::function<bool(eng::Engine&)> beforeLaunch;
    };

    /// The library's one launched game, or null.
    static Library* current();

    /// Builds the engine and launches the game; null (with a log line saying
    /// why) when the folders are unusable or the assets are absent, or when a
    /// game is already launched.
    static std::unique_ptr<Library> launch(const Options& options);
    ~Library();
    Library(const Library&) = delete;
    Library& operator=(const Library&) = delete;

    eng::Engine& engine() { return *m_engine; }
    /// Null when no GL context was current at launch (nothing is drawn).
    eng::Gles2Renderer* renderer() const { return m_gl; }

    /// One frame of `seconds` (clamped to a quarter of a second; negative or
    /// non-finite frames are ignored).
    void frame(float seconds);
    void touch(int phase, int id, float x, float y);
    void key(int keyCode);
    void background();
    void foreground();
    bool inBackground() const { return m_background; }
    void resize(int width, int height);
    /// The GL context is gone; the next frame sets the renderer up again in
    /// the context current then and uploads what it draws anew.
    void surfaceLost();
    /// Flushes the settings if they changed.
    bool flushSettings();

    bool audioOpen(int sampleRate, int channels);
    /// May be called from the host's audio thread.
    void audioRender(float* out, int frames);

    /// Design point (y up) to window pixel (y down), as the view maps them.
    eng::Vec2 designToWindow(eng::Vec2 design) const;
    /// The trace's clock: by default the sum of the frames run.
    void setClock(std::function<double()> clock);
    /// True for calls from the thread that launched the game; a call from
    /// any other thread is refused with one log line (per entry point).
    bool onGameThread(const char* entryPoint);

private:
    Library() = default;
    std::unique_ptr<eng::Engine> m_engine;
    std::unique_ptr<AppDelegate> m_app;
    eng::Gles2Renderer* m_gl = nullptr;
    eng::MixerAudioEngine* m_mixer = nullptr;
    bool m_contextLost = false;
    bool m_background = false;
    double m_time = 0;
    std::thread::id m_thread;
    unsigned m_refusedCalls = 0;
};

/// The scene class the next marel_launch starts with ("" = the splash
/// screen): our own hosts' --start, not an entry point of the library.
void setFirstScene(const std::string& name);

} // namespace game
