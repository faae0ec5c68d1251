/*
 * Opens an SDL window with an OpenGL ES 2 context and ties a renderer's GL lifetime to it.
 * Creation runs in a fixed order: video, GL library, attributes, window, context, and then the
 * renderer, which needs the context to be current. The destructor goes the opposite way for the
 * renderer, context and window. The view does not own the renderer, so the renderer must outlive
 * it.
 */
#include "engine/platform/sdl/SdlGLView.h"

#include "engine/base/Log.h"
#include "engine/render/gles2/Gles2Renderer.h"

#include <SDL.h>

namespace eng {

// Must run before the window is created, because SDL reads these attributes when it makes the
// window and the context.
void applySdlGLAttributes()
{
    GLContextAttrs a = GLView::getGLContextAttrs();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, a.redBits);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, a.greenBits);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, a.blueBits);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, a.alphaBits);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, a.depthBits);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, a.stencilBits);
    // A count of 4 gives one multisample buffer with 4 samples; 0 turns both off.
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, a.multisamplingCount > 0 ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, a.multisamplingCount);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
}

SdlGLView* SdlGLView::create(const std::string& title, Size windowSize, Gles2Renderer* renderer, std::string* whyNot)
{
    auto fail = [&](const std::string& why) -> SdlGLView* {
        if (whyNot) *whyNot = why;
        return nullptr;
    };
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return fail(std::string("SDL video: ") + SDL_GetError());
    // Video and the GL library stay loaded until the process ends: unloading
    // the driver while its allocations are still live only hides them from
    // leak checkers, and a later window would load it all again.
    static const bool s_glLoaded = SDL_GL_LoadLibrary(nullptr) == 0;
    // The load is tried once per process, so a first failure also makes later calls fail.
    if (!s_glLoaded) return fail(std::string("GL library: ") + SDL_GetError());
    applySdlGLAttributes();
    SDL_Window* w =
        SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, int(windowSize.width),
                         int(windowSize.height), SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!w) {
        // The text is copied before the cleanup, whose own SDL calls could replace the error.
        std::string why = std::string("window: ") + SDL_GetError();
        // SDL counts subsystem starts, so this takes back only the one made by this call.
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return fail(why);
    }
    SDL_GLContext ctx = SDL_GL_CreateContext(w);
    if (!ctx) {
        std::string why = std::string("GLES2 context: ") + SDL_GetError();
        SDL_DestroyWindow(w);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return fail(why);
    }
    SDL_GL_MakeCurrent(w, ctx);
    // The host paces frames by the animation interval itself.
    SDL_GL_SetSwapInterval(0);
    std::string why;
    // A renderer that fails to start is only logged; the view is still returned.
    if (renderer && !renderer->initGL(false, &why)) log("Window: renderer cannot start (%s)", why.c_str());
    int pw = 0, ph = 0;
    // The frame size is in pixels: a window 1024 points wide on a screen of scale 2 gives 2048.
    SDL_GL_GetDrawableSize(w, &pw, &ph);
    auto* v = new SdlGLView(title, {float(pw), float(ph)}, w, ctx, renderer);
    v->autorelease();
    return v;
}

SdlGLView::SdlGLView(const std::string& title, Size pixels, SDL_Window* window, void* context, Gles2Renderer* renderer)
    : GLView(title, pixels), m_window(window), m_context(context), m_renderer(renderer)
{
}

SdlGLView::~SdlGLView()
{
    // GL objects can only be freed while their context exists, so this comes before the context is
    // deleted.
    if (m_renderer) m_renderer->releaseGL();
    if (m_context) SDL_GL_DeleteContext(m_context);
    if (m_window) SDL_DestroyWindow(m_window);
}

void SdlGLView::updateFrameSize()
{
    int pw = 0, ph = 0;
    SDL_GL_GetDrawableSize(m_window, &pw, &ph);
    // A drawable with no area is ignored and the last usable frame size stays.
    if (pw > 0 && ph > 0) setFrameSize({float(pw), float(ph)});
}

Vec2 SdlGLView::pointsToPixels(float x, float y) const
{
    int ww = 0, wh = 0, pw = 0, ph = 0;
    SDL_GetWindowSize(m_window, &ww, &wh);
    SDL_GL_GetDrawableSize(m_window, &pw, &ph);
    // With a 1024-point window and a 2048-pixel drawable the factor is 2, so x = 100 becomes 200.
    // A window size of zero gives 1 and avoids the division.
    float kx = ww > 0 ? float(pw) / float(ww) : 1, ky = wh > 0 ? float(ph) / float(wh) : 1;
    return {x * kx, y * ky};
}

void SdlGLView::swapBuffers()
{
    SDL_GL_SwapWindow(m_window);
}

void SdlGLView::end()
{
    // Only queues the quit event and returns; the current frame finishes, and
    // SdlHost::pumpEvents() ends the loop when it reads the event.
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
}

} // namespace eng
