/*
 * Fits the fixed-size design to a visible size and converts x positions both ways. forVisible
 * limits the shape and derives the scales; X then spreads a point or keeps it at its distance from
 * a group's anchor, and designX undoes that. Heights need no groups, because sy and ps are both 1.
 */
#include "kit/Layout.h"

#include "engine/scene/Node.h"

#include <algorithm>
#include <vector>

namespace kit {

Layout Layout::forVisible(eng::Size visible, std::span<const KeepTogether> groups)
{
    Layout l;
    // An empty size yields the default 1024 × 768 layout without groups, and the divisions below
    // never see zero.
    if (visible.width <= 0 || visible.height <= 0) return l;
    // The height the fitted design fills, in visible units, and its width.
    const float aspect = visible.width / visible.height;
    const float narrowest = kDesignWidth / kDesignHeight, widest = kWidestWidth / kDesignHeight;
    float fittedW = visible.width * (kDesignHeight / visible.height);
    l.fitScale = visible.height / kDesignHeight;
    if (aspect < narrowest) {
        // Portrait and square-ish: the whole 4:3 design across the width.
        fittedW = kDesignWidth;
        l.fitScale = visible.width / kDesignWidth;
    } else if (aspect > widest) {
        fittedW = kWidestWidth;
    }
    l.fitted = {fittedW, kDesignHeight};
    // The space left over is split evenly: 768 × 768 gives fitScale 0.75 with 96 below and above,
    // 2000 × 768 gives width 1792 with 104 at each side.
    l.fitOffset = {(visible.width - fittedW * l.fitScale) / 2, (visible.height - kDesignHeight * l.fitScale) / 2};
    l.sx = fittedW * (1 / kDesignWidth);
    l.sy = 1;
    l.ps = l.sy;
    for (const KeepTogether& g : groups) {
        if (l.m_count == kMaxGroups) break;
        l.m_groups[l.m_count++] = g;
    }
    return l;
}

Layout Layout::relaidFor(eng::Size visible) const
{
    Layout l = forVisible(visible, {});
    l.m_groups = m_groups;
    l.m_count = m_count;
    return l;
}

bool Layout::boxed() const
{
    return fitScale != 1 || fitOffset.x != 0 || fitOffset.y != 0;
}

eng::Vec2 Layout::clearOfEdges(eng::Vec2 at, eng::Size size) const
{
    // std::max keeps the upper bound from falling below the lower one, as std::clamp requires. A
    // control 100 wide at x 1010 on a width of 1024 moves to 950.
    const float halfW = size.width * ps / 2 + kEdgeClearance, halfH = size.height * ps / 2 + kEdgeClearance;
    return {std::clamp(at.x, halfW, std::max(halfW, fitted.width - halfW)),
            std::clamp(at.y, halfH, std::max(halfH, fitted.height - halfH))};
}

float Layout::X(float x) const
{
    if (sx != ps) {
        for (size_t i = 0; i < m_count; ++i) {
            const KeepTogether& g = m_groups[i];
            // The first matching group wins, both ends included. With sx 1.5, x 925 in a group
            // anchored at 1024 lands at 1536 - 99 = 1437 instead of 1387.5.
            if (x >= g.left && x <= g.right) return g.anchor * sx + (x - g.anchor) * ps;
        }
    }
    return x * sx;
}

float Layout::designX(float at) const
{
    if (sx == ps || m_count == 0) return at / sx;
    // Knots of the continuous map from screen x back to design x: each group
    // contributes its spread edges and its kept-together edges.
    struct Knot {
        float screen, design;
    };
    std::vector<Knot> knots;
    for (size_t i = 0; i < m_count; ++i) {
        const KeepTogether& g = m_groups[i];
        knots.push_back({g.left * sx, g.left});
        knots.push_back({X(g.left), g.left});
        knots.push_back({X(g.right), g.right});
        knots.push_back({g.right * sx, g.right});
    }
    std::stable_sort(knots.begin(), knots.end(), [](const Knot& a, const Knot& b) { return a.screen < b.screen; });
    if (at <= knots.front().screen || at >= knots.back().screen) return at / sx;
    // For the group 925 to 1024 anchored at 1024 and sx 1.5, 1400 lies between the knots 1387.5
    // and 1437, which both hold 925, so it maps to 925; 1486.5 maps to 974.5.
    for (size_t i = 1; i < knots.size(); ++i) {
        const Knot &a = knots[i - 1], &b = knots[i];
        if (at > b.screen) continue;
        if (b.screen - a.screen <= 0) return b.design;
        return a.design + (b.design - a.design) * (at - a.screen) / (b.screen - a.screen);
    }
    return at / sx;
}

const Layout* layoutOf(const eng::Node* scene)
{
    if (!scene) return nullptr;
    if (const auto* l = dynamic_cast<const LaidOut*>(scene)) return &l->layout();
    // Only direct children are searched, and the first one with a layout wins.
    for (const eng::Node* c : scene->getChildren())
        if (const auto* l = dynamic_cast<const LaidOut*>(c)) return &l->layout();
    return nullptr;
}

} // namespace kit
