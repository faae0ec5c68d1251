#pragma once
#include "kit/tools/ToolMechanic.h"
#include "kit/tools/ToolTable.h"
#include "kit/tools/ToolTray.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <vector>

namespace eng {
class Node;
class ParticleSystem;
class Sprite;
} // namespace eng

namespace kit {

class ToolStage;

/// The tray of tools and the tasks the child does with them, one after the
/// other: take the offered tool from its desk, drag its picture (and its
/// invisible hit dot) over the character, and the task's rule cleans, picks
/// or sprays; when the task is done the praise sounds and the next tool is
/// offered with a hint. A level describes its tray and its tasks in a Member
/// table and forwards its three touch hooks here.
///
/// The mechanic keeps its own state (Tool_Drag: the tool in the finger, its
/// task number, or 0; Task_Step: the task now offered, one past the last when
/// all are done; Piece_Held, Spray_Count, Spray_Anim_On) and reaches the level
/// only through its kit::ToolStage. It lives as long as the level layer that
/// owns it; its nodes belong to that layer.
class ToolTasks final : public ToolTable, public ToolMechanic {
public:
    /// What the level adds to the shared rules.
    struct Hooks {
        std::function<void(int task)> pauseStep; ///< hand-over of tasks marked PauseStep
        std::function<void(int task)> rule;      ///< a Custom task's rule, on each move
        std::function<void(int task)> release;   ///< a Custom task's part when the finger lifts
    };

    /// `stage` and `member` must outlive the mechanic (the level is the
    /// stage and keeps its table as a constant).
    ToolTasks(kit::ToolStage& stage, const Member& member);

    /// The starting state: no tool, task 1, nothing held or sprayed.
    void reset() override;
    void setHooks(Hooks hooks) { m_hooks = std::move(hooks); }
    /// The hidden target (and the visible stain that fades with it) of a
    /// rub-one or spray task.
    void bindTarget(int task, eng::Sprite* hidden, eng::Sprite* visible = nullptr);
    /// The character whose position a finished spray sparkles at.
    void setHolder(eng::Node* holder) { m_holder = holder; }

    /// The tray's nodes (ToolTray::build) on the stage.
    void build();
    /// The hint hand from desk `task` to where the finger must go for the
    /// task's next step: the working point on the target, less the tool's
    /// dot offset where the dot is what counts; for the tweezers on to the
    /// plate, for rubbing and spraying with a scrub there.
    void showHint(int task) override;
    /// The design points of that hint, desk first.
    std::vector<eng::Vec2> hintPath(int task) const;
    void touchMoved() override;
    void touchEnded() override;
    /// A tool in the finger, or the finger on a desk that shows.
    bool tookTouch() const override;

    /// Counts the done parts of `task` on top of `counted` and completes it at
    /// the fifth. Only the task now offered is counted.
    void check(int task, int counted);
    /// The completion routine of `task` (only the task now offered).
    void complete(int task);
    /// Spray animation: the spraying picture, a puff, the plain picture again.
    void sprayStart();
    void sprayStop();
    /// Automatic sequences: the level's listeners off, and on again.
    void pauseInput();
    void resumeInput();
    /// An automatic sequence of the level: input off, `node` moves to design
    /// point `to` over `seconds`, then `then` runs under the schedule key `key`
    /// (and turns input on again when it is done).
    void holdWhileMoving(eng::Node* node, eng::Vec2 to, float seconds, const char* key,
                         std::function<void(float)> then);
    /// The same with tool n: input off, the tool on `anchor` at `at` (stage
    /// units) tilts to `degrees` over `seconds`, then `then` runs under `key`.
    void holdWhileTilting(int n, eng::Vec2 anchor, eng::Vec2 at, float degrees, float seconds, const char* key,
                          std::function<void(float)> then);
    /// Tool n after such a sequence: its actions stopped, plain, upright on
    /// its own anchor, and back on its desk.
    void settleTool(int n);
    /// Tool n back: its desk shown, its picture and hit dot parked.
    void returnTool(int n);

    /// Whether `at` (stage units) is on a desk that shows.
    bool onTray(eng::Vec2 at) const;
    /// Tools on the tray (rows past kMaxTools are not used).
    int taskCount() const { return std::min(int(m_member.tasks.size()), kMaxTools); }
    const Task& task(int n) const { return m_member.tasks.at(size_t(n - 1)); }
    eng::Sprite* desk(int n) const { return m_tray.desk(n); }
    eng::Sprite* toolUp(int n) const { return m_tray.toolUp(n); }
    eng::Sprite* hitDot(int n) const { return m_tray.hitDot(n); }
    eng::Sprite* piece(int i) const { return m_tray.piece(i); }
    eng::Sprite* stain(int i) const { return m_tray.stain(i); }
    eng::Sprite* platePiece(int i) const { return m_tray.platePiece(i); }
    eng::Sprite* tray() const { return m_tray.tray(); }
    eng::Sprite* plate() const { return m_tray.plate(); }
    eng::Sprite* plateDot() const { return m_tray.plateDot(); }
    eng::ParticleSystem* lastSprayParticle() const { return Spray_Particle; }
    /// The level's own sequence: nothing in the finger, task `task` offered.
    void offer(int task)
    {
        Tool_Drag = 0;
        Task_Step = task;
    }
    /// The level's own sequence put the tool back: nothing in the finger (and
    /// the hint comes back if the task waits long for its next take).
    void releaseTool();
    int32_t pieceHeld() const { return Piece_Held; }
    int32_t sprayCount() const { return Spray_Count; }
    int32_t sprayAnimOn() const { return Spray_Anim_On; }
    /// Design y of desk n on the right-edge tray.
    static float deskY(int n) { return kRightEdgeTray.desks.at(size_t(n - 1)).y; }

private:
    /// What a task kind does on a move, when the finger lifts and when the
    /// task is complete (null: nothing).
    struct KindRules {
        void (ToolTasks::*move)(int);
        void (ToolTasks::*release)(int);
        void (ToolTasks::*finish)(int);
    };
    static const KindRules& rules(Kind kind);

    const Member& m_member;
    Hooks m_hooks;
    ToolTray m_tray;
    eng::Node* m_holder = nullptr;
    struct Target {
        eng::Sprite* hidden = nullptr;
        eng::Sprite* visible = nullptr;
    };
    std::array<Target, kMaxTools> m_targets{};

    /// Whether the tool in the finger has done anything since it was taken.
    bool m_progress = false;
    /// Frames the sprayer has been held still over its place.
    int m_stillFrames = 0;

    int32_t Piece_Held = 0;
    int32_t Spray_Count = 0;
    int32_t Spray_Anim_On = 0;
    eng::ParticleSystem* Spray_Particle = nullptr;

    /// Whether `n` is a task of the tray and the one now offered.
    bool isOffered(int n) const { return n == Task_Step && n >= 1 && n <= taskCount(); }
    int offered() const override { return isOffered(Task_Step) ? Task_Step : 0; }
    /// The offered desk under the finger, ready; any other desk answers.
    bool takes(int n, eng::Vec2 at) const override;
    void took(int n) override;
    int answeringCount() const override { return taskCount(); }
    eng::Sprite* answering(int k) const override { return desk(k); }
    /// The task now offered whose tool is in the finger, or 0.
    int dragged() const;
    eng::Rect testBox(int n) const;
    /// The tool's plain picture back on its tool-up node.
    void plainTool(int n);

    void pickAndDrop(int n);
    void rubOne(int n);
    void rubFive(int n);
    void spray(int n);
    void customMove(int n);
    void customRelease(int n);
    void stopSpraying(int n);
    void returnHeldPiece(int n);
    void hidePlate(int n);
    void sprayHeld();
    /// A design point of a node on the stage.
    eng::Vec2 design(const eng::Node* node) const;
};

} // namespace kit
