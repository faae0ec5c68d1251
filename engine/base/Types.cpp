/*
 * Holds the transform operations that need trigonometry or a walk over corners.
 */
#include "engine/base/Types.h"

#include <algorithm>

namespace eng {

Rect AffineTransform::applyToRect(const Rect& r) const
{
    Vec2 p[4] = {apply({r.getMinX(), r.getMinY()}), apply({r.getMaxX(), r.getMinY()}),
                 apply({r.getMinX(), r.getMaxY()}), apply({r.getMaxX(), r.getMaxY()})};
    // A turn or mirror can make any corner the extreme one, so all four are compared, starting
    // from the first.
    float minX = p[0].x, maxX = p[0].x, minY = p[0].y, maxY = p[0].y;
    for (const Vec2& q : p) {
        minX = std::min(minX, q.x);
        maxX = std::max(maxX, q.x);
        minY = std::min(minY, q.y);
        maxY = std::max(maxY, q.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

AffineTransform AffineTransform::rotationDegrees(float deg)
{
    // Clockwise in a y-up frame is a negative mathematical angle.
    float r = -degToRad(deg);
    // For 90 degrees cs is about 0 and sn about -1, so (1, 0) lands on (0, -1): clockwise with y
    // up.
    float cs = std::cos(r), sn = std::sin(r);
    return {cs, sn, -sn, cs, 0, 0};
}

AffineTransform AffineTransform::skewDegrees(float skx, float sky)
{
    // A skewX of 45 gives c = 1, which moves (0, 1) to (1, 1).
    return {1, std::tan(degToRad(sky)), std::tan(degToRad(skx)), 1, 0, 0};
}

} // namespace eng
