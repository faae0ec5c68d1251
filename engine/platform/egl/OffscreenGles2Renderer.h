#pragma once
#include "engine/base/Types.h"
#include "engine/render/gles2/Gles2Renderer.h"

#include <memory>
#include <string>

namespace eng {

class EglContext;

/// A GLES2 renderer with a context of its own and no window: EGL on Mesa's
/// surfaceless platform (llvmpipe without a display). Frames go into a
/// framebuffer object of the frame size and stay readable.
class OffscreenGles2Renderer : public Gles2Renderer {
public:
    /// Null with a reason when no context can be made.
    static std::unique_ptr<OffscreenGles2Renderer> create(Size window, std::string* whyNot);
    ~OffscreenGles2Renderer() override;

private:
    OffscreenGles2Renderer() = default;
    std::unique_ptr<EglContext> m_context;
};

/// The same as a plain Renderer, for hosts and tests that need only pixels.
std::unique_ptr<Renderer> makeOffscreenGles2Renderer(Size window, std::string* whyNot);

} // namespace eng
