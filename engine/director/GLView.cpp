/*
 * Fits a design space to a window of any pixel size and converts points between the two. The frame
 * size, the design size and the policy are the inputs; update() derives the scales and the
 * viewport from them, so the constructor and both size setters end in it. The conversions and
 * visible-area queries read those results without recomputing. The factory and context attributes
 * are shared by the whole process, apart from any view.
 */
#include "engine/director/GLView.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace eng {

namespace {
GLContextAttrs g_attrs;
GLView::Factory g_factory;
} // namespace

void GLView::setGLContextAttrs(GLContextAttrs attrs)
{
    g_attrs = attrs;
}
GLContextAttrs GLView::getGLContextAttrs()
{
    return g_attrs;
}

GLView* GLView::create(const std::string& title)
{
    // A factory that is unset or returns null leads to the fallback view. The factory's own view
    // is passed on as it is, so the factory does its own autorelease.
    GLView* v = g_factory ? g_factory(title) : nullptr;
    if (!v) {
        v = new GLView(title, {1024, 768});
        v->autorelease();
    }
    return v;
}

GLView::Factory GLView::setFactory(Factory factory)
{
    return std::exchange(g_factory, std::move(factory));
}

GLView::GLView(std::string title, Size framePixels) : m_title(std::move(title)), m_frame(framePixels)
{
    update();
}

GLView::~GLView() = default;

void GLView::setFrameSize(Size pixels)
{
    m_frame = pixels;
    update();
}

void GLView::setDesignResolutionSize(float width, float height, ResolutionPolicy policy)
{
    // A rejected size leaves the old policy in force too. update() divides by the design size, so
    // zero must not get in.
    if (width <= 0 || height <= 0) return;
    m_design = {width, height};
    m_policy = policy;
    update();
}

void GLView::update()
{
    // A frame without area, such as a minimised window, keeps the last scales, which the
    // conversions divide by.
    if (m_frame.width <= 0 || m_frame.height <= 0) return;
    float sx = m_frame.width / m_design.width, sy = m_frame.height / m_design.height;
    switch (m_policy) {
    case ResolutionPolicy::EXACT_FIT:
        break;
    case ResolutionPolicy::NO_BORDER:
        // The larger scale covers the window and crops the design. A 1024 × 768 design in 1920 ×
        // 1080 gets max(1.875, 1.40625) = 1.875, so the viewport is 1440 high and starts at -180.
        sx = sy = std::max(sx, sy);
        break;
    case ResolutionPolicy::SHOW_ALL:
        sx = sy = std::min(sx, sy);
        break;
    case ResolutionPolicy::FIXED_HEIGHT:
        sx = sy;
        break;
    case ResolutionPolicy::FIXED_WIDTH:
        sy = sx;
        break;
    }
    m_scaleX = sx;
    m_scaleY = sy;
    float vw = m_design.width * sx, vh = m_design.height * sy;
    // The viewport is the whole window here, so its origin is 0 and design x = 0 sits at the left
    // edge.
    if (m_policy == ResolutionPolicy::FIXED_HEIGHT || m_policy == ResolutionPolicy::FIXED_WIDTH) {
        vw = m_frame.width;
        vh = m_frame.height;
    }
    m_viewport = {(m_frame.width - vw) / 2, (m_frame.height - vh) / 2, vw, vh};
}

Size GLView::getVisibleSize() const
{
    switch (m_policy) {
    case ResolutionPolicy::FIXED_HEIGHT:
        // In a 1920 × 1080 window with design height 768 the scale is 1.40625, giving a visible
        // width of about 1365.
        return {m_frame.width / m_scaleX, m_design.height};
    case ResolutionPolicy::FIXED_WIDTH:
        return {m_design.width, m_frame.height / m_scaleY};
    case ResolutionPolicy::NO_BORDER:
        return {std::min(m_design.width, m_frame.width / m_scaleX),
                std::min(m_design.height, m_frame.height / m_scaleY)};
    default:
        return m_design;
    }
}

Vec2 GLView::getVisibleOrigin() const
{
    if (m_policy == ResolutionPolicy::NO_BORDER) {
        Size v = getVisibleSize();
        // Half of what is cropped: with 576 of 768 design units visible, the origin's y is 96.
        return {(m_design.width - v.width) / 2, (m_design.height - v.height) / 2};
    }
    return {0, 0};
}

Vec2 GLView::viewToDesign(Vec2 px) const
{
    // Pixels count down from the top while the viewport counts up from the bottom, so y is flipped
    // before the offset is removed.
    float yUp = m_frame.height - px.y;
    return {(px.x - m_viewport.origin.x) / m_scaleX, (yUp - m_viewport.origin.y) / m_scaleY};
}

Vec2 GLView::designToView(Vec2 d) const
{
    float x = d.x * m_scaleX + m_viewport.origin.x;
    float yUp = d.y * m_scaleY + m_viewport.origin.y;
    return {x, m_frame.height - yUp};
}

} // namespace eng
