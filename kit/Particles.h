#pragma once
#include "kit/DesignSpace.h"

#include <string>

namespace eng {
class ParticleSystem;
}

namespace kit {

/// A particle effect from a description file, ready to be placed; never null
/// (a bad file gives a system that shows nothing).
eng::ParticleSystem* createParticles(const std::string& file);

/// A particle burst from `file` at `at`'s position on `layer`, scaled, above
/// everything (even the popup).
void burst(DesignLayer& layer, eng::Node* at, const std::string& file);

} // namespace kit
