#include "levels/Meet_Man.h"

#include "engine/actions/Action.h"
#include "engine/base/Log.h"
#include "engine/scene/ClippingNode.h"

namespace {

using Kind = kit::ToolTasks::Kind;
using HandOver = kit::ToolTasks::HandOver;

// The tray and its three tasks, in the order the child does them. Every tool
// is dropped on the prince: its hit dot sits under the finger and the task
// starts where it meets the tool's target dot. The level hands over itself,
// since its desks stand in a row along the bottom edge.
// The tray along the bottom edge and its desks in a row, 150 apart and 24
// units clear of the edge; the tray lifted with them, so they sit in its middle.
constexpr kit::ToolTasks::Tray kBottomTray{
    "Talk_Panel_1.png", {512, 14}, {0.5f, 0}, {{{362, 69}, {512, 69}, {662, 69}}}};

const kit::ToolTasks::Member kMeetManTools{
    .deskFormat = "MM_Tool_Desk_%d.png",
    .toolUpFormat = "MM_Tool_Up_%d.png",
    .tasks =
        {
            // 1. Held by its tip; the heart fills while it works.
            {.kind = Kind::Custom,
             .toolAnchor = {0.8f, 0.1f},
             .dotOffset = {0, 0},
             .hintTarget = {640, 214},
             .handOver = HandOver::PauseStep},
            // 2. Stays where it is dropped until the third has worked.
            {.kind = Kind::Custom,
             .toolAnchor = {0.5f, 0.5f},
             .dotOffset = {0, 0},
             .hintTarget = {755, 255},
             .handOver = HandOver::PauseStep},
            // 3. Plays its two pictures while it works.
            {.kind = Kind::Custom,
             .toolAnchor = {0.5f, 0.5f},
             .dotOffset = {0, 0},
             .hintTarget = {692, 268},
             .handOver = HandOver::PauseStep},
        },
    .tray = kBottomTray,
};

constexpr const char* kDot = "dott_sprite.png";
constexpr int kUnderBackgroundZ = -1;
// Where each tool works, about its target (design units): the prince's chest,
// his forehead, his face. The tool's dot anywhere on it will do.
constexpr eng::Size kTargetZone[] = {{130, 110}, {100, 80}, {90, 80}};
constexpr int kToolZ = 10;

// The two automatic phases, their loops, and the third tool's two pictures.
constexpr float kWorkSeconds = 5;
constexpr const char* kHeartSound = "Bubble_SFX.mp3";
constexpr const char* kThirdToolSound = "Mask.mp3";
constexpr const char* kThirdToolPlain = "MM_Tool_Up_3.png";
constexpr eng::IntFormat kThirdToolFrame = "MM_Tool_Up_3_%d.png";
constexpr float kThirdToolFrameSeconds = 0.2f;
// After the last task the tray fades and the talk begins.
constexpr float kTrayFadeSeconds = 2;
constexpr float kPopupDelaySeconds = 1;

// The two characters.
constexpr eng::Vec2 kSleepingAt{450, 200};
constexpr eng::Vec2 kPrinceAt{612, 300};
constexpr eng::Vec2 kMermaidAt{412, 350};
constexpr int kSleepingZ = 2, kPrinceZ = 2, kMermaidZ = 1;

// The heart: back picture and mask on their bottom edge at design (650, 300);
// the fill rises from design (650, 120) to there behind the mask.
constexpr eng::Vec2 kHeartAt{650, 300};
constexpr eng::Vec2 kHeartFillStart{650, 120};
constexpr eng::Vec2 kHeartAnchor{0.5f, 0};
constexpr int kHeartBackZ = 3;
constexpr int kHeartClipZ = 6;

// Idle motions: 2 degrees there and back, 2 s each way.
constexpr float kSwaySeconds = 2, kSwayDegrees = 2;

// Lines 1, 3, 4, 6 and 8 are the prince's (right), the rest the mermaid's (left).
const kit::Dialogue kDialogue{
    {
        {"Vocal_L6_1.mp3"},
        {"Vocal_L6_2.mp3"},
        {"Vocal_L6_3.mp3"},
        {"Vocal_L6_4.mp3"},
        {"Vocal_L6_5.mp3"},
        {"Vocal_L6_6.mp3"},
        {"Vocal_L6_7.mp3"},
        {"Vocal_L6_8.mp3"},
        {"Vocal_L6_9.mp3"},
    },
    0x15a,
    "Talk_Sign_5.png",
    kit::ShoreMermaid::kLips,
    kit::ShorePrince::kLips,
};

} // namespace

Meet_Man::Meet_Man() : TrayLevel(kMeetManTools) {}

const kit::Dialogue* Meet_Man::dialogue() const
{
    return &kDialogue;
}

// --- building -------------------------------------------------------------------

void Meet_Man::buildCharacters()
{
    CH1_Sleep = layerPicture("MM_C1_Sleep_Body.png", kSleepingAt, kSleepingZ);
    buildPrince();
    buildMermaid();
    buildTray();
    buildHeart();
    setSpeakers();
}

void Meet_Man::buildPrince()
{
    using eng::RotateTo;
    buildPrinceRig(kPrinceAt, kPrinceZ);
    Prince.holder->setVisible(false); // until he wakes

    Prince[SP::Face]->runAction(kit::rock(kSwayDegrees, kSwaySeconds));
    Prince[SP::RLeg]->runAction(
        kit::swing(RotateTo::create(kSwaySeconds, kSwayDegrees), RotateTo::create(kSwaySeconds, -kSwayDegrees)));
    Prince[SP::RSolder]->runAction(kit::rock(kSwayDegrees, kSwaySeconds));
    Prince[SP::RHand]->runAction(kit::rock(kSwayDegrees, kSwaySeconds));
}

void Meet_Man::buildMermaid()
{
    buildMermaidRig(kMermaidAt, kMermaidZ);

    Mermaid[SM::Face]->runAction(kit::rock(-kSwayDegrees, kSwaySeconds));
    Mermaid[SM::LHand]->runAction(kit::rock(kSwayDegrees, kSwaySeconds));
    Mermaid[SM::RHand]->runAction(kit::rock(-kSwayDegrees, kSwaySeconds));
}

void Meet_Man::buildTray()
{
    kit::ToolTasks::Hooks hooks;
    hooks.rule = [this](int task) { dropRule(task); };
    hooks.pauseStep = [this](int task) { handOver(task); };
    Tools.setHooks(std::move(hooks));
    Tools.build();

    for (int n = 1; n <= kTools; ++n) {
        const size_t k = size_t(n - 1);
        const eng::Vec2 target = Tools.task(n).hintTarget;

        eng::Sprite* inPlace = layerPicture(kMeetManTools.toolUpFormat(n).c_str(), target, kToolZ);
        inPlace->setAnchorPoint(Tools.task(n).toolAnchor);
        inPlace->setVisible(false);
        Tool_In_Place[k] = inPlace;

        eng::Sprite* zone = layerPicture(kDot, target, kUnderBackgroundZ);
        const eng::Size dot = zone->getContentSize();
        if (dot.width > 0 && dot.height > 0)
            zone->setScale(kTargetZone[k].width / dot.width * ps, kTargetZone[k].height / dot.height * ps);
        zone->setTag(kTargetOpen);
        Target_Dot[k] = zone;
    }
}

void Meet_Man::buildHeart()
{
    Heart.build({kHeartAt, kHeartFillStart, kHeartAnchor, kHeartBackZ, kHeartClipZ});
}

// --- the tasks --------------------------------------------------------------------

void Meet_Man::startSchedules()
{
    Tools.showHint(1);
    startSwimmers();
    startBlinks();
}

void Meet_Man::dropRule(int n)
{
    eng::Sprite* target = targetDot(n);
    if (target->getTag() != kTargetOpen) return;
    if (!Tools.hitDot(n)->getBoundingBox().intersectsRect(target->getBoundingBox())) return;
    target->setTag(kTargetReached);
    switch (n) {
    case 1:
        T1_Pause();
        break;
    case 2:
        toolInPlace(2)->setVisible(true);
        Comp_T2();
        break;
    default:
        T3_Pause();
        break;
    }
}

void Meet_Man::handOver(int n)
{
    if (n < kTools) {
        Tools.showHint(n + 1);
        return;
    }
    Tools.tray()->runAction(eng::FadeOut::create(kTrayFadeSeconds));
    for (int k = 1; k <= kTools; ++k)
        Tools.desk(k)->runAction(eng::FadeOut::create(kTrayFadeSeconds));
    startDialogue(kTrayFadeSeconds);
}

void Meet_Man::T1_Pause()
{
    Tools.pauseInput();
    kit::Start_Sound(kHeartSound);
    Tools.desk(1)->setTag(kit::ToolTasks::kDeskDone);
    Tools.toolUp(1)->setPosition(parkPosition());
    Tools.hitDot(1)->setPosition(parkPosition());
    toolInPlace(1)->setVisible(true);
    Heart.fill(kWorkSeconds);
    scheduleOnce([this](float dt) { T1_Resume(dt); }, kWorkSeconds, "T1_Resume");
}

void Meet_Man::T1_Resume(float)
{
    Tools.resumeInput();
    Heart.hide();
    toolInPlace(1)->setVisible(false);
    Comp_T1();
}

void Meet_Man::T3_Pause()
{
    Tools.pauseInput();
    kit::Start_Sound(kThirdToolSound);
    Tools.desk(3)->setTag(kit::ToolTasks::kDeskDone);
    Tools.toolUp(3)->setPosition(parkPosition());
    Tools.hitDot(3)->setPosition(parkPosition());
    eng::Sprite* tool = toolInPlace(3);
    tool->setVisible(true);
    tool->runAction(eng::RepeatForever::create(
        eng::Animate::create({kThirdToolFrame(1), kThirdToolFrame(2)}, kThirdToolFrameSeconds, 1)));
    scheduleOnce([this](float dt) { T3_Resume(dt); }, kWorkSeconds, "T3_Resume");
}

void Meet_Man::T3_Resume(float)
{
    Tools.resumeInput();
    eng::Sprite* tool = toolInPlace(3);
    tool->stopAllActions();
    tool->setTexture(kThirdToolPlain);
    toolInPlace(2)->setVisible(false);
    tool->setVisible(false);
    Comp_T3();
}

// --- the talk and the ending ----------------------------------------------------------

void Meet_Man::lineShown(int)
{
    // From the first line on he is awake.
    CH1_Sleep->setVisible(false);
    Prince.holder->setVisible(true);
}

void Meet_Man::dialogueEnded()
{
    using namespace eng;
    Mermaid.holder->runAction(
        Sequence::create(DelayTime::create(kPopupDelaySeconds), CallFunc::create([this] { LEVEL_COMPLETE(); })));
}
