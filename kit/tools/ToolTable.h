#pragma once
#include "engine/base/IntFormat.h"
#include "engine/base/Types.h"

#include <array>
#include <cstdint>
#include <vector>

namespace kit {

/// The tables a level describes its tray of tools and its tasks with, and the
/// tags the tray's nodes carry. ToolTray builds the nodes of a table,
/// ToolTasks plays its tasks.
struct ToolTable {
    /// Most tools a tray holds.
    static constexpr int kMaxTools = 5;
    /// Parts (pieces, stains, spots) of a counted task.
    static constexpr int kParts = 5;

    enum class Kind {
        PickAndDrop, ///< tweezers take five pieces one at a time onto the plate
        RubOne,      ///< rub one hidden target (and its visible stain) away
        RubFive,     ///< rub five stains away; one stroke can clean several
        Spray,       ///< spray a hidden target for a number of moves
        Custom,      ///< the level's own rule (ToolTasks::Hooks::rule / release)
    };
    /// Whose box a task's rule tests.
    enum class TestBox { HitDot, ToolPicture };
    /// What follows a task's completion.
    enum class HandOver {
        Hint,      ///< the hint hand runs from the next desk to the next target
        PauseStep, ///< the level's automatic sequence (ToolTasks::Hooks::pauseStep)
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
        /// A Custom task on the five parts (spots): its hint runs to the next
        /// part still to do instead (pick-and-drop and rub-five always do).
        bool hintOnParts = false;
        HandOver handOver = HandOver::Hint;
    };

    /// The tweezers' tips in their picture (as an anchor): both trays draw
    /// them at the upper left, the handle to the lower right.
    static constexpr eng::Vec2 kTweezerTips{0.06f, 0.84f};

    /// Where a tray lies and where its desks stand, in design units.
    struct Tray {
        const char* picture;
        eng::Vec2 at;
        eng::Vec2 anchor;
        std::array<eng::Vec2, kMaxTools> desks; ///< desk n is desks[n - 1]
    };
    /// The tray down the right edge, its desks from the top 100 apart and
    /// 24 units clear of the edge.
    static constexpr Tray kRightEdgeTray{
        "Tool_Panel.png", {1024, 280}, {1, 0.5f}, {{{956, 480}, {956, 380}, {956, 280}, {956, 180}, {956, 80}}}};

    /// A level's tray: pictures (their %d takes the tool or part number),
    /// where its parts lie, its tasks in order and its layout. What only
    /// some tasks use (pieces, stains, the spray) may be left out.
    struct Member {
        eng::IntFormat deskFormat;
        eng::IntFormat toolUpFormat;
        const char* loadedTool = nullptr;   ///< the tweezers holding a piece
        const char* sprayingTool = nullptr; ///< the sprayer while it sprays
        eng::IntFormat pieceFormat{};       ///< pick-and-drop pieces; null: the level has none
        std::array<eng::Vec2, kParts> piecesAt{};
        eng::IntFormat platePieceFormat{}; ///< a piece shown on the plate (without %d: the same for all five)
        eng::IntFormat stainFormat{};      ///< rub-five stains or spots; null: none
        std::array<eng::Vec2, kParts> stainsAt{};
        eng::Vec2 sprayPoint{};          ///< where the spray leaves the tool, in the tool's own units
        const char* sprayStartName = ""; ///< the level's spray start member, also its schedule key
        const char* sprayStopName = "";
        std::vector<Task> tasks; ///< at most kMaxTools
        Tray tray = kRightEdgeTray;
    };

    // Tags: a desk, a piece, a spot.
    static constexpr int kDeskReady = 1, kDeskDone = 2;
    static constexpr int kPieceInPlace = 1, kPieceHeld = 2, kPieceOnPlate = 3;
    static constexpr int kSpotUntreated = 1, kSpotTreated = 2;
};

} // namespace kit
