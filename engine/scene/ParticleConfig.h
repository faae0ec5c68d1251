#pragma once
#include "engine/base/Types.h"
#include "engine/render/Renderer.h"

#include <string>
#include <string_view>
#include <vector>

namespace pugi {
class xml_document;
}

namespace eng {

/// What a particle description (.plist, the usual particle-designer keys)
/// says about an emitter. Angles in degrees, times in seconds, distances in
/// design points, colours 0..1.
struct ParticleConfig {
    enum class Mode { Gravity = 0, Radius = 1 };
    /// Free: particles stay where they were born when the emitter moves.
    /// Relative and grouped: they move with it.
    enum class PositionType { Free = 0, Relative = 1, Grouped = 2 };
    struct Color4F {
        float r = 1, g = 1, b = 1, a = 1;
    };

    int maxParticles = 0;
    float duration = -1; ///< −1: emits for ever
    Mode mode = Mode::Gravity;
    PositionType positionType = PositionType::Free;
    float life = 1, lifeVar = 0;
    float angle = 0, angleVar = 0;
    Vec2 posVar;
    Color4F startColor, startColorVar, endColor, endColorVar;
    float startSize = 0, startSizeVar = 0;
    float endSize = -1, endSizeVar = 0; ///< −1: keeps its start size
    float startSpin = 0, startSpinVar = 0, endSpin = 0, endSpinVar = 0;
    // gravity mode
    Vec2 gravity;
    float speed = 0, speedVar = 0;
    float radialAccel = 0, radialAccelVar = 0, tangentialAccel = 0, tangentialAccelVar = 0;
    // radius mode
    float startRadius = 0, startRadiusVar = 0, endRadius = 0, endRadiusVar = 0;
    float rotatePerSecond = 0, rotatePerSecondVar = 0;

    BlendFunc blend = BlendFunc::ALPHA_NON_PREMULTIPLIED;
    std::string textureFile;
    /// Particles per second; maxParticles / life unless the file says.
    float emissionRate = 0;

    /// The emitter's simulation step: fixed, so runs repeat whatever the
    /// frame rate (a description whose particles live no time emits
    /// maxParticles a step).
    static constexpr float kStepSeconds = 1.0f / 60;

    /// Reads a plist file. False with a reason when it is missing or cannot
    /// be drawn (no particles, a number that is not one, a blend factor GL
    /// does not have). Numbers out of their sane range are clamped, and
    /// `clamped` names each ("maxParticles 2000000000 to 10000").
    static bool load(const std::string& fullPath, ParticleConfig& out, std::string& error,
                     std::vector<std::string>& clamped);
    static bool load(const std::string& fullPath, ParticleConfig& out, std::string& error);
    /// The same from the text of a description.
    static bool parse(std::string_view xml, ParticleConfig& out, std::string& error, std::vector<std::string>& clamped);

private:
    static bool fromDocument(const pugi::xml_document& doc, ParticleConfig& out, std::string& error,
                             std::vector<std::string>& clamped);
};

} // namespace eng
