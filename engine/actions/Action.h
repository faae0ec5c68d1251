#pragma once
#include "engine/base/Ref.h"
#include "engine/base/Types.h"

#include <functional>
#include <string>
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

// --- interval actions ----------------------------------------------------------

class MoveTo : public ActionInterval {
public:
    static MoveTo* create(float duration, Vec2 to);
    void startWithTarget(Node* t) override;
    void update(float t) override;

    void remapPositions(const std::function<Vec2(Vec2)>& map) override;

protected:
    Vec2 m_start, m_end;
};

class MoveBy : public ActionInterval {
public:
    static MoveBy* create(float duration, Vec2 delta);
    void startWithTarget(Node* t) override;
    void update(float t) override;

    void remapPositions(const std::function<Vec2(Vec2)>& map) override;

protected:
    Vec2 m_start, m_delta;
};

class ScaleTo : public ActionInterval {
public:
    static ScaleTo* create(float duration, float s);
    static ScaleTo* create(float duration, float sx, float sy);
    void startWithTarget(Node* t) override;
    void update(float t) override;

protected:
    float m_startX = 1, m_startY = 1, m_endX = 1, m_endY = 1;
};

class ScaleBy : public ActionInterval {
public:
    static ScaleBy* create(float duration, float s);
    static ScaleBy* create(float duration, float sx, float sy);
    void startWithTarget(Node* t) override;
    void update(float t) override;

protected:
    float m_startX = 1, m_startY = 1, m_byX = 1, m_byY = 1;
};

/// Turns to an angle along the shorter way round.
class RotateTo : public ActionInterval {
public:
    static RotateTo* create(float duration, float degrees);
    void startWithTarget(Node* t) override;
    void update(float t) override;

protected:
    float m_to = 0, m_start = 0, m_diff = 0;
};

class RotateBy : public ActionInterval {
public:
    static RotateBy* create(float duration, float degrees);
    void startWithTarget(Node* t) override;
    void update(float t) override;

protected:
    float m_by = 0, m_start = 0;
};

class SkewTo : public ActionInterval {
public:
    static SkewTo* create(float duration, float skx, float sky);
    void startWithTarget(Node* t) override;
    void update(float t) override;

protected:
    float m_toX = 0, m_toY = 0, m_startX = 0, m_startY = 0;
};

/// Skews by an amount relative to the skew at start.
class SkewBy : public ActionInterval {
public:
    static SkewBy* create(float duration, float dx, float dy);
    void startWithTarget(Node* t) override;
    void update(float t) override;

protected:
    float m_dx = 0, m_dy = 0, m_startX = 0, m_startY = 0;
};

class FadeTo : public ActionInterval {
public:
    static FadeTo* create(float duration, uint8_t opacity);
    void startWithTarget(Node* t) override;
    void update(float t) override;

protected:
    uint8_t m_to = 255, m_from = 255;
};

/// Fades to opacity 255.
class FadeIn : public FadeTo {
public:
    static FadeIn* create(float duration);
};

/// Fades to opacity 0.
class FadeOut : public FadeTo {
public:
    static FadeOut* create(float duration);
};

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
