#pragma once
#include "kit/DesignSpace.h"

#include <vector>

namespace kit {

/// The hand that shows a child what to do: it slides from a tool to its
/// target, or pulses on a spot, until it is stopped and parked out of play.
/// A member of the layer it stands on; the sprite belongs to that layer.
class HintHand {
public:
    /// How the hand slides from a tool to its target.
    enum class Slide {
        Quick, ///< 1 s slide, jump back
        Slow,  ///< 2 s slide, 0.2 s wait, jump back (cleaning and transformation levels)
    };

    explicit HintHand(DesignLayer& layer) : m_layer(layer) {}

    /// The hand picture, parked, scaled, above the scene and under the popup.
    void build(Slide slide);
    /// Loops the hand from design (x1, y1) to design (x2, y2).
    void slide(float x1, float y1, float x2, float y2);
    /// Loops the hand along design points: from the first through each next
    /// one (a slide each), then, with `rub`, a short scrub on the last point
    /// (the strokes a rubbing or spraying tool needs), then the jump back.
    /// Fewer than two points: the hand parks.
    void path(const std::vector<eng::Vec2>& points, bool rub);
    /// Pulses the hand at design (x, y).
    void pulse(float x, float y);
    /// Stops the hand, restores its scale and parks it.
    void stop();

    eng::Sprite* sprite() const { return m_hand; }

private:
    DesignLayer& m_layer;
    Slide m_slide = Slide::Quick;
    eng::Sprite* m_hand = nullptr;
};

} // namespace kit
