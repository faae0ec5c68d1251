#include "engine/platform/sdl/OffscreenGles2Renderer.h"

#include "engine/platform/sdl/SdlGLView.h"
#include "engine/platform/sdl/SdlHost.h"

#include <SDL.h>

namespace eng {

std::unique_ptr<OffscreenGles2Renderer> OffscreenGles2Renderer::create(Size window, std::string* whyNot)
{
    auto fail = [&](const std::string& why) -> std::unique_ptr<OffscreenGles2Renderer> {
        if (whyNot) *whyNot = why;
        return nullptr;
    };
    // Never a visible window here, whatever the environment asks for.
    if (!SDL_WasInit(SDL_INIT_VIDEO)) SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return fail(std::string("SDL offscreen video: ") + SDL_GetError());
    // One extra hold on the GL library for the whole process, so closing
    // this window does not unload the driver (see the destructor).
    static const bool s_glLoaded = SDL_GL_LoadLibrary(nullptr) == 0;
    if (!s_glLoaded) return fail(std::string("GL library: ") + SDL_GetError());
    applySdlGLAttributes();
    // Frames go into the renderer's own frame buffer object, never into the
    // window's surface: a 1 x 1 surface without depth or stencil is all the
    // context needs, and a window-sized one would cost its pixels for nothing.
    (void)window;
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, 0);
    SDL_Window* win = SDL_CreateWindow("offscreen", 0, 0, 1, 1, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!win) {
        std::string why = std::string("offscreen window: ") + SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return fail(why);
    }
    SDL_GLContext ctx = SDL_GL_CreateContext(win);
    if (!ctx) {
        std::string why = std::string("GLES2 context: ") + SDL_GetError();
        SDL_DestroyWindow(win);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return fail(why);
    }
    SDL_GL_MakeCurrent(win, ctx);
    std::unique_ptr<OffscreenGles2Renderer> r(new OffscreenGles2Renderer());
    r->m_window = win;
    r->m_context = ctx;
    std::string why;
    if (!r->initGL(true, &why)) return fail("GLES2 renderer: " + why);
    return r;
}

OffscreenGles2Renderer::~OffscreenGles2Renderer()
{
    releaseGL(); // while the context is still current
    if (m_context) SDL_GL_DeleteContext(m_context);
    if (m_window) SDL_DestroyWindow(m_window);
    // The video subsystem stays up for the rest of the process: shutting it
    // down unloads the GL driver, and the next context (tests make many)
    // would load it all over again.
}

std::unique_ptr<Renderer> makeOffscreenGles2Renderer(Size window, std::string* whyNot)
{
    return OffscreenGles2Renderer::create(window, whyNot);
}

} // namespace eng
