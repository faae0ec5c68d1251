/*
 * Opens an EGL display, picks a configuration and keeps a GLES 2 context with its pbuffer current
 * on the calling thread. create() does the lasting part (display, API, configuration, size) and
 * make() the part that can be lost (surface, context), so recreate() needs just destroy() and
 * make(). A null handle means nothing is held, which lets destroy() clean up after a make() that
 * stopped halfway.
 */
#include "engine/platform/egl/EglContext.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <cstdio>

namespace eng {

namespace {

// eglGetError reports on the thread's latest EGL call and resets the code, so this must run
// straight after the failing call, before any other EGL call.
std::string eglError(const char* what)
{
    char buf[96];
    std::snprintf(buf, sizeof buf, "%s (EGL error 0x%x)", what, unsigned(eglGetError()));
    return buf;
}

/// Mesa's display that needs no window system; the default one where the
/// platform extension is missing.
EGLDisplay surfacelessDisplay()
{
    auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (getPlatformDisplay) {
        EGLDisplay d = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
        // An entry point that yields no display also falls through to the default display.
        if (d != EGL_NO_DISPLAY) return d;
    }
    return eglGetDisplay(EGL_DEFAULT_DISPLAY);
}

} // namespace

std::unique_ptr<EglContext> EglContext::create(int width, int height, bool stencil, std::string* whyNot)
{
    std::unique_ptr<EglContext> c(new EglContext());
    // Sizes below 1 are raised to 1, so 0 x 0 gives a 1 x 1 pbuffer.
    c->m_width = width > 0 ? width : 1;
    c->m_height = height > 0 ? height : 1;
    c->m_stencil = stencil;
    EGLDisplay display = surfacelessDisplay();
    EGLint major = 0, minor = 0;
    if (display == EGL_NO_DISPLAY || !eglInitialize(display, &major, &minor)) {
        if (whyNot) *whyNot = eglError("no EGL display");
        return nullptr;
    }
    // Stored only once the display is initialised: destroy() does nothing while it is null, so the
    // failure above makes no further EGL calls.
    c->m_display = display;
    // Sets the API for this thread; eglCreateContext in make() creates a context of whichever API
    // is bound.
    if (!eglBindAPI(EGL_OPENGL_ES_API)) {
        if (whyNot) *whyNot = eglError("no OpenGL ES API");
        return nullptr;
    }
    // EGL treats the colour and stencil sizes as minimums, so a stencil size of 0 asks for none
    // but does not rule one out.
    const EGLint attrs[] = {EGL_SURFACE_TYPE,
                            EGL_PBUFFER_BIT,
                            EGL_RENDERABLE_TYPE,
                            EGL_OPENGL_ES2_BIT,
                            EGL_RED_SIZE,
                            8,
                            EGL_GREEN_SIZE,
                            8,
                            EGL_BLUE_SIZE,
                            8,
                            EGL_ALPHA_SIZE,
                            8,
                            EGL_STENCIL_SIZE,
                            stencil ? 8 : 0,
                            EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    // Finding no match is not an error to EGL: the call succeeds with a count of 0, hence the
    // second test.
    if (!eglChooseConfig(display, attrs, &config, 1, &count) || count < 1) {
        if (whyNot) *whyNot = eglError("no RGBA8 pbuffer configuration for GLES 2");
        return nullptr;
    }
    c->m_config = config;
    // On failure `c` goes out of scope, and its destructor frees whatever make() had already
    // created.
    if (!c->make(whyNot)) return nullptr;
    return c;
}

bool EglContext::make(std::string* whyNot)
{
    const EGLint surfaceAttrs[] = {EGL_WIDTH, m_width, EGL_HEIGHT, m_height, EGL_NONE};
    m_surface = eglCreatePbufferSurface(m_display, m_config, surfaceAttrs);
    if (m_surface == EGL_NO_SURFACE) {
        // Kept null so that destroy() skips it; the same holds for the context below.
        m_surface = nullptr;
        if (whyNot) *whyNot = eglError("no pbuffer surface");
        return false;
    }
    const EGLint contextAttrs[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
    m_context = eglCreateContext(m_display, m_config, EGL_NO_CONTEXT, contextAttrs);
    if (m_context == EGL_NO_CONTEXT) {
        m_context = nullptr;
        if (whyNot) *whyNot = eglError("no GLES 2 context");
        return false;
    }
    if (!eglMakeCurrent(m_display, m_surface, m_surface, m_context)) {
        if (whyNot) *whyNot = eglError("the context cannot be made current");
        return false;
    }
    return true;
}

void EglContext::destroy()
{
    if (!m_display) return;
    // Unbinding comes first because EGL puts off destroying a context or surface that is still
    // current.
    eglMakeCurrent(m_display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (m_context) eglDestroyContext(m_display, m_context);
    if (m_surface) eglDestroySurface(m_display, m_surface);
    // Cleared so that a second call frees nothing twice, as when recreate() fails and the
    // destructor follows. The display and configuration stay for the next make().
    m_context = m_surface = nullptr;
}

bool EglContext::recreate(std::string* whyNot)
{
    destroy();
    return make(whyNot);
}

EglContext::~EglContext()
{
    destroy();
    // The display stays initialised: terminating it unloads the driver, and
    // the next context in this process (tests make many) would load it again.
}

} // namespace eng
