#pragma once
#include "engine/base/Ref.h"
#include "engine/base/Types.h"

#include <functional>
#include <string>

namespace eng {

/// Buffer sizes requested for the rendering context, before the view exists.
struct GLContextAttrs {
    int redBits = 8, greenBits = 8, blueBits = 8, alphaBits = 8;
    int depthBits = 24, stencilBits = 8;
    int multisamplingCount = 0;
};

/// How the design resolution is fitted to the window (values as the engine
/// numbers them).
enum class ResolutionPolicy {
    EXACT_FIT = 0,
    NO_BORDER = 1,
    SHOW_ALL = 2,
    /// The design height fills the window height; the visible width follows
    /// the window's aspect ratio.
    FIXED_HEIGHT = 3,
    FIXED_WIDTH = 4,
};

/// The window (or offscreen surface) the game draws into, and the mapping
/// between its pixels and design space.
class GLView : public Ref {
public:
    /// Made by the host's view factory (a window on the desktop, an offscreen
    /// surface headless); without one, a view of 1024 × 768 pixels.
    static GLView* create(const std::string& title);
    using Factory = std::function<GLView*(const std::string& title)>;
    /// The factory `create` uses from now on; the one it replaces comes back
    /// (the engine context sets its host's while it lives).
    static Factory setFactory(Factory factory);

    static void setGLContextAttrs(GLContextAttrs attrs);
    static GLContextAttrs getGLContextAttrs();

    GLView(std::string title, Size framePixels);
    ~GLView() override;

    const std::string& getTitle() const { return m_title; }
    /// The window's size in pixels; the visible size follows.
    void setFrameSize(Size pixels);
    Size getFrameSize() const { return m_frame; }
    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    Size getDesignResolutionSize() const { return m_design; }
    ResolutionPolicy getResolutionPolicy() const { return m_policy; }
    /// Design-space size of what the window shows.
    Size getVisibleSize() const;
    Vec2 getVisibleOrigin() const;
    float getScaleX() const { return m_scaleX; }
    float getScaleY() const { return m_scaleY; }

    /// Window pixel (y down) to design point (y up), and back.
    Vec2 viewToDesign(Vec2 pixel) const;
    Vec2 designToView(Vec2 design) const;

    /// Hooks for hosts with a real window.
    virtual void swapBuffers() {}
    virtual void end() {}

private:
    void update();
    std::string m_title;
    Size m_frame;
    Size m_design{1024, 768};
    ResolutionPolicy m_policy = ResolutionPolicy::FIXED_HEIGHT;
    float m_scaleX = 1, m_scaleY = 1;
    Rect m_viewport; // in window pixels, y up from the bottom
};

} // namespace eng
