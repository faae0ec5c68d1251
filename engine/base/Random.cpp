/*
 * Holds the process-wide pointer to the current random source and draws through it; a source must
 * be set before the first draw.
 */
#include "engine/base/Random.h"

#include <cassert>

namespace eng {

namespace {
Random* g_current = nullptr;
}

Random::Random() : m_gen(std::random_device{}()) {}

Random* Random::current()
{
    return g_current;
}

void Random::setCurrent(Random* source)
{
    g_current = source;
}

uint32_t random32()
{
    assert(g_current && "random32() needs an engine context");
    return g_current->next();
}

float randomUnit()
{
    // Dividing by the largest draw itself makes 4294967295 come out as exactly 1.
    constexpr double kLargest = 4294967295.0;
    return float(double(random32()) / kLargest);
}

} // namespace eng
