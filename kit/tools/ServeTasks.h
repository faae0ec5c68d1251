#pragma once
#include "engine/base/Types.h"
#include "kit/IdleMotion.h"
#include "kit/tools/ToolMechanic.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <vector>

namespace eng {
class Sprite;
} // namespace eng

namespace kit {

class ToolStage;

/// Serving by drag: one task at a time, the child takes an item from the
/// table and drags it (or the food it carries) to a character's mouth. When
/// the moving node's own box meets the mouth's target dot and the dot's tag
/// says the mouth is ready for it, the character eats or drinks for a while
/// with moving lips and a looping sound, input off; then praise, sparkles, and
/// the next task is offered with a hint. Released short or brought to the
/// other mouth, the item goes back with a wobble and a soft "not yet", and
/// the hint shows again after a while.
///
/// Each target dot's tag counts what its mouth has had: a task tests it for
/// one value and sets the next. The mechanic keeps its own Tool_Drag (the
/// Task_Step of the item in the finger, or 0) and Task_Step: nothing is
/// offered until start(), then task n of the table is offered while
/// Task_Step is firstStep + n − 1, and it is one past the last task's once
/// all are served. It reaches the level only through its ToolStage and lives
/// as long as the level layer.
class ServeTasks final : public ToolMechanic {
public:
    static constexpr int kMaxTasks = 4;
    static constexpr int kMaxTargets = 2;
    static constexpr int kMaxEaters = 2;

    enum class Kind {
        Eat,   ///< a carried copy moves; it shrinks away into the mouth
        Drink, ///< the item itself moves; it is held at the mouth, then put back
    };

    /// One row of a level's serving table.
    struct Task {
        Kind kind;
        eng::Vec2 home;         ///< design point of the item (the hint starts here)
        int target;             ///< target dot 1..kMaxTargets
        int tagBefore;          ///< the dot's tag that lets this task finish
        int tagAfter;           ///< the dot's tag once it has
        const char* loopSound;  ///< on the voice slot while the character eats or drinks
        int eater;              ///< whose lips move, 1..kMaxEaters
        const char* resumeName; ///< the level's resume member, also its schedule key
    };

    struct Member {
        int32_t firstStep;                            ///< Task_Step of task 1
        float eatSeconds;                             ///< input off while the character eats or drinks
        eng::Vec2 eatAnchor;                          ///< a carried food, at the mouth
        eng::Vec2 drinkAnchor;                        ///< a drink, at the mouth
        eng::Vec2 itemAnchor;                         ///< every item on the table
        std::array<eng::Vec2, kMaxTargets> targetsAt; ///< design points of the target dots (the mouths)
        std::vector<Task> tasks;                      ///< at most kMaxTasks
    };

    /// The nodes of one task, made by the level.
    struct Nodes {
        eng::Sprite* item;    ///< touched to take the task (tag kItemReady)
        eng::Sprite* moving;  ///< follows the finger: the item, or the food it carries
        eng::Sprite* onPlate; ///< hidden while its copy moves (eat tasks); may be null
    };

    struct Hooks {
        std::function<void()> finished; ///< after the last task's resume
    };

    static constexpr int kItemReady = 1, kItemServed = 2;

    /// `member` must outlive the mechanic (levels keep it as a constant).
    ServeTasks(ToolStage& stage, const Member& member);

    /// Nothing offered, nothing in the finger.
    void reset() override;
    /// Task 1 offered (Task_Step firstStep).
    void start();

    void setHooks(Hooks hooks) { m_hooks = std::move(hooks); }
    void bindTask(int n, Nodes nodes);
    void bindTarget(int i, eng::Sprite* dot);
    void bindEater(int i, eng::Sprite* lips, const LipSeries* series);

    /// The hint hand from task n's item to its mouth.
    void showHint(int n) override;

    void touchMoved() override;
    void touchEnded() override;
    /// An item in the finger.
    bool tookTouch() const override { return Tool_Drag != 0; }

    /// The character starts eating or drinking (task n, only while offered).
    void pause(int n);
    /// The end of the eating or drinking phase of task n.
    void resume(int n);

    int taskCount() const { return std::min(int(m_member.tasks.size()), kMaxTasks); }
    const Task& task(int n) const { return m_member.tasks.at(size_t(n - 1)); }
    const Nodes& nodes(int n) const { return m_nodes.at(size_t(n - 1)); }
    eng::Sprite* target(int i) const { return m_targets.at(size_t(i - 1)); }
    /// The task number offered now, or 0.
    int offered() const override;
    /// Whether start() has run since reset().
    bool started() const { return Task_Step != 0; }

private:
    struct Eater {
        eng::Sprite* lips = nullptr;
        const LipSeries* series = nullptr;
    };

    const Member& m_member;
    Hooks m_hooks;
    std::array<Nodes, kMaxTasks> m_nodes{};
    std::array<eng::Sprite*, kMaxTargets> m_targets{};
    std::array<Eater, kMaxEaters> m_eaters{};
    /// Whether the plate's food showed when it was taken, so a short release
    /// puts back what was there.
    bool m_onPlateShown = false;

    /// The offered item, ready, under the finger.
    bool takes(int n, eng::Vec2 at) const override;
    void took(int n) override;
    /// The task offered whose item is in the finger, or 0.
    int dragged() const;
    void putBack(int n);
    /// Item n goes back (dropped short, or at the wrong mouth): it wobbles,
    /// a soft "not yet", and the hint comes back if nothing follows.
    void release(int n);
};

} // namespace kit
