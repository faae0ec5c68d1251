/*
 * Turns a plist particle description into a filled ParticleConfig or a refusal with a reason. A
 * file or a text buffer is parsed as XML, and both paths meet in fromDocument, which flattens the
 * key and value pairs into a string map. Numbers then pass through a Reader, which supplies
 * fallbacks and clamps ranges while sharing the caller's error text and clamp list. After a
 * refusal the output may be partly filled, so callers must go by the returned bool.
 */
#include "engine/scene/ParticleConfig.h"

#include "engine/base/Log.h"
#include "engine/base/Number.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <pugixml.hpp>
#include <string_view>

namespace eng {

namespace {

constexpr uint32_t kGlOne = 1, kGlOneMinusSrcAlpha = 0x303;

using Dict = std::map<std::string, std::string>;

// Limits of what a description may ask for. Beyond them a number is clamped
// (and the log says so); what cannot be drawn at all is refused.
constexpr double kMaxParticles = 10000; // particles alive at once
constexpr double kMaxSeconds = 3600;    // life, duration
constexpr double kMaxDistance = 100000; // positions, speeds, radii, sizes (design points)
constexpr double kMaxDegrees = 1000000; // angles, spins, turn rates
constexpr double kMaxAccel = 1000000;   // gravity, radial and tangential acceleration

// A number from a description, read as double so that nothing huge or
// non-finite ever meets a float-to-integer conversion. Out of [lo, hi] (or
// infinite) it is clamped and named in `clamped`; not a number at all is an
// error.
class Reader {
public:
    Reader(const Dict& d, std::vector<std::string>& clamped, std::string& error)
        : m_d(d), m_clamped(clamped), m_error(error)
    {
    }

    // A missing key or an empty value gives the fallback as it stands, without the range check.
    // Plist booleans arrive as the words true and false and read as 1 and 0.
    double get(const char* key, double fallback, double lo, double hi)
    {
        auto it = m_d.find(key);
        if (it == m_d.end() || it->second.empty()) return fallback;
        const std::string& text = it->second;
        if (text == "true") return 1;
        if (text == "false") return 0;
        const auto read = parseNumber<double>(text, true);
        if (!read) return fallback;
        const double v = *read;
        // NaN needs its own test: both range comparisons below are false for it, so it would slip
        // through as a value. The first such error is kept and later reads go on with fallbacks.
        if (std::isnan(v)) {
            if (m_error.empty()) m_error = std::string(key) + " is not a number";
            return fallback;
        }
        // Infinity also lands here, since it compares beyond the limits. An angle of 2000000 comes
        // back as 1000000 and is listed as "angle 2000000 to 1e+06".
        if (v < lo || v > hi) {
            double c = std::clamp(v, lo, hi);
            m_clamped.push_back(std::string(key) + " " + shortText(text) + " to " + format("%g", c));
            return c;
        }
        return v;
    }
    float real(const char* key, double fallback, double lo, double hi) { return float(get(key, fallback, lo, hi)); }
    // The range runs from −limit to limit. For a variance the sign makes no difference, as it
    // multiplies a random factor from −1 to 1.
    float signedReal(const char* key, double limit, double fallback = 0) { return real(key, fallback, -limit, limit); }

private:
    static std::string shortText(const std::string& t) { return t.size() > 24 ? t.substr(0, 24) + "..." : t; }
    const Dict& m_d;
    std::vector<std::string>& m_clamped;
    std::string& m_error;
};

// GL blend factors a description may name: zero, one and the source and
// destination colour and alpha factors.
bool isBlendFactor(double v)
{
    // The floor test refuses fractions such as 768.5 inside the enum range, and NaN fails every
    // comparison.
    return v == 0 || v == 1 || (v >= 0x300 && v <= 0x308 && v == std::floor(v));
}

} // namespace

bool ParticleConfig::load(const std::string& path, ParticleConfig& c, std::string& error)
{
    std::vector<std::string> clamped;
    return load(path, c, error, clamped);
}

bool ParticleConfig::load(const std::string& path, ParticleConfig& c, std::string& error,
                          std::vector<std::string>& clamped)
{
    if (path.empty()) {
        error = "file not found";
        return false;
    }
    pugi::xml_document doc;
    pugi::xml_parse_result parsed = doc.load_file(path.c_str());
    if (!parsed) {
        error = std::string("not readable XML: ") + parsed.description();
        return false;
    }
    return fromDocument(doc, c, error, clamped);
}

bool ParticleConfig::parse(std::string_view xml, ParticleConfig& c, std::string& error,
                           std::vector<std::string>& clamped)
{
    pugi::xml_document doc;
    pugi::xml_parse_result parsed = doc.load_buffer(xml.data(), xml.size());
    if (!parsed) {
        error = std::string("not readable XML: ") + parsed.description();
        return false;
    }
    return fromDocument(doc, c, error, clamped);
}

bool ParticleConfig::fromDocument(const pugi::xml_document& doc, ParticleConfig& c, std::string& error,
                                  std::vector<std::string>& clamped)
{
    // Everything is reset first: the checks below take a non-empty error as a failure, so text
    // left from an earlier call would refuse a good description.
    c = ParticleConfig{};
    error.clear();
    clamped.clear();
    pugi::xml_node dict = doc.child("plist").child("dict");
    if (!dict) {
        error = "no <plist><dict>";
        return false;
    }
    Dict d;
    // A plist dict alternates key and value elements. When a key occurs twice the later value
    // wins, and a last key without a value ends the loop.
    for (pugi::xml_node k = dict.child("key"); k; k = k.next_sibling("key")) {
        pugi::xml_node v = k.next_sibling();
        if (!v) break;
        std::string type = v.name();
        // Boolean elements carry no text, so the element's name is stored as the value.
        if (type == "true" || type == "false") {
            d[k.text().get()] = type;
        } else {
            d[k.text().get()] = v.text().get();
        }
    }
    Reader r(d, clamped, error);
    // The lower bound is negative so that zero and negative counts reach the test below: −5 stays
    // −5 and is refused there instead of being clamped into a usable count.
    const double max = r.get("maxParticles", 0, -kMaxParticles, kMaxParticles);
    if (!error.empty()) return false;
    if (!(max >= 1)) {
        auto count = d.find("maxParticles");
        error = count == d.end() || count->second.empty()
                    ? std::string("maxParticles missing")
                    : "maxParticles " + count->second.substr(0, 24) + " is not a positive count";
        return false;
    }
    // The value is now within 1 to 10000, so the cast cannot overflow; it drops a fraction, 12.7
    // giving 12.
    c.maxParticles = int(max);
    // Any negative duration means "for ever".
    const double duration = r.get("duration", -1, -kMaxSeconds, kMaxSeconds);
    // −7 becomes −1; 0 stays 0, which makes the emitter stop after its first active step.
    c.duration = duration < 0 ? -1.0f : float(duration);
    c.mode = r.get("emitterType", 0, 0, 1) == 1 ? Mode::Radius : Mode::Gravity;
    const double pt = r.get("positionType", 0, 0, 2);
    c.positionType = pt == 1 ? PositionType::Relative : pt == 2 ? PositionType::Grouped : PositionType::Free;
    c.life = r.real("particleLifespan", 1, 0, kMaxSeconds);
    c.lifeVar = r.signedReal("particleLifespanVariance", kMaxSeconds);
    c.angle = r.signedReal("angle", kMaxDegrees);
    c.angleVar = r.signedReal("angleVariance", kMaxDegrees);
    c.posVar = {r.signedReal("sourcePositionVariancex", kMaxDistance),
                r.signedReal("sourcePositionVariancey", kMaxDistance)};
    // A channel the description leaves out reads as 0, not as the struct's default of 1, so
    // colours without an alpha key are transparent.
    auto colour = [&](const char* prefix) {
        std::string p = prefix;
        return Color4F{r.real((p + "Red").c_str(), 0, 0, 1), r.real((p + "Green").c_str(), 0, 0, 1),
                       r.real((p + "Blue").c_str(), 0, 0, 1), r.real((p + "Alpha").c_str(), 0, 0, 1)};
    };
    auto colourVariance = [&](const char* prefix) {
        std::string p = prefix;
        return Color4F{r.real((p + "Red").c_str(), 0, -1, 1), r.real((p + "Green").c_str(), 0, -1, 1),
                       r.real((p + "Blue").c_str(), 0, -1, 1), r.real((p + "Alpha").c_str(), 0, -1, 1)};
    };
    c.startColor = colour("startColor");
    c.startColorVar = colourVariance("startColorVariance");
    c.endColor = colour("finishColor");
    c.endColorVar = colourVariance("finishColorVariance");
    c.startSize = r.real("startParticleSize", 0, 0, kMaxDistance);
    c.startSizeVar = r.signedReal("startParticleSizeVariance", kMaxDistance);
    // −1 keeps the start size; any other negative size is clamped to 0.
    const double endSize = r.get("finishParticleSize", -1, -1, kMaxDistance);
    c.endSize = endSize < 0 && endSize != -1 ? 0.0f : float(endSize);
    c.endSizeVar = r.signedReal("finishParticleSizeVariance", kMaxDistance);
    c.startSpin = r.signedReal("rotationStart", kMaxDegrees);
    c.startSpinVar = r.signedReal("rotationStartVariance", kMaxDegrees);
    c.endSpin = r.signedReal("rotationEnd", kMaxDegrees);
    c.endSpinVar = r.signedReal("rotationEndVariance", kMaxDegrees);
    c.gravity = {r.signedReal("gravityx", kMaxAccel), r.signedReal("gravityy", kMaxAccel)};
    c.speed = r.signedReal("speed", kMaxDistance);
    c.speedVar = r.signedReal("speedVariance", kMaxDistance);
    c.radialAccel = r.signedReal("radialAcceleration", kMaxAccel);
    c.radialAccelVar = r.signedReal("radialAccelVariance", kMaxAccel);
    c.tangentialAccel = r.signedReal("tangentialAcceleration", kMaxAccel);
    c.tangentialAccelVar = r.signedReal("tangentialAccelVariance", kMaxAccel);
    c.startRadius = r.signedReal("maxRadius", kMaxDistance);
    c.startRadiusVar = r.signedReal("maxRadiusVariance", kMaxDistance);
    c.endRadius = r.signedReal("minRadius", kMaxDistance);
    c.endRadiusVar = r.signedReal("minRadiusVariance", kMaxDistance);
    c.rotatePerSecond = r.signedReal("rotatePerSecond", kMaxDegrees);
    c.rotatePerSecondVar = r.signedReal("rotatePerSecondVariance", kMaxDegrees);
    // One check serves all the reads since the count, as Reader keeps the first error.
    if (!error.empty()) return false;
    // Blend factors are GL enums: anything else cannot be drawn.
    const struct {
        const char* key;
        double fallback;
    } factors[] = {{"blendFuncSource", 0x302}, {"blendFuncDestination", 0x303}};
    double blend[2];
    for (int i = 0; i < 2; ++i) {
        // Taken straight from the map and not through Reader, because a wrong factor must be
        // refused; clamping it would pick another blend.
        auto it = d.find(factors[i].key);
        blend[i] = factors[i].fallback;
        if (it == d.end() || it->second.empty()) continue;
        const auto read = parseNumber<double>(it->second);
        if (!read || !isBlendFactor(*read)) {
            error = std::string(factors[i].key) + " " + it->second.substr(0, 24) + " is not a blend factor";
            return false;
        }
        blend[i] = *read;
    }
    c.blend = {uint32_t(blend[0]), uint32_t(blend[1])};
    // Our pictures are not premultiplied: "one, one minus source alpha" means
    // ordinary alpha blending for them.
    if (c.blend.src == kGlOne && c.blend.dst == kGlOneMinusSrcAlpha) c.blend = BlendFunc::ALPHA_NON_PREMULTIPLIED;
    if (auto it = d.find("textureFileName"); it != d.end()) c.textureFile = it->second;
    // At this rate births replace deaths at a full population: 100 particles living 2 seconds need
    // 50 per second. With no life time the divisor is one step, so 10 particles give 600 per
    // second, about 10 in a step of 1/60 second.
    c.emissionRate = c.life > 0 ? float(c.maxParticles) / c.life : float(c.maxParticles) / kStepSeconds;
    return true;
}
} // namespace eng
