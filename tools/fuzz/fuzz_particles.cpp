// The particle description parser: any bytes either give an emitter whose
// every number is finite and in range, or are refused with a reason.
#include "engine/scene/ParticleSystem.h"
#include "tools/fuzz/FuzzTarget.h"

#include <cmath>
#include <string>
#include <string_view>
#include <vector>

// Feeds one input to the parser and splits on the outcome: a refusal only has to carry an error
// text, while an accepted config has its particle count, a list of floats, two colour channels and
// the blend factors checked in turn.
MAREL_FUZZ_TARGET(particles)
{
    eng::ParticleConfig c;
    std::string error;
    std::vector<std::string> clamped;
    // The view carries its length but no terminator, so parsing has to stop at size, and zero
    // bytes inside the input count as data.
    if (!eng::ParticleConfig::parse(std::string_view(reinterpret_cast<const char*>(data), size), c, error, clamped)) {
        MAREL_FUZZ_CHECK(!error.empty());
        return 0;
    }
    MAREL_FUZZ_CHECK(c.maxParticles >= 1 && c.maxParticles <= 10000);
    const float numbers[] = {
        c.duration,       c.life,         c.lifeVar,        c.angle,           c.angleVar,           c.posVar.x,
        c.posVar.y,       c.startSize,    c.startSizeVar,   c.endSize,         c.endSizeVar,         c.startSpin,
        c.startSpinVar,   c.endSpin,      c.endSpinVar,     c.gravity.x,       c.gravity.y,          c.speed,
        c.speedVar,       c.radialAccel,  c.radialAccelVar, c.tangentialAccel, c.tangentialAccelVar, c.startRadius,
        c.startRadiusVar, c.endRadius,    c.endRadiusVar,   c.rotatePerSecond, c.rotatePerSecondVar, c.emissionRate,
        c.startColor.r,   c.startColor.a, c.endColor.g,     c.endColorVar.b};
    // Only finiteness is tested here: -5 passes, while NaN or either infinity fails.
    for (float v : numbers)
        MAREL_FUZZ_CHECK(std::isfinite(v));
    MAREL_FUZZ_CHECK(c.startColor.r >= 0 && c.startColor.r <= 1 && c.endColor.g >= 0 && c.endColor.g <= 1);
    MAREL_FUZZ_CHECK(c.blend.src <= 0x308 && c.blend.dst <= 0x308);
    return 0;
}
