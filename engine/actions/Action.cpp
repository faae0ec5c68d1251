/*
 * Turns frame time into changes on a node. An interval's step converts elapsed seconds into
 * progress from 0 to 1 and passes it to update, which leaf actions use to write a property, swap a
 * picture or run a callback. Sequence, Repeat and the easings own inner actions and pass them
 * rescaled progress through update, while RepeatForever steps its body with real time.
 * startWithTarget has to come before either, because it binds m_target and resets the counters.
 * stop clears m_target, so the composites check it again after running inner code that may have
 * stopped them.
 */
#include "engine/actions/Action.h"

#include "engine/scene/Node.h"
#include "engine/scene/NodeContext.h"
#include "engine/scene/Sprite.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {
// Time comparisons tolerate the rounding of summed 1/60 s frames.
constexpr double kTimeEpsilon = 1e-6;

// The new action belongs to the autorelease pool, so whoever wants it beyond that must retain it,
// as the RefPtr members of the composites do.
template <class T, class... Args> T* make(Args&&... args)
{
    T* a = new T(std::forward<Args>(args)...);
    a->autorelease();
    return a;
}
} // namespace

// --- ActionInterval ------------------------------------------------------------

void ActionInterval::startWithTarget(Node* target)
{
    FiniteTimeAction::startWithTarget(target);
    m_elapsed = 0;
    m_firstTick = true;
}

bool ActionInterval::isDone() const
{
    // A zero-length action is done even before its first step, since 0 plus the tolerance is
    // already past its duration.
    return m_elapsed + kTimeEpsilon >= m_duration;
}

void ActionInterval::step(float dt)
{
    // The starting frame normally counts as time 0, whatever dt is. m_countFirstFrame makes it
    // count in full instead; it is used up here, so a later restart of the same action begins at 0
    // again.
    if (m_firstTick) {
        m_firstTick = false;
        m_elapsed = m_countFirstFrame ? dt : 0;
        m_countFirstFrame = false;
    } else {
        m_elapsed += dt;
    }
    // Progress stays exactly 1 for a zero duration, which avoids dividing by zero, and within the
    // tolerance of the end, so the last update lands on the end value and not just short of it.
    float t = 1.0f;
    if (m_duration > 0 && m_elapsed + kTimeEpsilon < m_duration)
        t = float(std::clamp(m_elapsed / m_duration, 0.0, 1.0));
    update(t);
}

// --- the properties that "to" and "by" actions move --------------------------------

Vec2 PositionProperty::read(const Node& n)
{
    return n.getPosition();
}
void PositionProperty::write(Node& n, Vec2 v)
{
    n.setPosition(v.x, v.y);
}

Vec2 ScaleProperty::read(const Node& n)
{
    return {n.getScaleX(), n.getScaleY()};
}
void ScaleProperty::write(Node& n, Vec2 v)
{
    n.setScale(v.x, v.y);
}

float RotationProperty::read(const Node& n)
{
    return n.getRotation();
}
void RotationProperty::write(Node& n, float v)
{
    n.setRotation(v);
}

Vec2 SkewProperty::read(const Node& n)
{
    return {n.getSkewX(), n.getSkewY()};
}
void SkewProperty::write(Node& n, Vec2 v)
{
    n.setSkewX(v.x);
    n.setSkewY(v.y);
}

float OpacityProperty::read(const Node& n)
{
    return float(n.getOpacity());
}
void OpacityProperty::write(Node& n, float v)
{
    // Rounds to nearest, so 254.6 becomes 255. The value must already lie in 0..255 or the cast
    // would wrap; ToWithin ensures this by clamping eased progress.
    n.setOpacity(uint8_t(std::lround(v)));
}

// Reduces start in place, because the turn is later added to that same value. From 350 to 10 the
// raw turn is -340, corrected to +20, so the node ends at 370, which looks the same as 10. A
// single correction is enough for differences up to 540 either way.
float tween::ShorterTurn::held(float& start, float to)
{
    start = std::fmod(start, 360.0f);
    float turn = to - start;
    if (turn > 180) turn -= 360;
    if (turn < -180) turn += 360;
    return turn;
}

// --- delays --------------------------------------------------------------------------

DelayTime* DelayTime::create(float d)
{
    auto* a = make<DelayTime>();
    a->initWithDuration(d);
    return a;
}

// --- Sequence ----------------------------------------------------------------------

Sequence* Sequence::createWithTwoActions(FiniteTimeAction* one, FiniteTimeAction* two)
{
    auto* s = make<Sequence>();
    s->m_actions[0] = one;
    s->m_actions[1] = two;
    float d1 = one->getDuration(), d2 = two->getDuration();
    s->initWithDuration(d1 + d2);
    // The first action's share of the total progress: 1 s followed by 3 s gives 0.25. When both
    // lengths are zero the split is 0, so update goes straight to the second action after running
    // the first whole.
    s->m_split = (d1 + d2) > 0 ? d1 / (d1 + d2) : 0.0f;
    return s;
}

// Folds the list into nested pairs, so a, b, c becomes ((a, b), c). Nulls are dropped, and zero
// delays fill up a list with fewer than two actions because a pair needs both halves.
Sequence* Sequence::create(std::vector<FiniteTimeAction*> actions)
{
    actions.erase(std::remove(actions.begin(), actions.end(), nullptr), actions.end());
    if (actions.empty()) actions.push_back(DelayTime::create(0));
    if (actions.size() == 1) actions.push_back(DelayTime::create(0));
    FiniteTimeAction* acc = actions[0];
    for (size_t i = 1; i + 1 < actions.size(); ++i)
        acc = createWithTwoActions(acc, actions[i]);
    return createWithTwoActions(acc, actions.back());
}

void Sequence::startWithTarget(Node* t)
{
    ActionInterval::startWithTarget(t);
    m_last = -1;
}

void Sequence::stop()
{
    // Only the half in progress needs stopping; -1 means neither has started, and the first half
    // was already stopped when the second took over.
    if (m_last != -1 && m_actions[m_last]) m_actions[m_last]->stop();
    ActionInterval::stop();
}

void Sequence::update(float t)
{
    // Kept in a local because a callback in the first action may stop this sequence and clear
    // m_target.
    Node* target = m_target;
    int found;
    float local;
    if (t < m_split) {
        found = 0;
        local = m_split != 0 ? t / m_split : 1.0f;
    } else {
        found = 1;
        // With a split of 0.25, progress 0.5 puts the second action at 0.25 / 0.75, a third of its
        // way. A split of 1 means the second has no length, so it is simply complete.
        local = m_split == 1 ? 1.0f : (t - m_split) / (1 - m_split);
    }

    if (found == 1) {
        if (m_last == -1) {
            // The first action was jumped over within one frame: run it whole.
            m_actions[0]->startWithTarget(target);
            m_actions[0]->update(1.0f);
            m_actions[0]->stop();
        } else if (m_last == 0) {
            // The first action is brought to its exact end before the second starts, since the
            // second may read its start value from the node then.
            m_actions[0]->update(1.0f);
            m_actions[0]->stop();
        }
    } else if (m_last == 1) {
        // Going back (inside a Repeat): rewind the second action.
        m_actions[1]->update(0);
        m_actions[1]->stop();
    }

    // An action that removed or replaced the target's actions leaves no target.
    if (!m_target) return;
    // The halves get update and never step, so a plain interval's elapsed time stays 0 here. This
    // skip therefore concerns instants, zero-length intervals and completed repeats.
    if (found == m_last && m_actions[found]->isDone()) return;
    if (found != m_last) m_actions[found]->startWithTarget(target);
    m_actions[found]->update(local);
    m_last = found;
}

// --- Repeat ---------------------------------------------------------------------------

Repeat* Repeat::create(FiniteTimeAction* action, unsigned times)
{
    auto* r = make<Repeat>();
    r->m_inner = action;
    r->m_times = std::max(1u, times);
    r->initWithDuration(action->getDuration() * float(r->m_times));
    r->m_instant = dynamic_cast<ActionInstant*>(action) != nullptr;
    return r;
}

void Repeat::startWithTarget(Node* t)
{
    ActionInterval::startWithTarget(t);
    m_total = 0;
    // The overall progress at which the current pass ends; four equal passes give 0.25.
    m_next = m_duration > 0 ? m_inner->getDuration() / m_duration : 1.0f;
    m_inner->startWithTarget(t);
}

void Repeat::stop()
{
    if (m_inner) m_inner->stop();
    ActionInterval::stop();
}

void Repeat::update(float t)
{
    if (m_total >= m_times) return;
    const float part = m_duration > 0 ? m_inner->getDuration() / m_duration : 1.0f;
    if (t >= m_next) {
        // A long frame may finish several passes. With four passes and t = 0.6, two complete here,
        // m_next becomes 0.75, and the third pass is then set to (0.6 - 0.5) / 0.25 = 0.4.
        while (t >= m_next && m_total < m_times) {
            m_inner->update(1.0f);
            ++m_total;
            m_inner->stop();
            // Restarting makes the action read its start value afresh, so a "by" action adds up
            // from pass to pass.
            if (m_total < m_times) m_inner->startWithTarget(m_target);
            m_next = part * float(m_total + 1);
        }
        // Rounding can leave the last pass just short of 1.
        if (t >= 1.0f && m_total < m_times) {
            m_inner->update(1.0f);
            ++m_total;
            m_inner->stop();
        }
        // An instant runs on whatever progress it is given, so a partial update would fire it once
        // too often.
        if (m_total < m_times && !m_instant) m_inner->update((t - part * float(m_total)) / part);
    } else {
        m_inner->update(std::fmod(t * float(m_times), 1.0f));
    }
}

// --- RepeatForever ----------------------------------------------------------------------

RepeatForever* RepeatForever::create(ActionInterval* action)
{
    auto* r = make<RepeatForever>();
    r->m_inner = action;
    return r;
}

void RepeatForever::startWithTarget(Node* t)
{
    Action::startWithTarget(t);
    m_inner->startWithTarget(t);
}

void RepeatForever::stop()
{
    if (m_inner) m_inner->stop();
    Action::stop();
}

void RepeatForever::step(float dt)
{
    if (!m_target) return;
    m_inner->step(dt);
    // A zero-length body finishes every frame; run it once per frame only.
    if (m_inner->isDone() && m_target) {
        // Must be read before the restart, which sets elapsed to 0. A 1 s body that reached 1.02 s
        // passes 0.02 s on to its next round, so loops do not drift.
        double over = m_inner->elapsed() - m_inner->getDuration();
        m_inner->startWithTarget(m_target);
        if (m_inner->getDuration() > 0) {
            m_inner->step(0); // first tick: time 0
            if (over > 0) m_inner->step(float(over));
        }
    }
}

// --- easing ----------------------------------------------------------------------------

void ActionEase::initWithAction(ActionInterval* inner)
{
    m_inner = inner;
    // The wrapper takes over the inner duration and does the timing; the inner action only
    // receives eased progress.
    initWithDuration(inner->getDuration());
}
void ActionEase::startWithTarget(Node* t)
{
    ActionInterval::startWithTarget(t);
    m_inner->startWithTarget(t);
}
void ActionEase::stop()
{
    if (m_inner) m_inner->stop();
    ActionInterval::stop();
}
void ActionEase::update(float t)
{
    m_inner->update(ease(t));
}

float easeBackInOut(float t)
{
    const float overshoot = 1.70158f * 1.525f;
    t *= 2;
    if (t < 1) return (t * t * ((overshoot + 1) * t - overshoot)) / 2;
    t -= 2;
    return (t * t * ((overshoot + 1) * t + overshoot)) / 2 + 1;
}

EaseBackInOut* EaseBackInOut::create(ActionInterval* inner)
{
    auto* e = make<EaseBackInOut>();
    e->initWithAction(inner);
    return e;
}
float EaseBackInOut::ease(float t) const
{
    return easeBackInOut(t);
}

EaseSineInOut* EaseSineInOut::create(ActionInterval* inner)
{
    auto* e = make<EaseSineInOut>();
    e->initWithAction(inner);
    return e;
}
float EaseSineInOut::ease(float t) const
{
    return -0.5f * (std::cos(kPi * t) - 1);
}

// --- Animate ----------------------------------------------------------------------------

Animate* Animate::create(std::vector<std::string> frames, float delay, unsigned loops)
{
    auto* a = make<Animate>();
    a->m_frames = std::move(frames);
    a->m_loops = std::max(1u, loops);
    // Four pictures at 0.1 s each, looped twice, run for 0.8 s.
    a->initWithDuration(delay * float(a->m_frames.size()) * float(a->m_loops));
    return a;
}

void Animate::startWithTarget(Node* t)
{
    ActionInterval::startWithTarget(t);
    // No picture index equals -1, so the first update sets a texture even for picture 0.
    m_shown = -1;
}

void Animate::update(float t)
{
    auto* sprite = dynamic_cast<Sprite*>(m_target);
    if (!sprite || m_frames.empty()) return;
    const size_t n = m_frames.size();
    size_t total = n * m_loops;
    // The small addition keeps progress that rounds just under a picture's boundary from showing
    // the previous one. With 4 pictures and 2 loops, t = 0.5 gives index 4, which is picture 0
    // again; t = 1 gives 8, held to 7, the last picture.
    size_t idx = std::min(total - 1, size_t(std::max(0.0f, t) * float(total) + 1e-4f));
    int frame = int(idx % n);
    if (frame != m_shown) {
        m_shown = frame;
        sprite->setTexture(m_frames[size_t(frame)]);
    }
}

// --- instants -----------------------------------------------------------------------------

CallFunc* CallFunc::create(std::function<void()> fn)
{
    auto* a = make<CallFunc>();
    a->m_fn = std::move(fn);
    return a;
}
void CallFunc::execute()
{
    // A scene being left runs none of its callbacks (its visuals may finish).
    NodeContext* context = NodeContext::current();
    // The instant was marked done before execute, so a skipped callback is not tried again and a
    // surrounding sequence carries on.
    if (context && m_target && context->isLeaving(m_target)) return;
    if (m_fn) {
        RefPtr<CallFunc> keep(this); // the callback may stop this very action
        auto fn = m_fn;
        fn();
    }
}

RemoveSelf* RemoveSelf::create()
{
    return make<RemoveSelf>();
}
void RemoveSelf::execute()
{
    if (m_target) m_target->removeFromParentAndCleanup(true);
}

Show* Show::create()
{
    return make<Show>();
}
void Show::execute()
{
    if (m_target) m_target->setVisible(true);
}

Hide* Hide::create()
{
    return make<Hide>();
}
void Hide::execute()
{
    if (m_target) m_target->setVisible(false);
}

Place* Place::create(Vec2 p)
{
    auto* a = make<Place>();
    a->m_pos = p;
    return a;
}
void Place::execute()
{
    if (m_target) m_target->setPosition(m_pos);
}

// Both halves are remapped, whether or not they have started, and nested composites pass the map
// further down.
void Sequence::remapPositions(const std::function<Vec2(Vec2)>& map)
{
    for (auto& a : m_actions)
        if (a) a->remapPositions(map);
}

void Repeat::remapPositions(const std::function<Vec2(Vec2)>& map)
{
    if (m_inner) m_inner->remapPositions(map);
}

void RepeatForever::remapPositions(const std::function<Vec2(Vec2)>& map)
{
    if (m_inner) m_inner->remapPositions(map);
}

void ActionEase::remapPositions(const std::function<Vec2(Vec2)>& map)
{
    if (m_inner) m_inner->remapPositions(map);
}

void Place::remapPositions(const std::function<Vec2(Vec2)>& map)
{
    // Overwrites the stored position, so calling this twice applies the map twice.
    m_pos = map(m_pos);
}

} // namespace eng
