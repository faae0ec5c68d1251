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
/// counting as a quarter of a second. The back key on the title reaches the
/// host, which ends the program there; F11 toggles full screen; the window's
/// place and size are kept for the next run.
class WindowHost {
public:
    struct Options {
        int width = 1024, height = 768; ///< window size in points
        std::string assetDir, dataDir, start;
        std::optional<uint32_t> seed;
        const char* title = "Marel";
        /// The window's place and size between runs ("" = not kept). Its
        /// size gives way to a size asked for (`sizeGiven`).
        std::string stateFile;
        bool sizeGiven = false;
        /// The window's icon, a PNG ("" = none).
        std::string iconFile;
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
    bool isFullscreen() const { return m_fullscreen; }
    bool hasIcon() const { return m_hasIcon; }
    /// The game asked its host to end (the back key on the title).
    bool quitAsked() const { return m_quitAsked; }
    bool hasSound() const { return m_audioDevice != 0; }
    SDL_Window* window() const { return m_window; }

private:
    SDL_Window* m_window = nullptr;
    void* m_context = nullptr;
    uint32_t m_audioDevice = 0;
    bool m_launched = false;
    bool m_background = false;
    bool m_mouseDown = false;
    bool m_fullscreen = false;
    bool m_hasIcon = false;
    bool m_quitAsked = false;
    std::string m_stateFile;
    /// The windowed place and size, kept while in full screen.
    int m_windowedX = 0, m_windowedY = 0, m_windowedW = 0, m_windowedH = 0;

    void toPixels(int x, int y, float& px, float& py) const;
    void enterBackground();
    void enterForeground();
    void resized();
    void toggleFullscreen();
    void setIcon(const std::string& path);
    void saveState();
};

/// The window program's icon for an asset folder: the 64-pixel one in the
/// icon theme beside it (share/icons/hicolor/ beside share/marel/, and the
/// same beside the build's asset folder).
std::string windowIconFor(const std::string& assetDir);

/// True when a window can be shown (SDL's video comes up on a real display,
/// or on a driver asked for by name); false with the reason otherwise.
bool haveDisplay(std::string& error);

/// `marel` with a window, its data in `dataDir`: the exit status.
int runWindow(const CliOptions& options, const std::string& dataDir);

} // namespace game
