#pragma once
// Small helpers shared by the kit, screen and level tests.
#include "engine/base/Log.h"
#include "engine/render/Texture.h"
#include "engine/scene/Sprite.h"
#include "tests/support/GameHarness.h"

#include <string>
#include <vector>

namespace kittest {

/// One frame of the virtual clock.
inline constexpr double kFrame = 1.0 / 60;

inline testsupport::GameHarness::Options startAt(const char* scene, uint32_t seed = 1, eng::Size window = {1024, 768})
{
    testsupport::GameHarness::Options o;
    o.start = scene;
    o.seed = seed;
    o.window = window;
    return o;
}

/// The running screen as `T` after the first frame (a scene started at
/// launch becomes the running one in that frame).
template <class T> T* firstFrame(testsupport::GameHarness& h)
{
    if (!h.screen<T>()) h.step();
    return h.screen<T>();
}

/// The picture a sprite shows, by the name it was asked for.
inline std::string pictureOf(const eng::Sprite* s)
{
    return s && s->getTexture() ? s->getTexture()->key() : "";
}

/// Virtual times of the trace events of kind `ev` whose `key` field is `value`.
inline std::vector<double> timesOf(const testsupport::GameHarness& h, const std::string& ev, const std::string& key,
                                   const std::string& value)
{
    std::vector<double> out;
    for (const auto& e : h.events(ev))
        if (e.str(key) == value) out.push_back(e.t);
    return out;
}

/// "Class@fade" for every scene switch, in order.
inline std::vector<std::string> sceneSwitches(const testsupport::GameHarness& h)
{
    std::vector<std::string> out;
    for (const auto& e : h.events("scene"))
        out.push_back(e.str("class") + "@" + eng::format("%.1f", e.number("fade")));
    return out;
}

/// Host bridge calls by Java method name, in order.
inline std::vector<std::string> hostCalls(const testsupport::GameHarness& h)
{
    std::vector<std::string> out;
    for (const auto& e : h.events("host"))
        out.push_back(e.str("method"));
    return out;
}

/// The id of the first effect played from `file`, or -1.
inline int64_t effectId(const testsupport::GameHarness& h, const std::string& file)
{
    for (const auto& e : h.events("effect"))
        if (e.str("file") == file) return e.integer("id");
    return -1;
}

/// Whether a stop request was sent for effect `id`, and when (first one).
inline double stopTime(const testsupport::GameHarness& h, int64_t id)
{
    for (const auto& e : h.events("effect_stop"))
        if (e.integer("id") == id) return e.t;
    return -1;
}

/// A node's position in design space (the layer sits at the origin).
inline eng::Vec2 worldPosition(const eng::Node* n)
{
    return n->getParent() ? n->getParent()->convertToWorldSpace(n->getPosition()) : n->getPosition();
}

/// The centre of a node's box, in design space (where a finger would tap it).
inline eng::Vec2 tapPoint(const eng::Node* n)
{
    eng::Rect box = n->getBoundingBox();
    eng::Vec2 mid{box.getMidX(), box.getMidY()};
    return n->getParent() ? n->getParent()->convertToWorldSpace(mid) : mid;
}

} // namespace kittest
