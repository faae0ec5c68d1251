#pragma once
#include "engine/base/Types.h"

namespace eng {

/// Area of triangle a b c inside the rectangle (0, 0)–`box`: the triangle
/// clipped to it edge by edge. What a renderer's fill statistic counts.
double visibleTriangleArea(Vec2 a, Vec2 b, Vec2 c, Size box);

} // namespace eng
