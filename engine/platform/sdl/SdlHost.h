#pragma once
#include "engine/base/Types.h"
#include "engine/core/Engine.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace eng {

class Application;
class Gles2Renderer;
class Renderer;
class SdlGLView;

/// The game on the desktop: an SDL2 window with an OpenGL ES 2 context,
/// frames paced by the director's animation interval, the mouse as one
/// finger, Escape as the back key (kKeyBack), focus loss or minimising as
/// "entered background" and return as "will enter foreground". The window
/// opens when the game asks for its view (GLView::create).
class SdlHost {
public:
    struct Options {
        Size window{1024, 768}; ///< initial window size in points
        /// Engine services; the host fills in the renderer and the view
        /// factory. An empty audio slot gets real SDL_mixer sound.
        EngineConfig engine;
    };

    explicit SdlHost(Options options);
    ~SdlHost();
    SdlHost(const SdlHost&) = delete;
    SdlHost& operator=(const SdlHost&) = delete;

    Engine& engine() { return *m_engine; }

    /// Puts a GLES2 renderer and a view factory that opens the window into
    /// `config` (for hosts that build their own engine).
    static void configure(EngineConfig& config, Size window);

    /// Context attributes, launch, then frames until the window is closed or
    /// the game ends. 0 on a clean end, 1 when no window could be opened.
    /// Settings are left for the caller to flush.
    int run(Application& app);

private:
    Size m_window;
    std::unique_ptr<Engine> m_engine;
    bool m_background = false;
    bool m_mouseDown = false;

    SdlGLView* view() const;
    /// False when the loop should end.
    bool pumpEvents(Application& app);
    void enterBackground(Application& app);
    void enterForeground(Application& app);
};

/// Offscreen rendering for the headless host: SDL's "offscreen" video driver
/// and a GLES2 context on Mesa, frames of `window` pixels readable through
/// Renderer::readPixels. Null with a reason in `whyNot` when no context can
/// be made.
std::unique_ptr<Renderer> makeOffscreenGles2Renderer(Size window, std::string* whyNot);

/// The whole desktop program: engine with SDL audio and GLES2 window, the
/// application from `makeApp` (called once the engine exists), the frame
/// loop, and a settings flush at the end. Returns the exit status.
int runDesktop(int width, int height, const std::string& dataDir, const std::string& assetDir,
               std::optional<uint32_t> seed, const std::function<std::unique_ptr<Application>()>& makeApp);

} // namespace eng
