/*
 * Fires due timers and then steps actions, both on scaled time. Cancelling a timer only marks it
 * dead; compact() frees it, and does nothing while update() is firing, so callbacks may schedule
 * and unschedule at will.
 */
#include "engine/director/Scheduler.h"

#include "engine/actions/ActionManager.h"
#include "engine/scene/Node.h"

#include <algorithm>

namespace eng {

namespace {
// Slack in seconds, so that rounding in summed frame times does not push a firing to the next
// frame, as when 60 steps of 1/60 add up to just under 1.
constexpr double kTimeEpsilon = 1e-6;
// A long stall (a debugger, a slow frame) catches up at most this many firings.
constexpr int kMaxCatchUp = 8;
} // namespace

Scheduler::~Scheduler()
{
    unscheduleAll();
}

void Scheduler::schedule(Callback fn, Node* target, float interval, bool once, const std::string& key)
{
    // The replacement starts from zero elapsed time; nothing carries over from the old timer.
    for (auto& t : m_timers)
        if (!t->dead && t->target == target && t->key == key) t->dead = true;
    auto timer = std::make_unique<Timer>();
    timer->fn = std::move(fn);
    timer->target = target;
    timer->key = key;
    timer->interval = std::max(0.0, double(interval));
    timer->once = once;
    m_timers.push_back(std::move(timer));
    compact();
}

void Scheduler::unschedule(const std::string& key, const Node* target)
{
    for (auto& t : m_timers)
        if (t->target == target && t->key == key) t->dead = true;
    compact();
}

void Scheduler::unscheduleAllForTarget(const Node* target)
{
    for (auto& t : m_timers)
        if (t->target == target) t->dead = true;
    compact();
}

void Scheduler::unscheduleAll()
{
    for (auto& t : m_timers)
        t->dead = true;
    compact();
}

bool Scheduler::isScheduled(const std::string& key, const Node* target) const
{
    return std::any_of(m_timers.begin(), m_timers.end(),
                       [&](const auto& t) { return !t->dead && t->target == target && t->key == key; });
}

size_t Scheduler::timerCount() const
{
    return size_t(std::count_if(m_timers.begin(), m_timers.end(), [](const auto& t) { return !t->dead; }));
}

bool Scheduler::isLeaving(const Node* node) const
{
    if (!m_leaving) return false;
    // Walks up the parents, so every descendant of the leaving scene counts, as does the scene
    // itself.
    for (; node; node = node->getParent())
        if (node == m_leaving) return true;
    return false;
}

void Scheduler::compact()
{
    if (m_updating) return;
    std::vector<std::unique_ptr<Timer>> doomed;
    auto it = std::remove_if(m_timers.begin(), m_timers.end(), [&](auto& t) {
        if (!t->dead) return false;
        doomed.push_back(std::move(t));
        return true;
    });
    m_timers.erase(it, m_timers.end());
    doomed.clear(); // callbacks may own captured objects; free them last
}

void Scheduler::update(float rawDt)
{
    const double dt = double(rawDt) * m_timeScale;
    m_updating = true;
    // Timers added while firing start counting next frame.
    const size_t count = m_timers.size();
    for (size_t i = 0; i < count; ++i) {
        // Timers are allocated one by one, so this pointer stays valid when a callback schedules
        // another and the vector reallocates.
        Timer* t = m_timers[i].get();
        if (t->dead) continue;
        // A waiting timer gathers no time and continues from its old elapsed value.
        if (t->target && !t->target->isRunning()) continue;
        if (t->target && isLeaving(t->target)) continue;
        t->elapsed += dt;
        int fired = 0;
        // With interval 0.5 and a step of 1.2 this fires twice and keeps 0.2. The cap applies per
        // update: interval 0.1 and a step of 2 fires 8 times and leaves about 1.2 for later
        // frames.
        while (!t->dead && t->elapsed + kTimeEpsilon >= t->interval && fired < kMaxCatchUp &&
               !(t->target && isLeaving(t->target))) {
            ++fired;
            if (t->interval > 0) {
                t->elapsed -= t->interval;
            } else {
                t->elapsed = 0;
            }
            // Marked before the call, so isScheduled() is already false inside the callback and
            // the loop ends after one firing.
            if (t->once) t->dead = true;
            RefPtr<Node> keep(t->target);
            Callback fn = t->fn; // the callback may unschedule (and free) itself
            fn(float(t->interval));
            if (t->interval <= 0) break;
        }
    }
    m_updating = false;
    compact();
    // Runs after the timers are compacted and m_updating is cleared, so a timer cancelled by an
    // action is freed at once.
    m_actions.update(float(dt));
}

} // namespace eng
