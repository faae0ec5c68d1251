#include "engine/base/Random.h"

namespace eng {

Random::Random() : m_gen(std::random_device{}()) {}

} // namespace eng
