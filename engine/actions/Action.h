#pragma once
#include "engine/base/Ref.h"
#include "engine/base/Types.h"

#include <functional>
#include <string>
#include <type_traits>
#include <vector>

namespace eng {

class Node;

/// Something that changes a node over time. Actions are made with `create`
/// (autoreleased) and handed to `Node::runAction`, which keeps them until they
/// finish or are stopped. One action object runs on one node at a time.
class Action : public Ref {
public:
    /// Binds to the target and reads start values ("to" actions read them here).
    virtual void startWithTarget(Node* target) { m_target = target; }
    /// Called when the action finishes or is stopped.
    virtual void stop() { m_target = nullptr; }
    virtual bool isDone() const = 0;
    /// Advances by `dt` seconds of scene time.
    virtual void step(float dt) = 0;
    /// Applies progress `t` (0 start .. 1 end; easing may overshoot).
    virtual void update(float t) {}
    /// Started outside the frame that steps it (from input, or on a scene not
    /// yet running): its first frame's time counts in full, as it does for
    /// timers, so the action ends exactly `duration` after it was started.
    virtual void startedBetweenFrames() {}
    /// Moves the positions the action holds (its start and end, in the
    /// target's parent space) through `map`; actions that hold none ignore it.
    virtual void remapPositions(const std::function<Vec2(Vec2)>& /*map*/) {}

    Node* getTarget() const { return m_target; }
    void setTag(int t) { m_tag = t; }
    int getTag() const { return m_tag; }

protected:
    Node* m_target = nullptr;
    int m_tag = -1;
};

/// An action of known length.
class FiniteTimeAction : public Action {
public:
    float getDuration() const { return m_duration; }

protected:
    float m_duration = 0;
};

/// Spread over `duration` seconds. The frame in which it starts counts as
/// time 0, so an action started at t ends exactly at t + duration; a
/// zero-length action ends in the frame it starts.
class ActionInterval : public FiniteTimeAction {
public:
    bool isDone() const override;
    void step(float dt) override;
    void startWithTarget(Node* target) override;
    void startedBetweenFrames() override { m_countFirstFrame = true; }
    double elapsed() const { return m_elapsed; }

protected:
    void initWithDuration(float d) { m_duration = d; }
    double m_elapsed = 0;
    bool m_firstTick = true;
    bool m_countFirstFrame = false;
};

/// Happens at once.
class ActionInstant : public FiniteTimeAction {
public:
    bool isDone() const override { return m_done; }
    void step(float) override { update(1); }
    void startWithTarget(Node* target) override
    {
        FiniteTimeAction::startWithTarget(target);
        m_done = false;
    }
    void update(float) override
    {
        if (!m_done) {
            m_done = true;
            execute();
        }
    }

protected:
    virtual void execute() = 0;
    bool m_done = false;
};

// --- interval actions that move one property ------------------------------------

/// Properties of a node that actions move: how each is read and written.
struct PositionProperty {
    using Value = Vec2;
    static Value read(const Node& n);
    static void write(Node& n, Value v);
};
struct ScaleProperty {
    using Value = Vec2; ///< x and y
    static Value read(const Node& n);
    static void write(Node& n, Value v);
};
struct RotationProperty {
    using Value = float;
    static Value read(const Node& n);
    static void write(Node& n, Value v);
};
struct SkewProperty {
    using Value = Vec2; ///< x and y
    static Value read(const Node& n);
    static void write(Node& n, Value v);
};
/// Opacity as a number; written rounded to 0..255.
struct OpacityProperty {
    using Value = float;
    static Value read(const Node& n);
    static void write(Node& n, Value v);
};

/// Ways from a property's value at start to its value at progress t (which
/// easing may take outside 0..1), given the action's own value. `held` turns
/// that into what `at` needs, once the start value is read.
namespace tween {
inline float lerp(float a, float b, float t)
{
    return a + (b - a) * t;
}
inline Vec2 lerp(Vec2 a, Vec2 b, float t)
{
    return {lerp(a.x, b.x, t), lerp(a.y, b.y, t)};
}

/// To the action's value.
struct To {
    template <class V> static V held(V& /*start*/, V to) { return to; }
    template <class V> static V at(V start, V to, float t) { return lerp(start, to, t); }
    static void remap(Vec2& start, Vec2& to, const std::function<Vec2(Vec2)>& map)
    {
        start = map(start);
        to = map(to);
    }
};
/// To the action's value, progress held within 0..1 (an opacity cannot
/// overshoot).
struct ToWithin {
    template <class V> static V held(V& /*start*/, V to) { return to; }
    template <class V> static V at(V start, V to, float t) { return lerp(start, to, t < 0 ? 0.0f : t > 1 ? 1.0f : t); }
};
/// By the action's value, added.
struct By {
    template <class V> static V held(V& /*start*/, V by) { return by; }
    template <class V> static V at(V start, V by, float t) { return start + by * t; }
    static void remap(Vec2& start, Vec2& by, const std::function<Vec2(Vec2)>& map)
    {
        // The way still to go keeps its share of the distance between the
        // two ends as they land now.
        const Vec2 mapped = map(start);
        by = map(start + by) - mapped;
        start = mapped;
    }
};
/// By the action's factors, multiplied (scales).
struct Times {
    static Vec2 held(Vec2& /*start*/, Vec2 by) { return by; }
    static Vec2 at(Vec2 start, Vec2 by, float t) { return lerp(start, {start.x * by.x, start.y * by.y}, t); }
};
/// To an angle, the shorter way round.
struct ShorterTurn {
    static float held(float& start, float to);
    static float at(float start, float turn, float t) { return start + turn * t; }
};
} // namespace tween

/// An action that moves one property of its target from the value it has
/// when the action starts, the way `Way` says, over the action's duration.
/// The "to" and "by" actions below are this with their property and way.
template <class Self, class Property, class Way> class Tween : public ActionInterval {
public:
    using Value = typename Property::Value;

    void startWithTarget(Node* t) override
    {
        ActionInterval::startWithTarget(t);
        m_start = Property::read(*t);
        m_held = Way::held(m_start, m_value);
    }
    void update(float t) override
    {
        if (m_target) Property::write(*m_target, Way::at(m_start, m_held, t));
    }
    void remapPositions(const std::function<Vec2(Vec2)>& map) override
    {
        if constexpr (std::is_same_v<Property, PositionProperty>) {
            Way::remap(m_start, m_value, map);
            m_held = m_value;
        }
    }

protected:
    /// A new action of type `T` (Self, or one made from it) running for
    /// `duration` seconds with `value`; autoreleased.
    template <class T = Self> static T* make(float duration, Value value)
    {
        T* a = new T();
        a->initWithDuration(duration);
        static_cast<Tween*>(a)->m_value = value;
        a->autorelease();
        return a;
    }
    Value m_value{}; ///< the action's own: where to, or by how much
    Value m_start{}; ///< the property when the action started
    Value m_held{};  ///< what the way goes by from there
};

class MoveTo : public Tween<MoveTo, PositionProperty, tween::To> {
public:
    static MoveTo* create(float duration, Vec2 to) { return make(duration, to); }
};

class MoveBy : public Tween<MoveBy, PositionProperty, tween::By> {
public:
    static MoveBy* create(float duration, Vec2 delta) { return make(duration, delta); }
};

class ScaleTo : public Tween<ScaleTo, ScaleProperty, tween::To> {
public:
    static ScaleTo* create(float duration, float s) { return make(duration, {s, s}); }
    static ScaleTo* create(float duration, float sx, float sy) { return make(duration, {sx, sy}); }
};

class ScaleBy : public Tween<ScaleBy, ScaleProperty, tween::Times> {
public:
    static ScaleBy* create(float duration, float s) { return make(duration, {s, s}); }
    static ScaleBy* create(float duration, float sx, float sy) { return make(duration, {sx, sy}); }
};

/// Turns to an angle along the shorter way round.
class RotateTo : public Tween<RotateTo, RotationProperty, tween::ShorterTurn> {
public:
    static RotateTo* create(float duration, float degrees) { return make(duration, degrees); }
};

class RotateBy : public Tween<RotateBy, RotationProperty, tween::By> {
public:
    static RotateBy* create(float duration, float degrees) { return make(duration, degrees); }
};

class SkewTo : public Tween<SkewTo, SkewProperty, tween::To> {
public:
    static SkewTo* create(float duration, float skx, float sky) { return make(duration, {skx, sky}); }
};

/// Skews by an amount relative to the skew at start.
class SkewBy : public Tween<SkewBy, SkewProperty, tween::By> {
public:
    static SkewBy* create(float duration, float dx, float dy) { return make(duration, {dx, dy}); }
};

class FadeTo : public Tween<FadeTo, OpacityProperty, tween::ToWithin> {
public:
    static FadeTo* create(float duration, uint8_t opacity) { return make(duration, float(opacity)); }
};

/// Fades to opacity 255.
class FadeIn : public FadeTo {
public:
    static FadeIn* create(float duration) { return make<FadeIn>(duration, 255); }
};

/// Fades to opacity 0.
class FadeOut : public FadeTo {
public:
    static FadeOut* create(float duration) { return make<FadeOut>(duration, 0); }
};

// --- other interval actions -------------------------------------------------------

class DelayTime : public ActionInterval {
public:
    static DelayTime* create(float duration);
};

/// Runs actions one after another. Leftover time of one carries into the next.
class Sequence : public ActionInterval {
public:
    static Sequence* create(std::vector<FiniteTimeAction*> actions);
    template <class... A> static Sequence* create(A*... actions)
    {
        return create(std::vector<FiniteTimeAction*>{actions...});
    }
    static Sequence* createWithTwoActions(FiniteTimeAction* a, FiniteTimeAction* b);
    void startWithTarget(Node* t) override;
    void stop() override;
    void update(float t) override;

    void remapPositions(const std::function<Vec2(Vec2)>& map) override;

protected:
    RefPtr<FiniteTimeAction> m_actions[2];
    float m_split = 0;
    int m_last = -1;
};

/// Runs an action n times.
class Repeat : public ActionInterval {
public:
    static Repeat* create(FiniteTimeAction* action, unsigned times);
    void startWithTarget(Node* t) override;
    void stop() override;
    void update(float t) override;
    bool isDone() const override { return m_total >= m_times; }

    void remapPositions(const std::function<Vec2(Vec2)>& map) override;

protected:
    RefPtr<FiniteTimeAction> m_inner;
    unsigned m_times = 1, m_total = 0;
    float m_next = 0;
    bool m_instant = false;
};

/// Runs an interval action again and again, without losing leftover time.
class RepeatForever : public Action {
public:
    static RepeatForever* create(ActionInterval* action);
    void startWithTarget(Node* t) override;
    void stop() override;
    void step(float dt) override;
    bool isDone() const override { return false; }

    void remapPositions(const std::function<Vec2(Vec2)>& map) override;

protected:
    RefPtr<ActionInterval> m_inner;
};

/// Reshapes another action's progress.
class ActionEase : public ActionInterval {
public:
    void startWithTarget(Node* t) override;
    void stop() override;
    void update(float t) override;

    void remapPositions(const std::function<Vec2(Vec2)>& map) override;

protected:
    void initWithAction(ActionInterval* inner);
    virtual float ease(float t) const = 0;
    RefPtr<ActionInterval> m_inner;
};

/// Backs up a little, then overshoots a little (overshoot 1.70158 × 1.525).
class EaseBackInOut : public ActionEase {
public:
    static EaseBackInOut* create(ActionInterval* inner);

protected:
    float ease(float t) const override;
};

class EaseSineInOut : public ActionEase {
public:
    static EaseSineInOut* create(ActionInterval* inner);

protected:
    float ease(float t) const override;
};

/// Shows a series of pictures on a sprite, `delay` seconds each, `loops`
/// times. Stopping it leaves the picture it last showed.
class Animate : public ActionInterval {
public:
    static Animate* create(std::vector<std::string> frames, float delayPerFrame, unsigned loops = 1);
    void startWithTarget(Node* t) override;
    void update(float t) override;
    const std::vector<std::string>& frames() const { return m_frames; }

protected:
    std::vector<std::string> m_frames;
    unsigned m_loops = 1;
    int m_shown = -1;
};

// --- instant actions ---------------------------------------------------------

class CallFunc : public ActionInstant {
public:
    static CallFunc* create(std::function<void()> fn);

protected:
    void execute() override;
    std::function<void()> m_fn;
};

/// Removes the target from its parent (with cleanup). The node lives until the
/// action manager is done with it.
class RemoveSelf : public ActionInstant {
public:
    static RemoveSelf* create();

protected:
    void execute() override;
};

class Show : public ActionInstant {
public:
    static Show* create();

protected:
    void execute() override;
};

class Hide : public ActionInstant {
public:
    static Hide* create();

protected:
    void execute() override;
};

class Place : public ActionInstant {
public:
    static Place* create(Vec2 p);

    void remapPositions(const std::function<Vec2(Vec2)>& map) override;

protected:
    void execute() override;
    Vec2 m_pos;
};

/// Back-in-out easing of a progress value (exposed for tests and effects).
float easeBackInOut(float t);

} // namespace eng
