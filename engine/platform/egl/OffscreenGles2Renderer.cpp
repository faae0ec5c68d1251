#include "engine/platform/egl/OffscreenGles2Renderer.h"

#include "engine/platform/egl/EglContext.h"

namespace eng {

std::unique_ptr<OffscreenGles2Renderer> OffscreenGles2Renderer::create(Size window, std::string* whyNot)
{
    // Frames go into the renderer's own frame buffer object, never into the
    // context's surface: a 1 x 1 pbuffer without stencil is all the context
    // needs, and a window-sized one would cost its pixels for nothing.
    (void)window;
    std::unique_ptr<EglContext> context = EglContext::create(1, 1, false, whyNot);
    if (!context) return nullptr;
    std::unique_ptr<OffscreenGles2Renderer> r(new OffscreenGles2Renderer());
    r->m_context = std::move(context);
    std::string why;
    if (!r->initGL(true, &why)) {
        if (whyNot) *whyNot = "GLES2 renderer: " + why;
        return nullptr;
    }
    return r;
}

OffscreenGles2Renderer::~OffscreenGles2Renderer()
{
    releaseGL(); // while the context is still current
}

std::unique_ptr<Renderer> makeOffscreenGles2Renderer(Size window, std::string* whyNot)
{
    return OffscreenGles2Renderer::create(window, whyNot);
}

} // namespace eng
