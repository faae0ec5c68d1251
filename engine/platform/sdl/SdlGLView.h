#pragma once
#include "engine/director/GLView.h"

#include <string>

struct SDL_Window;

namespace eng {

class Gles2Renderer;

/// The desktop window with its OpenGL ES 2 context. The renderer given at
/// creation is initialised in the new context and told when it goes away.
class SdlGLView : public GLView {
public:
    /// Opens a resizable window of `windowSize` points titled `title` with the
    /// context attributes of GLView::getGLContextAttrs(). Null with a reason
    /// when SDL cannot make the window or context. Autoreleased.
    static SdlGLView* create(const std::string& title, Size windowSize, Gles2Renderer* renderer, std::string* whyNot);
    ~SdlGLView() override;

    SDL_Window* window() const { return m_window; }
    /// Re-reads the drawable size (after the window was resized).
    void updateFrameSize();
    /// Window points to drawable pixels (they differ on high-density screens).
    Vec2 pointsToPixels(float x, float y) const;

    void swapBuffers() override;
    void end() override;

private:
    SdlGLView(const std::string& title, Size pixels, SDL_Window* window, void* context, Gles2Renderer* renderer);
    SDL_Window* m_window = nullptr;
    void* m_context = nullptr;
    Gles2Renderer* m_renderer = nullptr;
};

/// Sets SDL's GL attributes from GLView::getGLContextAttrs() for an
/// OpenGL ES 2.0 context.
void applySdlGLAttributes();

} // namespace eng
