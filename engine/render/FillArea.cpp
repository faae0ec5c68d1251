/*
 * Clips a triangle against the four sides of a box in turn, each pass feeding the next, then takes
 * the area of what is left.
 */
#include "engine/render/FillArea.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace eng {

double visibleTriangleArea(Vec2 a, Vec2 b, Vec2 c, Size box)
{
    // Each side adds at most one corner to a convex shape, so 3 + 4 = 7 fit.
    constexpr size_t kMax = 8;
    Vec2 poly[kMax] = {a, b, c}, next[kMax];
    size_t n = 3;
    // Keep the side where s · (coordinate) ≤ s · limit, edge by edge.
    const struct {
        bool x;
        float limit, sign;
    } edges[4] = {{true, 0, -1}, {true, box.width, 1}, {false, 0, -1}, {false, box.height, 1}};
    for (const auto& e : edges) {
        size_t m = 0;
        for (size_t k = 0; k < n; ++k) {
            Vec2 p = poly[k], q = poly[(k + 1) % n];
            float dp = e.sign * ((e.x ? p.x : p.y) - e.limit), dq = e.sign * ((e.x ? q.x : q.y) - e.limit);
            if (dp <= 0 && m < kMax) next[m++] = p;
            // From x = 1 to 5 with limit 3, dp = -2 and dq = 2 give 0.5: cut at 3.
            if ((dp <= 0) != (dq <= 0) && m < kMax) next[m++] = p + (q - p) * (dp / (dp - dq));
        }
        n = m;
        std::copy(next, next + m, poly);
        if (n < 3) return 0;
    }
    // Shoelace sum, whose sign depends on the winding.
    double twice = 0;
    for (size_t k = 0; k < n; ++k)
        twice += double(poly[k].x) * poly[(k + 1) % n].y - double(poly[(k + 1) % n].x) * poly[k].y;
    return std::fabs(twice) / 2;
}

} // namespace eng
