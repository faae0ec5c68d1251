#pragma once
#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"

#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace pugi {
class xml_document;
}

namespace eng {

class Texture;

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

/// An emitter of coloured, turning, growing or shrinking pictures. The
/// simulation steps in fixed 1/60 s ticks on the engine's scheduler with a
/// random source seeded from the engine's, so runs repeat exactly (headless
/// too). A missing or bad description logs one line and the system shows
/// nothing.
class ParticleSystem : public Node {
public:
    /// Never null: a bad file gives an inert system.
    static ParticleSystem* create(const std::string& plistFile);
    static ParticleSystem* createWithConfig(const ParticleConfig& config);
    using Node::init;
    bool init(const std::string& plistFile);
    bool init(const ParticleConfig& config);
    ~ParticleSystem() override;

    /// Removes itself from its parent once it has stopped emitting and its
    /// last particle has died.
    void setAutoRemoveOnFinish(bool on) { m_autoRemove = on; }
    bool isAutoRemoveOnFinish() const { return m_autoRemove; }
    /// Emitting (not yet past its duration and not stopped).
    bool isActive() const { return m_active; }
    void stopSystem();
    /// Starts over: no particles, emitting again.
    void resetSystem();
    size_t getParticleCount() const { return m_particles.size(); }
    int getTotalParticles() const { return m_config.maxParticles; }
    const ParticleConfig& config() const { return m_config; }
    void setPositionType(ParticleConfig::PositionType t) { m_config.positionType = t; }
    void setDuration(float seconds) { m_config.duration = seconds; }
    bool isValid() const { return m_valid; }
    /// The picture every particle draws (null until it has one).
    Texture* getTexture() const { return m_texture.get(); }

    /// One simulation step (the scheduler calls it every tick).
    void update(float dt);

    void onEnter() override;
    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;

public:
    ParticleSystem();

private:
    struct Particle {
        Vec2 pos;      ///< relative to where it was born (free) or to the emitter
        Vec2 startPos; ///< emitter origin in the world at birth (free mode)
        float color[4], deltaColor[4];
        float size, deltaSize;
        float rotation, deltaRotation;
        float timeToLive;
        Vec2 dir;
        float radialAccel, tangentialAccel;
        float angle, degreesPerSecond, radius, deltaRadius;
    };

    ParticleConfig m_config;
    std::vector<Particle> m_particles;
    RefPtr<Texture> m_texture;
    std::mt19937 m_rng;
    float m_emitCounter = 0;
    float m_elapsed = 0;
    bool m_active = false;
    bool m_valid = false;
    bool m_autoRemove = false;

    float rand11(); ///< uniform −1 .. 1
    void addParticle();
};

} // namespace eng
