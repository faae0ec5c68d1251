#pragma once
#include <memory>
#include <string>

namespace eng {

/// A GLES 2 context with no window and no display: EGL on Mesa's surfaceless
/// platform (llvmpipe), current on the calling thread while this lives. Its
/// default framebuffer is a pbuffer of the size asked for (with an 8-bit
/// stencil when `stencil`); a 1 x 1 one serves a renderer that draws into
/// frame buffer objects of its own.
class EglContext {
public:
    /// Null with the reason in `whyNot` when no context can be made.
    static std::unique_ptr<EglContext> create(int width, int height, bool stencil, std::string* whyNot);
    ~EglContext();
    EglContext(const EglContext&) = delete;
    EglContext& operator=(const EglContext&) = delete;

    /// Destroys the context and makes a new one of the same kind current (a
    /// host's surface lost and made again). False with the reason when the
    /// new one cannot be made.
    bool recreate(std::string* whyNot);
    int width() const { return m_width; }
    int height() const { return m_height; }

private:
    EglContext() = default;
    bool make(std::string* whyNot);
    void destroy();
    void* m_display = nullptr;
    void* m_config = nullptr;
    void* m_surface = nullptr;
    void* m_context = nullptr;
    int m_width = 1, m_height = 1;
    bool m_stencil = false;
};

} // namespace eng
