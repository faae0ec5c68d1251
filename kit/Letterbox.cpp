/*
 * Covers everything outside the fitted rectangle with four opaque bars, laid out in the node's own
 * space and carried to the screen by the transform that draw receives.
 */
#include "kit/Letterbox.h"

#include "engine/render/Renderer.h"

namespace kit {

namespace {
// Far enough past any screen edge, in design units.
constexpr float kFar = 100000;
} // namespace

Letterbox* Letterbox::create(eng::Size fitted, eng::Color3B colour)
{
    auto* l = eng::createNode<Letterbox>();
    if (!l) return nullptr;
    l->m_fitted = fitted;
    l->m_colour = colour;
    return l;
}

void Letterbox::draw(eng::Renderer& renderer, const eng::AffineTransform& m)
{
    const eng::Color4B c(m_colour, 255);
    const float w = m_fitted.width, h = m_fitted.height;
    // The bottom and top bars take the corners and the side bars only the height between them, so
    // no two overlap. For a fitted width of 1792 the right bar starts at x 1792.
    const eng::Rect bars[] = {
        {-kFar, -kFar, 2 * kFar + w, kFar}, {-kFar, h, 2 * kFar + w, kFar}, {-kFar, 0, kFar, h}, {w, 0, kFar, h}};
    for (const eng::Rect& r : bars) {
        const float x0 = r.origin.x, y0 = r.origin.y, x1 = x0 + r.size.width, y1 = y0 + r.size.height;
        eng::QuadVertex q[4] = {{m.apply({x0, y0}), 0, 1, c},
                                {m.apply({x1, y0}), 1, 1, c},
                                {m.apply({x0, y1}), 0, 0, c},
                                {m.apply({x1, y1}), 1, 0, c}};
        renderer.drawQuad(nullptr, q, eng::BlendFunc::ALPHA_NON_PREMULTIPLIED);
    }
}

} // namespace kit
