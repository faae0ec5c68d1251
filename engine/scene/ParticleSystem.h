#pragma once
#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"
#include "engine/scene/ParticleConfig.h"

#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class Texture;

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
