#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace eng {

class ActionManager;
class Node;

/// Timed callbacks. Each timer keeps its own elapsed time in double seconds,
/// so a timer of interval T fires at k·T (within a frame) over any run length.
/// Timers of nodes that are not part of the running scene wait.
class Scheduler {
public:
    using Callback = std::function<void(float)>;

    explicit Scheduler(ActionManager& actions) : m_actions(actions) {}
    ~Scheduler();

    /// `once`: fires after `interval` and is gone; otherwise fires every
    /// `interval` (0 = every frame). A timer with the same key and target is
    /// replaced. `target` may be null (an engine-level timer).
    void schedule(Callback fn, Node* target, float interval, bool once, const std::string& key);
    void unschedule(const std::string& key, const Node* target);
    void unscheduleAllForTarget(const Node* target);
    void unscheduleAll();
    bool isScheduled(const std::string& key, const Node* target) const;
    size_t timerCount() const;

    /// Runs due timers, then steps actions.
    void update(float dt);
    /// Multiplies time (1 = real time).
    void setTimeScale(float s) { m_timeScale = s; }

    /// The scene being left (null: none). From the moment a switch is asked
    /// for until that scene is released, its timers do not fire and the
    /// callback steps of its action sequences do not run, so nothing it had
    /// planned (a voice line, a level's ending) happens on the next screen.
    /// Its purely visual actions go on to the end of the fade.
    void setLeavingScene(const Node* scene) { m_leaving = scene; }
    /// True for a node of the scene being left.
    bool isLeaving(const Node* node) const;

private:
    struct Timer {
        Callback fn;
        Node* target;
        std::string key;
        double interval;
        double elapsed = 0;
        bool once;
        bool dead = false;
    };
    ActionManager& m_actions;
    std::vector<std::unique_ptr<Timer>> m_timers;
    bool m_updating = false;
    float m_timeScale = 1;
    const Node* m_leaving = nullptr;
    void compact();
};

} // namespace eng
