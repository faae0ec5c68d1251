#pragma once
#include <string>

namespace eng {
class ParticleSystem;
}

namespace kit {

/// A particle effect from a description file, ready to be placed; never null
/// (a bad file gives a system that shows nothing).
eng::ParticleSystem* createParticles(const std::string& file);

} // namespace kit
