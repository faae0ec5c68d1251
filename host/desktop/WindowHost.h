#pragma once
#include "host/Cli.h"

#include <cstdint>
#include <optional>
#include <string>

union SDL_Event;
struct SDL_Window;

namespace game {

/// The game on the desktop, as a host of the library's entry points: SDL2
/// makes the window and its GLES 2 context and feeds the mouse (one finger),
/// Escape (the back key), size and focus changes to the game; SDL's audio
/// callback pulls the game's mix. Frames are paced by the clock, a long one
/// counting as a quarter of a second.
class WindowHost {
public:
    struct Options {
        int width = 1024, height = 768; ///< window size in points
        std::string assetDir, dataDir, start;
        std::optional<uint32_t> seed;
        const char* title = "Marel";
    };

    WindowHost() = default;
    ~WindowHost();
    WindowHost(const WindowHost&) = delete;
    WindowHost& operator=(const WindowHost&) = delete;

    /// Opens the window, the context and the sound, and launches the game.
    /// False with the reason in `error` (no display, no GLES 2, no game).
    bool open(const Options& options, std::string& error);
    /// Frames until the window is closed or a quit is asked for.
    void run();
    /// Handles one event; false when it asks the program to end.
    bool handle(const SDL_Event& e);
    /// One frame of `seconds` and the swap.
    void frame(float seconds);
    /// Flushes the settings and closes everything (also done on destruction).
    void close();

    bool inBackground() const { return m_background; }
    bool hasSound() const { return m_audioDevice != 0; }
    SDL_Window* window() const { return m_window; }

private:
    SDL_Window* m_window = nullptr;
    void* m_context = nullptr;
    uint32_t m_audioDevice = 0;
    bool m_launched = false;
    bool m_background = false;
    bool m_mouseDown = false;

    void toPixels(int x, int y, float& px, float& py) const;
    void enterBackground();
    void enterForeground();
    void resized();
};

/// `marel` with a window, its data in `dataDir`: the exit status.
int runWindow(const CliOptions& options, const std::string& dataDir);

} // namespace game
