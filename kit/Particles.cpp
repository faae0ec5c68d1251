#include "kit/Particles.h"

#include "engine/scene/ParticleSystem.h"

namespace kit {

eng::ParticleSystem* createParticles(const std::string& file)
{
    return eng::ParticleSystem::create(file);
}

} // namespace kit
