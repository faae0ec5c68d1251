#include "levels/CleanUp_Screen.h"

#include "engine/actions/Action.h"

namespace {

using Kind = kit::ToolTasks::Kind;
using TestBox = kit::ToolTasks::TestBox;
using HandOver = kit::ToolTasks::HandOver;

// The tray and its five tasks, in the order the child does them.
const kit::ToolTasks::Member kCleanUpTools{
    .deskFormat = "CS_Tool_Desk_%d.png",
    .toolUpFormat = "CS_Tool_Up_%d.png",
    .loadedTool = "CS_Tool_Up_1x.png",
    .sprayingTool = "CS_Tool_Up_4x.png",
    .pieceFormat = "CS_T1_Dust_%d.png",
    .piecesAt = {{{460, 461}, {511, 661}, {584, 485}, {609, 326}, {511, 299}}},
    .platePieceFormat = "CS_T1_Dust_2.png",
    .stainFormat = "CS_T3_Dust_%d.png",
    .stainsAt = {{{517, 434}, {497, 598}, {548, 511}, {510, 313}, {420, 347}}},
    .sprayPoint = {30, 95},
    .sprayStartName = "T4_Anim_Start",
    .sprayStopName = "T4_Anim_Stop",
    .tasks =
        {
            // 1. Tweezers: five flakes onto the plate. Held by their tips: the
            //    tips (and the dot) are where the finger is, the handle trails.
            {.kind = Kind::PickAndDrop,
             .toolAnchor = kit::ToolTasks::kTweezerTips,
             .dotOffset = {0, 0},
             .smallDot = true,
             .hintTarget = {460, 460}},
            // 2. Sponge: its own picture wipes the face.
            {.kind = Kind::RubOne,
             .toolAnchor = {0.5f, 0.7f},
             .dotOffset = {0, 0},
             .testBox = TestBox::ToolPicture,
             .rubStep = 5,
             .hintTarget = {512, 543}},
            // 3. Swab: five smudges, under its dot.
            {.kind = Kind::RubFive,
             .toolAnchor = {0.9f, 0.1f},
             .dotOffset = {-15, 85},
             .rubStep = 5,
             .hintTarget = {517, 434}},
            // 4. Sprayer over the tail; then she rises.
            {.kind = Kind::Spray,
             .toolAnchor = {0.3f, 0.1f},
             .dotOffset = {-10, 80},
             .testBox = TestBox::ToolPicture,
             .hintTarget = {512, 330},
             .handOver = HandOver::PauseStep},
            // 5. Towel: 255 strokes; then she sinks back.
            {.kind = Kind::RubOne,
             .toolAnchor = {0.5f, 0.5f},
             .dotOffset = {0, 0},
             .testBox = TestBox::ToolPicture,
             .rubStep = 1,
             .hintTarget = {512, 384},
             .handOver = HandOver::PauseStep},
        },
};

// Where she floats, and where she rises to after the spray.
constexpr eng::Vec2 kHolderAt{512, 330};
constexpr eng::Vec2 kRisenAt{512, 750};
constexpr float kPanSeconds = 2;
constexpr int kHolderZ = 1;
constexpr int kHiddenZ = -1; // under the background: only the box and opacity count

// The hidden copies of the two stains.
constexpr eng::Vec2 kFaceTargetAt{512, 543};
constexpr eng::Vec2 kTailTargetAt{512, 384};

// The hands sway 2 degrees and back, 2 s each way.
constexpr float kHandSeconds = 2, kHandTurn = 2;

} // namespace

CleanUp_Screen::CleanUp_Screen() : TrayLevel(kCleanUpTools) {}

void CleanUp_Screen::buildCharacters()
{
    buildMermaid();
    Face_Target = layerPicture("CS_Face_Dust.png", kFaceTargetAt, kHiddenZ);
    Tail_Target = layerPicture("CS_Tail_Dust.png", kTailTargetAt, kHiddenZ);

    Tools.bindTarget(2, Face_Target, Mermaid[CM::FaceDust]);
    Tools.bindTarget(4, Tail_Target);
    Tools.bindTarget(5, Tail_Target, Mermaid[CM::TailDust]);
    Tools.setHolder(Mermaid.holder);
    kit::ToolTasks::Hooks hooks;
    hooks.pauseStep = [this](int task) { task == 4 ? T4_Pause() : T5_Pause(); };
    Tools.setHooks(std::move(hooks));
    Tools.build();
}

void CleanUp_Screen::buildMermaid()
{
    Mermaid = kit::buildRig(*this, CM::kHolderPicture, kHolderAt, kHolderZ, CM::parts(CM::kCleaning));
    kit::SKEW_ACT(Mermaid[CM::Tail]);
    Mermaid[CM::LHand]->runAction(kit::rock(kHandTurn, kHandSeconds));
    Mermaid[CM::RHand]->runAction(kit::rock(-kHandTurn, kHandSeconds));
}

void CleanUp_Screen::startSchedules()
{
    Tools.showHint(1);
    startSwimmers();
    startBlink(CM::kBlink, Mermaid[CM::Eyes]);
}

void CleanUp_Screen::T4_Pause()
{
    Tools.holdWhileMoving(Mermaid.holder, kRisenAt, kPanSeconds, "T4_Resume", [this](float dt) { T4_Resume(dt); });
}

void CleanUp_Screen::T4_Resume(float)
{
    Tools.resumeInput();
    Tools.showHint(5);
}

void CleanUp_Screen::T5_Pause()
{
    Tools.holdWhileMoving(Mermaid.holder, kHolderAt, kPanSeconds, "T5_Resume", [this](float dt) { T5_Resume(dt); });
}

void CleanUp_Screen::T5_Resume(float)
{
    Tools.resumeInput();
    LEVEL_COMPLETE();
}
