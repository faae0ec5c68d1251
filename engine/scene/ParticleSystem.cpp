/*
 * Simulates a particle emitter in fixed steps and draws the living particles as textured quads. A
 * readable description ends in the init that takes a config, which seeds the generator and chooses
 * the picture; entering the scene starts the timer that drives update. There addParticle gives
 * births their values and per-second rates, the loop ages and moves particles, and draw reads the
 * result. An invalid emitter stays inert, while an inactive one merely stops emitting and lets
 * living particles finish.
 */
#include "engine/scene/ParticleSystem.h"

#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/files/FileUtils.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/NodeContext.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace eng {

namespace {

constexpr float kStepSeconds = ParticleConfig::kStepSeconds;
constexpr const char* kStepKey = "particle-step";
/// Built-in round dot used when the description names no usable picture.
constexpr int kDotPixels = 32;

RefPtr<Texture> dotTexture()
{
    std::vector<uint8_t> px(size_t(kDotPixels) * kDotPixels * 4);
    const float c = (kDotPixels - 1) / 2.0f;
    for (int y = 0; y < kDotPixels; ++y) {
        for (int x = 0; x < kDotPixels; ++x) {
            float d = std::sqrt((float(x) - c) * (float(x) - c) + (float(y) - c) * (float(y) - c)) / c;
            float a = std::clamp(1.0f - d, 0.0f, 1.0f);
            uint8_t* p = &px[(size_t(y) * kDotPixels + size_t(x)) * 4];
            p[0] = p[1] = p[2] = 255;
            p[3] = uint8_t(std::lround(a * a * 255));
        }
    }
    return RefPtr<Texture>::adopt(new Texture("particle-dot", kDotPixels, kDotPixels, std::move(px)));
}

float clamp01(float v)
{
    return std::clamp(v, 0.0f, 1.0f);
}

} // namespace

ParticleSystem::ParticleSystem()
{
    m_anchor = {0.5f, 0.5f};
}
ParticleSystem::~ParticleSystem() = default;

ParticleSystem* ParticleSystem::create(const std::string& plistFile)
{
    return createNode<ParticleSystem>(plistFile);
}

ParticleSystem* ParticleSystem::createWithConfig(const ParticleConfig& config)
{
    return createNode<ParticleSystem>(config);
}

bool ParticleSystem::init(const std::string& plistFile)
{
    setName(plistFile);
    NodeContext* e = NodeContext::current();
    std::string full = e ? e->files().fullPathForFilename(plistFile) : plistFile;
    ParticleConfig c;
    std::string error;
    std::vector<std::string> clamped;
    if (!ParticleConfig::load(full, c, error, clamped)) {
        log("Particles %s: %s; nothing shown", plistFile.c_str(), error.c_str());
        // One draw is taken here too, as in the other init, so an unreadable file does not shift
        // the seeds of emitters made later.
        m_rng.seed(e ? e->effectsRandom().next() : 0);
        return true; // inert: never emits
    }
    if (!clamped.empty()) {
        std::string list;
        for (const std::string& f : clamped)
            list += (list.empty() ? "" : ", ") + f;
        log("Particles %s: out of range, clamped: %s", plistFile.c_str(), list.c_str());
    }
    return init(c);
}

bool ParticleSystem::init(const ParticleConfig& config)
{
    m_config = config;
    NodeContext* e = NodeContext::current();
    m_rng.seed(e ? e->effectsRandom().next() : 0);
    if (!m_config.textureFile.empty() && e && e->files().isFileExist(m_config.textureFile)) {
        m_texture = e->textures().get(m_config.textureFile);
    } else {
        if (!m_config.textureFile.empty())
            log("Particles: missing picture %s; drawing round dots", m_config.textureFile.c_str());
        m_texture = dotTexture();
    }
    m_particles.reserve(size_t(std::max(0, m_config.maxParticles)));
    m_valid = m_config.maxParticles > 0;
    m_active = m_valid;
    return true;
}

void ParticleSystem::onEnter()
{
    Node::onEnter();
    // The step ignores the time the timer passes in and uses the fixed one. The check keeps a node
    // that enters again from replacing a timer it still has.
    if (m_valid && !isScheduled(kStepKey)) schedule([this](float) { update(kStepSeconds); }, kStepSeconds, kStepKey);
}

float ParticleSystem::rand11()
{
    return float(double(m_rng()) / double(std::mt19937::max()) * 2.0 - 1.0);
}

void ParticleSystem::stopSystem()
{
    m_active = false;
    m_elapsed = m_config.duration;
    m_emitCounter = 0;
}

void ParticleSystem::resetSystem()
{
    m_active = m_valid;
    m_elapsed = 0;
    m_emitCounter = 0;
    m_particles.clear();
}

// The order and number of rand11 calls fix what a seed produces, so moving, adding or dropping one
// changes this particle and those after it.
void ParticleSystem::addParticle()
{
    const ParticleConfig& c = m_config;
    Particle p{};
    p.timeToLive = std::max(0.0f, c.life + c.lifeVar * rand11());
    // Floor for the divisions below: a particle with no life would otherwise divide by zero.
    const float ttl = std::max(p.timeToLive, 1e-4f);
    p.pos = {c.posVar.x * rand11(), c.posVar.y * rand11()};
    // Birth place of the emitter in world space; pos stays relative to it, and draw adds the two.
    if (c.positionType == ParticleConfig::PositionType::Free) p.startPos = convertToWorldSpace({0, 0});

    const float start[4] = {
        clamp01(c.startColor.r + c.startColorVar.r * rand11()), clamp01(c.startColor.g + c.startColorVar.g * rand11()),
        clamp01(c.startColor.b + c.startColorVar.b * rand11()), clamp01(c.startColor.a + c.startColorVar.a * rand11())};
    const float end[4] = {
        clamp01(c.endColor.r + c.endColorVar.r * rand11()), clamp01(c.endColor.g + c.endColorVar.g * rand11()),
        clamp01(c.endColor.b + c.endColorVar.b * rand11()), clamp01(c.endColor.a + c.endColorVar.a * rand11())};
    for (int k = 0; k < 4; ++k) {
        p.color[k] = start[k];
        p.deltaColor[k] = (end[k] - start[k]) / ttl;
    }
    p.size = std::max(0.0f, c.startSize + c.startSizeVar * rand11());
    // A negative end size means the size does not change, so the rate becomes 0 and no random
    // number is drawn.
    float endSize = c.endSize < 0 ? p.size : std::max(0.0f, c.endSize + c.endSizeVar * rand11());
    p.deltaSize = (endSize - p.size) / ttl;
    p.rotation = c.startSpin + c.startSpinVar * rand11();
    float endSpin = c.endSpin + c.endSpinVar * rand11();
    p.deltaRotation = (endSpin - p.rotation) / ttl;

    const float a = degToRad(c.angle + c.angleVar * rand11());
    if (c.mode == ParticleConfig::Mode::Gravity) {
        float s = c.speed + c.speedVar * rand11();
        p.dir = Vec2{std::cos(a), std::sin(a)} * s;
        p.radialAccel = c.radialAccel + c.radialAccelVar * rand11();
        p.tangentialAccel = c.tangentialAccel + c.tangentialAccelVar * rand11();
    } else {
        p.radius = c.startRadius + c.startRadiusVar * rand11();
        float endRadius = c.endRadius + c.endRadiusVar * rand11();
        p.deltaRadius = (endRadius - p.radius) / ttl;
        p.angle = a;
        // Despite its name the field holds radians per second, as update adds it to an angle in
        // radians.
        p.degreesPerSecond = degToRad(c.rotatePerSecond + c.rotatePerSecondVar * rand11());
    }
    m_particles.push_back(p);
}

void ParticleSystem::update(float dt)
{
    if (!m_valid) return;
    const ParticleConfig& c = m_config;
    if (m_active && c.emissionRate > 0) {
        // Seconds per particle. At 50 per second that is 0.02: the first step of 1/60 leaves the
        // counter at 0.0167 with no birth, the second reaches 0.0333, emits one and carries 0.0133
        // over.
        const float rate = 1.0f / c.emissionRate;
        // The counter rests while the emitter is full, so no backlog bursts out when places free
        // up.
        if (int(m_particles.size()) < c.maxParticles) m_emitCounter += dt;
        while (int(m_particles.size()) < c.maxParticles && m_emitCounter > rate) {
            addParticle();
            m_emitCounter -= rate;
        }
        m_elapsed += dt;
        if (c.duration >= 0 && m_elapsed >= c.duration) stopSystem();
    }

    for (size_t i = 0; i < m_particles.size();) {
        Particle& p = m_particles[i];
        p.timeToLive -= dt;
        if (p.timeToLive <= 0) {
            // The last particle fills the gap and i stays put, because the moved one has not been
            // stepped yet. This is cheap but changes the draw order.
            p = m_particles.back();
            m_particles.pop_back();
            continue;
        }
        if (c.mode == ParticleConfig::Mode::Gravity) {
            Vec2 radial;
            float len = p.pos.length();
            // At the origin there is no outward direction, and the division would be by zero.
            if (len > 0) radial = p.pos * (1.0f / len);
            Vec2 tangential{-radial.y, radial.x};
            Vec2 accel = radial * p.radialAccel + tangential * p.tangentialAccel + c.gravity;
            // Velocity changes first and the position then uses the new velocity; swapping the two
            // would alter the paths.
            p.dir = p.dir + accel * dt;
            p.pos = p.pos + p.dir * dt;
        } else {
            p.angle += p.degreesPerSecond * dt;
            p.radius += p.deltaRadius * dt;
            // The minus signs put angle 0 on the left: radius 50 gives (−50, 0).
            p.pos = {-std::cos(p.angle) * p.radius, -std::sin(p.angle) * p.radius};
        }
        for (int k = 0; k < 4; ++k)
            p.color[k] += p.deltaColor[k] * dt;
        p.size = std::max(0.0f, p.size + p.deltaSize * dt);
        p.rotation += p.deltaRotation * dt;
        ++i;
    }

    // Must stay last, since removal gives up the parent's hold on this node. Emission has to be
    // over and the last particle gone.
    if (m_autoRemove && !m_active && m_particles.empty() && getParent()) removeFromParent();
}

void ParticleSystem::draw(Renderer& renderer, const AffineTransform& m)
{
    if (!m_valid || m_particles.empty() || m_opacity == 0) return;
    const bool free = m_config.positionType == ParticleConfig::PositionType::Free;
    // Free particles keep their birth place; they still turn and scale with
    // the emitter's current transform.
    const AffineTransform linear{m.a, m.b, m.c, m.d, 0, 0};
    const float opacity = float(m_opacity) / 255.0f;
    for (const Particle& p : m_particles) {
        const float half = p.size / 2;
        const float rad = -degToRad(p.rotation); // positive spins clockwise
        const float cr = std::cos(rad) * half, sr = std::sin(rad) * half;
        // Unrotated these are lower-left, lower-right, upper-left and upper-right, and the texture
        // coordinates below follow the same order.
        const Vec2 corners[4] = {{-cr + sr, -sr - cr}, {cr + sr, sr - cr}, {-cr - sr, -sr + cr}, {cr - sr, sr + cr}};
        // Clamped because stepped channels can drift past 0 or 1, where the cast to a byte would
        // go wrong. Node opacity scales alpha alone: 0.5 at opacity 102 gives 51.
        Color4B col(uint8_t(std::lround(clamp01(p.color[0]) * 255)), uint8_t(std::lround(clamp01(p.color[1]) * 255)),
                    uint8_t(std::lround(clamp01(p.color[2]) * 255)),
                    uint8_t(std::lround(clamp01(p.color[3]) * opacity * 255)));
        QuadVertex q[4];
        const float uv[4][2] = {{0, 1}, {1, 1}, {0, 0}, {1, 0}};
        for (int k = 0; k < 4; ++k) {
            Vec2 local = p.pos + corners[k];
            // The birth place already holds the emitter's translation, so free particles get the
            // linear part alone; the full transform would add it again and drag them along when
            // the emitter moves.
            Vec2 world = free ? p.startPos + linear.apply(local) : m.apply(local);
            q[k] = {world, uv[k][0], uv[k][1], col};
        }
        renderer.drawQuad(m_texture.get(), q, m_config.blend);
    }
}

} // namespace eng
