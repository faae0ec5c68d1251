/*
 * Makes particle systems and places bursts; a burst copies the node's position unconverted, so it
 * fits nodes placed directly on the layer.
 */
#include "kit/Particles.h"

#include "engine/scene/ParticleSystem.h"

namespace kit {

namespace {
constexpr int kBurstZ = 100;
}

eng::ParticleSystem* createParticles(const std::string& file)
{
    return eng::ParticleSystem::create(file);
}

void burst(DesignLayer& layer, eng::Node* at, const std::string& file)
{
    eng::Node* b = createParticles(file);
    b->setPosition(at->getPosition());
    layer.scaled(b);
    layer.addChild(b, kBurstZ);
}

} // namespace kit
