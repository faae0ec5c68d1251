#include "levels/Meet_Man.h"

#include "engine/actions/Action.h"
#include "engine/base/Log.h"
#include "engine/scene/ClippingNode.h"

namespace {

using Kind = ToolTasks::Kind;
using HandOver = ToolTasks::HandOver;

// The tray and its three tasks, in the order the child does them. Every tool
// is dropped on the prince: its hit dot sits under the finger and the task
// starts where it meets the tool's target dot. The level hands over itself,
// since its desks stand in a row along the bottom edge.
// The tray along the bottom edge and its desks in a row, 150 apart.
constexpr ToolTasks::Tray kBottomTray{"Talk_Panel_1.png", {512, 0}, {0.5f, 0}, {{{362, 50}, {512, 50}, {662, 50}}}};

const ToolTasks::Member kMeetManTools{
    .deskFormat = "MM_Tool_Desk_%d.png",
    .toolUpFormat = "MM_Tool_Up_%d.png",
    .loadedTool = nullptr,
    .sprayingTool = nullptr,
    .pieceFormat = nullptr,
    .piecesAt = {},
    .platePieceFormat = nullptr,
    .stainFormat = nullptr,
    .stainsAt = {},
    .sprayPoint = {0, 0},
    .sprayStartName = nullptr,
    .sprayStopName = nullptr,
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
constexpr int kVisibleZ = 1; // the visible body copy over the parts behind it

// The heart: back picture and mask on their bottom edge at design (650, 300);
// the fill rises from design (650, 120) to there behind the mask.
constexpr eng::Vec2 kHeartAt{650, 300};
constexpr eng::Vec2 kHeartFillStart{650, 120};
constexpr eng::Vec2 kHeartAnchor{0.5f, 0};
constexpr int kHeartBackZ = 3;
constexpr int kHeartClipZ = 6;

// Idle motions: 2 degrees there and back, 2 s each way.
constexpr float kSwaySeconds = 2, kSwayDegrees = 2;

const kit::BlinkPair kPrinceEyes{.closeName = "CH1_Eye_Close",
                                 .openName = "CH1_Eye_Open",
                                 .way = kit::BlinkPair::Way::Eyelid,
                                 .openPicture = nullptr,
                                 .closedPicture = "MM_C1_Close.png",
                                 .firstClose = 1};
const kit::BlinkPair kMermaidEyes{.closeName = "CH2_Eye_Close",
                                  .openName = "CH2_Eye_Open",
                                  .way = kit::BlinkPair::Way::TextureSwap,
                                  .openPicture = "MM_C2_Eyes.png",
                                  .closedPicture = "MM_C2_Close.png",
                                  .firstClose = 2};

const kit::LipSeries kPrinceLips{"MM_C1_Lips_%d.png", {2, 3}, 0.3f};
const kit::LipSeries kMermaidLips{"MM_C2_Lips_%d.png", {2, 3}, 0.3f};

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
    kMermaidLips,
    kPrinceLips,
};

} // namespace

Meet_Man::Meet_Man() : Tools(*this, Tool_Drag, Task_Step, kMeetManTools) {}

const kit::Dialogue* Meet_Man::dialogue() const
{
    return &kDialogue;
}

void Meet_Man::Lips_Anim_1(eng::Sprite* lips)
{
    kit::runLips(lips, kPrinceLips);
}
void Meet_Man::Lips_Anim_2(eng::Sprite* lips)
{
    kit::runLips(lips, kMermaidLips);
}

// --- building -------------------------------------------------------------------

void Meet_Man::buildCharacters()
{
    CH1_Sleep = layerPicture("MM_C1_Sleep_Body.png", kSleepingAt, kSleepingZ);
    buildPrince();
    buildMermaid();
    buildTray();
    buildHeart();
    setSpeakerLips(CH2_Lips, CH1_Lips);
}

void Meet_Man::buildPrince()
{
    using eng::RotateTo;
    CH1_Holder = holderPicture("MM_C1_Body.png", kPrinceAt, kPrinceZ);
    CH1_Holder->setVisible(false);
    CH1_LLeg = partPicture(CH1_Holder, "MM_C1_LLeg.png", {-290, 65}, {0.5f, 0.8f});
    CH1_RLeg = partPicture(CH1_Holder, "MM_C1_RLeg.png", {-290, 60}, {0.5f, 0.8f});
    CH1_Leg = partPicture(CH1_Holder, "MM_C1_Leg.png", {40, 65}, {0.8f, 0.5f});
    CH1_Face = partPicture(CH1_Holder, "MM_C1_Face.png", {112, 268}, {0.5f, 0.1f});
    const eng::Size size = CH1_Holder->getContentSize();
    CH1_Body = partPicture(CH1_Holder, "MM_C1_Body.png", {size.width / 2, size.height / 2}, {0.5f, 0.5f}, kVisibleZ);
    CH1_Close = partPicture(CH1_Face, "MM_C1_Close.png", {0, 0}, {0, 0});
    CH1_Close->setVisible(false);
    CH1_Lips = partPicture(CH1_Face, "MM_C1_Lips_1.png", {0, 0}, {0, 0});
    CH1_RSolder = partPicture(CH1_Body, "MM_C1_RSolder.png", {130, 209}, {0.6f, 0.8f});
    CH1_RHand = partPicture(CH1_RSolder, "MM_C1_RHand.png", {23, 18}, {0.8f, 0.9f});

    CH1_Face->runAction(kit::rock(kSwayDegrees, kSwaySeconds));
    CH1_RLeg->runAction(
        kit::swing(RotateTo::create(kSwaySeconds, kSwayDegrees), RotateTo::create(kSwaySeconds, -kSwayDegrees)));
    CH1_RSolder->runAction(kit::rock(kSwayDegrees, kSwaySeconds));
    CH1_RHand->runAction(kit::rock(kSwayDegrees, kSwaySeconds));
}

void Meet_Man::buildMermaid()
{
    CH2_Holder = holderPicture("MM_C2_Body.png", kMermaidAt, kMermaidZ);
    CH2_LSolder = partPicture(CH2_Holder, "MM_C2_LSolder.png", {140, 330}, {0.25f, 0.9f});
    CH2_LHand = partPicture(CH2_LSolder, "MM_C2_LHand.png", {63, 12}, {0.27f, 0.9f});
    CH2_LFinger = partPicture(CH2_LHand, "MM_C2_LFinger.png", {70, 13}, {0.25f, 0.9f});
    const eng::Size size = CH2_Holder->getContentSize();
    CH2_Body = partPicture(CH2_Holder, "MM_C2_Body.png", {size.width / 2, size.height / 2}, {0.5f, 0.5f}, kVisibleZ);
    CH2_Face = partPicture(CH2_Body, "MM_C2_Face.png", {90, 384}, {0.4f, 0.1f}, 1);
    CH2_Eyes = partPicture(CH2_Face, "MM_C2_Eyes.png", {0, 0}, {0, 0});
    CH2_Lips = partPicture(CH2_Face, "MM_C2_Lips_1.png", {0, 0}, {0, 0});
    CH2_Dress = partPicture(CH2_Body, "MM_C2_Dress.png", {97, 220}, {0.5f, 1});
    CH2_RSolder = partPicture(CH2_Body, "MM_C2_RSolder.png", {63, 333}, {0.8f, 0.9f});
    CH2_RHand = partPicture(CH2_RSolder, "MM_C2_RHand.png", {22, 16}, {0.8f, 0.9f});
    CH2_RFinger = partPicture(CH2_RHand, "MM_C2_RFinger.png", {11, 12}, {0.9f, 0.9f});
    CH2_Hair = partPicture(CH2_Face, "MM_C2_Hair.png", {46, 121}, {0.5f, 0.9f});
    CH2_Ear = partPicture(CH2_Face, "MM_C2_Ear.png", {0, 0}, {0, 0});

    CH2_Face->runAction(kit::rock(-kSwayDegrees, kSwaySeconds));
    CH2_LHand->runAction(kit::rock(kSwayDegrees, kSwaySeconds));
    CH2_RHand->runAction(kit::rock(-kSwayDegrees, kSwaySeconds));
}

void Meet_Man::buildTray()
{
    ToolTasks::Hooks hooks;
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

        Target_Dot[k] = layerPicture(kDot, target, kUnderBackgroundZ);
        Target_Dot[k]->setTag(kTargetOpen);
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
    startBlink(kPrinceEyes, CH1_Close);
    startBlink(kMermaidEyes, CH2_Eyes);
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
    Start_Sound(kHeartSound);
    Tools.desk(1)->setTag(ToolTasks::kDeskDone);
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
    Start_Sound(kThirdToolSound);
    Tools.desk(3)->setTag(ToolTasks::kDeskDone);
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
    CH1_Holder->setVisible(true);
}

void Meet_Man::dialogueEnded()
{
    using namespace eng;
    CH2_Holder->runAction(
        Sequence::create(DelayTime::create(kPopupDelaySeconds), CallFunc::create([this] { LEVEL_COMPLETE(); })));
}
