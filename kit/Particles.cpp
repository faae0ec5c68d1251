#include "kit/Particles.h"

#include "engine/scene/Node.h"

#if __has_include("engine/scene/ParticleSystem.h")
#include "engine/scene/ParticleSystem.h"
#define MAREL_HAVE_PARTICLES 1
#endif

namespace kit {

eng::Node* createParticles(const std::string& file)
{
#ifdef MAREL_HAVE_PARTICLES
    if (eng::Node* p = eng::ParticleSystem::create(file)) return p;
#endif
    // Until the particle engine is linked in (or when the file is bad) an
    // empty node keeps the scene's layout intact.
    eng::Node* n = eng::Node::create();
    n->setName(file);
    return n;
}

} // namespace kit
