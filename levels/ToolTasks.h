#pragma once
#include "engine/base/IntFormat.h"
#include "engine/base/Types.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <vector>

class LevelFrame;
namespace eng {
class Node;
class ParticleSystem;
class Sprite;
} // namespace eng

/// The tray of tools at the right edge and the tasks the child does with them,
/// one after the other: take the offered tool from its desk, drag its picture
/// (and its invisible hit dot) over the character, and the task's rule cleans,
/// picks or sprays; when the task is done the praise sounds and the next tool
/// is offered with a hint. A level describes its tray and its tasks in a
/// Member table and forwards its three touch hooks here.
///
/// The mechanic drives the frame's Tool_Drag and Task_Step (bound by
/// reference) and keeps Piece_Held, Spray_Count and Spray_Anim_On itself. It
/// lives as long as the level layer that owns it; its nodes belong to that
/// layer.
class ToolTasks {
public:
    /// Most tools a tray holds.
    static constexpr int kMaxTools = 5;
    /// Parts (pieces, stains, spots) of a counted task.
    static constexpr int kParts = 5;

    enum class Kind {
        PickAndDrop, ///< tweezers take five pieces one at a time onto the plate
        RubOne,      ///< rub one hidden target (and its visible stain) away
        RubFive,     ///< rub five stains away; one stroke can clean several
        Spray,       ///< spray a hidden target for a number of moves
        Custom,      ///< the level's own rule (Hooks::rule / Hooks::release)
    };
    /// Whose box a task's rule tests.
    enum class TestBox { HitDot, ToolPicture };
    /// What follows a task's completion.
    enum class HandOver {
        Hint,      ///< the hint hand runs from the next desk to the next target
        PauseStep, ///< the level's automatic sequence (Hooks::pauseStep)
    };

    /// One row of a level's task table; task n uses tool n.
    struct Task {
        Kind kind;
        eng::Vec2 toolAnchor;
        eng::Vec2 dotOffset; ///< hit dot from the finger, design units
        TestBox testBox = TestBox::HitDot;
        bool smallDot = false; ///< hit dot at 0.4 × the scale factors
        uint8_t rubStep = 5;   ///< opacity a rub takes per move
        eng::Vec2 hintTarget;  ///< the hint for this task runs from its desk to here
        HandOver handOver = HandOver::Hint;
    };

    /// Where a tray lies and where its desks stand, in design units.
    struct Tray {
        const char* picture;
        eng::Vec2 at;
        eng::Vec2 anchor;
        std::array<eng::Vec2, kMaxTools> desks; ///< desk n is desks[n - 1]
    };
    /// The tray down the right edge, its desks from the top 100 apart.
    static constexpr Tray kRightEdgeTray{
        "Tool_Panel.png", {1024, 280}, {1, 0.5f}, {{{975, 480}, {975, 380}, {975, 280}, {975, 180}, {975, 80}}}};

    /// A level's tray: pictures (their %d takes the tool or part number),
    /// where its parts lie, its tasks in order and its layout.
    struct Member {
        eng::IntFormat deskFormat;
        eng::IntFormat toolUpFormat;
        const char* loadedTool;     ///< the tweezers holding a piece
        const char* sprayingTool;   ///< the sprayer while it sprays
        eng::IntFormat pieceFormat; ///< pick-and-drop pieces; null: the level has none
        std::array<eng::Vec2, kParts> piecesAt;
        eng::IntFormat platePieceFormat; ///< a piece shown on the plate (without %d: the same for all five)
        eng::IntFormat stainFormat;      ///< rub-five stains or spots; null: none
        std::array<eng::Vec2, kParts> stainsAt;
        eng::Vec2 sprayPoint;       ///< where the spray leaves the tool, in the tool's own units
        const char* sprayStartName; ///< the level's spray start member, also its schedule key
        const char* sprayStopName;
        std::vector<Task> tasks; ///< at most kMaxTools
        Tray tray = kRightEdgeTray;
    };

    /// What the level adds to the shared rules.
    struct Hooks {
        std::function<void(int task)> pauseStep; ///< hand-over of tasks marked PauseStep
        std::function<void(int task)> rule;      ///< a Custom task's rule, on each move
        std::function<void(int task)> release;   ///< a Custom task's part when the finger lifts
    };

    // Tags: a desk, a piece, a spot.
    static constexpr int kDeskReady = 1, kDeskDone = 2;
    static constexpr int kPieceInPlace = 1, kPieceHeld = 2, kPieceOnPlate = 3;
    static constexpr int kSpotUntreated = 1, kSpotTreated = 2;

    /// `member` must outlive the mechanic (levels keep it as a constant).
    ToolTasks(LevelFrame& scene, int32_t& toolDrag, int32_t& taskStep, const Member& member);

    /// The starting state: no tool, task 1, nothing held or sprayed.
    void reset();
    void setHooks(Hooks hooks) { m_hooks = std::move(hooks); }
    /// The hidden target (and the visible stain that fades with it) of a
    /// rub-one or spray task.
    void bindTarget(int task, eng::Sprite* hidden, eng::Sprite* visible = nullptr);
    /// The character whose position a finished spray sparkles at.
    void setHolder(eng::Node* holder) { m_holder = holder; }

    /// Tray, plate, and for every tool its desk, tool picture, hit dot, piece,
    /// stain and plate piece, on the level's layer.
    void build();
    /// The hint hand from desk `task` to that task's target.
    void showHint(int task);

    // The level's touch hooks; the frame has stored the touch point.
    void touchBegan();
    void touchMoved();
    void touchEnded();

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

    /// Tools on the tray (rows past kMaxTools are not used).
    int taskCount() const { return std::min(int(m_member.tasks.size()), kMaxTools); }
    const Task& task(int n) const { return m_member.tasks.at(size_t(n - 1)); }
    eng::Sprite* desk(int n) const { return Tool_Desk.at(size_t(n - 1)); }
    eng::Sprite* toolUp(int n) const { return Tool_Up.at(size_t(n - 1)); }
    eng::Sprite* hitDot(int n) const { return Hit_Dot.at(size_t(n - 1)); }
    eng::Sprite* piece(int i) const { return Piece.at(size_t(i - 1)); }
    eng::Sprite* stain(int i) const { return Stain.at(size_t(i - 1)); }
    eng::Sprite* platePiece(int i) const { return Plate_Piece.at(size_t(i - 1)); }
    eng::Sprite* tray() const { return Tool_Panel; }
    eng::Sprite* plate() const { return Plate; }
    eng::Sprite* plateDot() const { return Plate_Dot; }
    eng::ParticleSystem* lastSprayParticle() const { return Spray_Particle; }
    int32_t pieceHeld() const { return Piece_Held; }
    int32_t sprayCount() const { return Spray_Count; }
    int32_t sprayAnimOn() const { return Spray_Anim_On; }
    /// Design y of desk n on the right-edge tray.
    static float deskY(int n) { return kRightEdgeTray.desks.at(size_t(n - 1)).y; }

private:
    LevelFrame& m_scene;
    int32_t& Tool_Drag;
    int32_t& Task_Step;
    const Member& m_member;
    Hooks m_hooks;
    eng::Node* m_holder = nullptr;
    struct Target {
        eng::Sprite* hidden = nullptr;
        eng::Sprite* visible = nullptr;
    };
    std::array<Target, kMaxTools> m_targets{};

    int32_t Piece_Held = 0;
    int32_t Spray_Count = 0;
    int32_t Spray_Anim_On = 0;

    eng::Sprite* Tool_Panel = nullptr;
    eng::Sprite* Plate = nullptr;
    eng::Sprite* Plate_Dot = nullptr;
    std::array<eng::Sprite*, kMaxTools> Tool_Desk{};
    std::array<eng::Sprite*, kMaxTools> Tool_Up{};
    std::array<eng::Sprite*, kMaxTools> Hit_Dot{};
    std::array<eng::Sprite*, kParts> Piece{};
    std::array<eng::Sprite*, kParts> Stain{};
    std::array<eng::Sprite*, kParts> Plate_Piece{};
    eng::ParticleSystem* Spray_Particle = nullptr;

    /// The task now offered whose tool is in the finger, or 0.
    int dragged() const;
    eng::Rect testBox(int n) const;
    /// The tool's plain picture back on its tool-up node.
    void plainTool(int n);
    /// Desk shown, tool picture and hit dot parked.
    void returnTool(int n);

    void pickAndDrop(int n);
    void rubOne(int n);
    void rubFive(int n);
    void spray(int n);
    void stopSpraying(int n);
    void returnHeldPiece(int n);
};
