#pragma once
#include "engine/render/gles2/Gles2Renderer.h"

#include <memory>
#include <string>

struct SDL_Window;

namespace eng {

/// A GLES2 renderer with a context of its own and no visible window: SDL's
/// "offscreen" video driver on Mesa (llvmpipe without a display). Frames go
/// into a framebuffer object of the frame size and stay readable.
class OffscreenGles2Renderer : public Gles2Renderer {
public:
    /// Null with a reason when no context can be made.
    static std::unique_ptr<OffscreenGles2Renderer> create(Size window, std::string* whyNot);
    ~OffscreenGles2Renderer() override;

private:
    OffscreenGles2Renderer() = default;
    SDL_Window* m_window = nullptr;
    void* m_context = nullptr;
};

} // namespace eng
