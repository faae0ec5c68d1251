#pragma once
#include "engine/scene/Node.h"

namespace kit {

/// The bars around the fitted design on a screen of another shape: one
/// colour over everything outside the rectangle (0, 0) .. `fitted`, in its
/// parent's space. It sits above the scene's pictures, so what waits off
/// the design (a popup above it, a fish about to swim in) stays hidden.
class Letterbox : public eng::Node {
public:
    static Letterbox* create(eng::Size fitted, eng::Color3B colour);
    void setFitted(eng::Size fitted) { m_fitted = fitted; }
    eng::Color3B colour() const { return m_colour; }
    void draw(eng::Renderer& renderer, const eng::AffineTransform& m) override;

private:
    eng::Size m_fitted;
    eng::Color3B m_colour;
};

} // namespace kit
