#pragma once
#include "engine/base/Types.h"

#include <array>
#include <cstddef>
#include <span>

// How the 1024 × 768 design lands on a screen of any shape. Positions spread
// with the screen (design x 1024 is the right edge, y 768 the top), but every
// picture is drawn with one scale for both axes, so nothing is stretched.
// Screens narrower than 4:3 show the 4:3 design whole, with bars above and
// below; screens wider than 21:9 show the 21:9 width, with bars at the sides.
namespace eng {
class Node;
} // namespace eng

namespace kit {

inline constexpr float kDesignWidth = 1024, kDesignHeight = 768;
/// The widest screen the scenes fill (21:9 at the design height); the
/// backgrounds' side pictures reach this far.
inline constexpr float kWidestWidth = kDesignHeight * 21 / 9;
/// How far a background's side picture reaches past the design's edge; a
/// side picture wider than this overlaps the middle by the rest.
inline constexpr float kSideWidth = (kWidestWidth - kDesignWidth) / 2;

/// The least distance from a control to the screen edge it is pinned to,
/// away from a resting wrist or a phone's rounded corner.
inline constexpr float kEdgeClearance = 24;

/// A design x range whose pictures belong together (a character and what
/// lies on it, a table and its dishes): inside it positions keep their
/// distances to `anchor`, which spreads with the screen like any position.
struct KeepTogether {
    float left = 0, right = 0, anchor = 0;
};

/// A tray of tools along the right edge and the desks on it: on any shape
/// they keep their distance to the right edge, so the desks stay on the tray.
inline constexpr KeepTogether kRightTrayGroup{925, 1024, 1024};

class Layout {
public:
    static constexpr size_t kMaxGroups = 6;

    Layout() = default;
    /// The layout for a visible size in design units (the design height is
    /// kept), with the scene's ranges that stand together.
    static Layout forVisible(eng::Size visible, std::span<const KeepTogether> groups = {});
    /// The same groups on another visible size.
    Layout relaidFor(eng::Size visible) const;

    /// Position factors: a design point (x, y) outside every group lands at (x·sx, y·sy).
    float sx = 1, sy = 1;
    /// The one scale every picture is drawn with (the height's).
    float ps = 1;

    /// The size the scene lays itself out in: the visible size, clamped to
    /// the 4:3 .. 21:9 range of shapes.
    eng::Size fitted{kDesignWidth, kDesignHeight};
    /// Where that size stands on the screen, in visible design units: the
    /// scene's own scale and position (1 and the origin when nothing is boxed).
    float fitScale = 1;
    eng::Vec2 fitOffset;

    /// Design point to a position on the scene.
    eng::Vec2 D(eng::Vec2 p) const { return {X(p.x), p.y * sy}; }
    float X(float designX) const;
    /// A design point kept at its design distance from `anchorX` (which spreads).
    eng::Vec2 around(float anchorX, eng::Vec2 p) const { return {anchorX * sx + (p.x - anchorX) * ps, p.y * sy}; }
    /// Back from a position on the scene to design units: the inverse of D
    /// where D reaches, and a straight line across the gaps D leaves at the
    /// edges of a group (so a picture dragged there maps somewhere sensible).
    eng::Vec2 design(eng::Vec2 at) const { return {designX(at.x), at.y / sy}; }
    float designX(float x) const;

    /// True when the screen shows more than the fitted size (bars are drawn).
    bool boxed() const;
    /// True on a plain 4:3 screen, where everything stands where it always did.
    bool fourByThree() const { return sx == 1 && !boxed(); }

    /// Where a control of `size` (the pictures' units) centred at `at` stands
    /// so that it keeps at least kEdgeClearance from the screen's edges, on
    /// every shape: the point moved in from an edge it is too close to.
    eng::Vec2 clearOfEdges(eng::Vec2 at, eng::Size size) const;

private:
    std::array<KeepTogether, kMaxGroups> m_groups{};
    size_t m_count = 0;
};

/// A screen laid out by a Layout (what tools and tests ask of any screen).
class LaidOut {
public:
    virtual const Layout& layout() const = 0;

protected:
    ~LaidOut() = default;
};

/// The layout of the screen `scene` shows (the scene itself or its layer);
/// null when it has none.
const Layout* layoutOf(const eng::Node* scene);

} // namespace kit
