#include "levels/Make_Human.h"

#include "engine/actions/Action.h"
#include "kit/Particles.h"

namespace {

using Kind = kit::ToolTasks::Kind;
using TestBox = kit::ToolTasks::TestBox;
using HandOver = kit::ToolTasks::HandOver;

// The places the flakes, spots and creams share: flake i, spot i and cream i
// all lie at place i once the pour is over.
constexpr std::array<eng::Vec2, kit::ToolTasks::kParts> kPlaces{
    {{481, 412}, {475, 283}, {476, 154}, {546, 218}, {550, 336}}};

// The tray and its five tasks, in the order the child does them.
const kit::ToolTasks::Member kMakeHumanTools{
    .deskFormat = "MH_Tool_Desk_%d.png",
    .toolUpFormat = "MH_Tool_Up_%d.png",
    .loadedTool = "MH_Tool_Up_2x.png",
    .sprayingTool = "MH_Tool_Up_5x.png",
    .pieceFormat = "MH_T2_Dust_%d.png",
    .piecesAt = kPlaces,
    .platePieceFormat = "MH_T2_Dust_%d.png",
    .stainFormat = "MH_T4_Dust_%d.png",
    .stainsAt = kPlaces,
    .sprayPoint = {25, 120},
    .sprayStartName = "T5_Anim_Start",
    .sprayStopName = "T5_Anim_Stop",
    .tasks =
        {
            // 1. Bottle: its dot 70 above the finger meets the pour target; then the pour runs.
            {.kind = Kind::Custom, .toolAnchor = {0.5f, 0.1f}, .dotOffset = {0, 70}, .hintTarget = {512, 280}},
            // 2. Tweezers: five flakes off the legs onto the plate, the tips
            //    (and the dot) where the finger is.
            {.kind = Kind::PickAndDrop,
             .toolAnchor = kit::ToolTasks::kTweezerTips,
             .dotOffset = {0, 0},
             .smallDot = true,
             .hintTarget = {481, 412}},
            // 3. Sponge: its own picture rubs the stain off the legs.
            {.kind = Kind::RubOne,
             .toolAnchor = {0.5f, 0.7f},
             .dotOffset = {0, 0},
             .testBox = TestBox::ToolPicture,
             .rubStep = 5,
             .hintTarget = {470, 340}},
            // 4. Cream tube: one spot per take; the cream runs by itself.
            {.kind = Kind::Custom,
             .toolAnchor = {0.6f, 0.2f},
             .dotOffset = {-25, 100},
             .smallDot = true,
             .hintTarget = {481, 412},
             .hintOnParts = true},
            // 5. Sprayer over the legs for 200 moves; then she sinks back.
            {.kind = Kind::Spray,
             .toolAnchor = {0.7f, 0.2f},
             .dotOffset = {-60, 90},
             .smallDot = true,
             .hintTarget = {512, 300},
             .handOver = HandOver::PauseStep},
        },
};

// Where she floats, and where the pour lifts her to.
constexpr eng::Vec2 kHolderAt{512, 330};
constexpr eng::Vec2 kRisenAt{512, 700};
constexpr int kHolderZ = 1;
constexpr int kHiddenZ = -1; // under the background: only the box and opacity count
constexpr int kCreamZ = 3;   // over the spots
constexpr int kPartZ = 2;    // flakes and spots
constexpr int kBurstZ = 100;

// The hidden probes.
constexpr eng::Vec2 kPourAt{512, 280};
constexpr eng::Vec2 kLegTargetAt{512, 384};

// The pour: tilt, then the potion runs while she rises; the stream and the
// bottle sink to y 100.
constexpr float kTiltSeconds = 0.5f, kTilt = -90;
constexpr float kPourSeconds = 5;
constexpr float kStreamEndY = 100;
constexpr eng::Vec2 kPourAnchor{0.2f, 0.7f};
constexpr const char* kPourSound = "Shower.mp3";
constexpr const char* kLiquid = "MH_Liquid_Part.plist";
constexpr const char* kBottleOverlay = "MH_Tool_Up_1x.png";

// The cream: tilt on the spot, grow the cream, fade spot and cream.
constexpr float kCreamSeconds = 2, kCreamFadeSeconds = 1;
constexpr eng::Vec2 kCreamAnchor{0.1f, 1};
constexpr const char* kCreamSound = "Bubble_SFX.mp3";
constexpr const char* kCream = "MH_Cream.png";
constexpr const char* kTubeSqueezed = "MH_Tool_Up_4x.png";

// The way back down after the spray.
constexpr float kSinkSeconds = 2;
constexpr const char* kCleanBurst = "ALL_Clean.plist";

// The hands sway 2 degrees and back, 2 s each way.
constexpr float kHandSeconds = 2, kHandTurn = 2;

} // namespace

Make_Human::Make_Human() : TrayLevel(kMakeHumanTools) {}

void Make_Human::buildCharacters()
{
    buildMermaid();
    Pour_Target = layerPicture("dott_sprite.png", kPourAt, kHiddenZ);
    Pour_Target->setTag(kit::ToolTasks::kSpotUntreated);
    Leg_Dust_Target = layerPicture("MH_T3_Dust.png", kLegTargetAt, kHiddenZ);
    Leg_Target = layerPicture("MH_Leg.png", kLegTargetAt, kHiddenZ);

    Tools.bindTarget(3, Leg_Dust_Target, Mermaid[CM::LegDust]);
    Tools.bindTarget(5, Leg_Target);
    Tools.setHolder(Mermaid.holder);
    kit::ToolTasks::Hooks hooks;
    hooks.pauseStep = [this](int) { T5_Pause(); };
    hooks.rule = [this](int task) { task == 1 ? pourRule() : creamRule(); };
    Tools.setHooks(std::move(hooks));
    Tools.build();

    // Flakes, spots and creams wait off screen until the pour is over. Each
    // flake lies over its spot: it goes to the back of the spots' arrival order.
    const eng::Vec2 park = parkPosition();
    for (int i = 1; i <= kit::ToolTasks::kParts; ++i) {
        eng::Sprite* c = eng::Sprite::create(kCream);
        c->setPosition(park);
        c->setScale(0);
        addChild(c, kCreamZ);
        Cream[size_t(i - 1)] = c;
        spot(i)->setPosition(park);
        flake(i)->setPosition(park);
        flake(i)->setLocalZOrder(kPartZ + 1);
        flake(i)->setLocalZOrder(kPartZ);
    }
    Tool1_Over = partPicture(Tools.toolUp(1), kBottleOverlay, {0, 0}, {0, 0});
}

void Make_Human::buildMermaid()
{
    Mermaid = kit::buildRig(*this, CM::kHolderPicture, kHolderAt, kHolderZ, CM::parts(CM::kBecomingHuman));
    Mermaid[CM::Legs]->setOpacity(0);
    // Opacity does not pass down to children: the stain is hidden on its own
    // and fades in with the legs, or it would show beside the tail.
    Mermaid[CM::LegDust]->setOpacity(0);
    kit::SKEW_ACT(Mermaid[CM::Tail]);
    Mermaid[CM::LHand]->runAction(kit::rock(kHandTurn, kHandSeconds));
    Mermaid[CM::RHand]->runAction(kit::rock(-kHandTurn, kHandSeconds));
}

void Make_Human::startSchedules()
{
    Tools.showHint(1);
    startSwimmers();
    startBlink(CM::kBlink, Mermaid[CM::Eyes]);
}

// --- task 1: the pour -----------------------------------------------------------

void Make_Human::pourRule()
{
    if (Pour_Target->getTag() != kit::ToolTasks::kSpotUntreated) return;
    // Poured anywhere on her tail (where her legs will be), not only on its
    // middle; the pour itself always runs from the middle.
    const eng::Rect dot = Tools.hitDot(1)->getBoundingBox();
    if (!dot.intersectsRect(Pour_Target->getBoundingBox()) && !dot.intersectsRect(Leg_Target->getBoundingBox())) return;
    Pour_Target->setTag(kit::ToolTasks::kSpotTreated);
    T1_Pause();
}

void Make_Human::T1_Pause()
{
    Tools.holdWhileTilting(1, kPourAnchor, Pour_Target->getPosition(), kTilt, kTiltSeconds, "T1_Act",
                           [this](float dt) { T1_Act(dt); });
}

void Make_Human::T1_Act(float)
{
    kit::Start_Sound(kPourSound);
    Mermaid.holder->runAction(eng::MoveTo::create(kPourSeconds, D(kRisenAt)));
    Liquid = kit::createParticles(kLiquid);
    Liquid->setPosition(Pour_Target->getPosition());
    scaled(Liquid);
    addChild(Liquid, kBurstZ);
    eng::Sprite* bottle = Tools.toolUp(1);
    const float downY = kStreamEndY * sy;
    bottle->runAction(eng::MoveTo::create(kPourSeconds, {bottle->getPosition().x, downY}));
    bottle->runAction(eng::FadeOut::create(kPourSeconds));
    Liquid->runAction(eng::MoveTo::create(kPourSeconds, {Liquid->getPosition().x, downY}));
    Mermaid[CM::Tail]->runAction(eng::FadeOut::create(kPourSeconds));
    Mermaid[CM::Legs]->runAction(eng::FadeIn::create(kPourSeconds));
    Mermaid[CM::LegDust]->runAction(eng::FadeIn::create(kPourSeconds));
    scheduleOnce([this](float dt) { T1_Resume(dt); }, kPourSeconds, "T1_Resume");
}

void Make_Human::T1_Resume(float)
{
    Tools.resumeInput();
    if (Liquid) {
        Liquid->removeFromParent();
        Liquid = nullptr;
    }
    // The bottle's slide may have a last step left this frame: it must not
    // carry the parked bottle back into view.
    Tools.settleTool(1);
    kit::Stop_Sound();
    burst(Background, kCleanBurst);
    praise();
    for (int i = 1; i <= kit::ToolTasks::kParts; ++i) {
        const eng::Vec2 at = D(kPlaces[size_t(i - 1)]);
        flake(i)->setPosition(at);
        spot(i)->setPosition(at);
        cream(i)->setPosition(at);
    }
    Tools.offer(2);
    Tools.showHint(2);
}

// --- task 4: the cream --------------------------------------------------------------

void Make_Human::creamRule()
{
    const eng::Rect dot = Tools.hitDot(4)->getBoundingBox();
    for (int i = 1; i <= kit::ToolTasks::kParts; ++i) {
        eng::Sprite* s = spot(i);
        if (s->getTag() != kit::ToolTasks::kSpotUntreated || !dot.intersectsRect(s->getBoundingBox())) continue;
        Spot_Index = i;
        s->setTag(kit::ToolTasks::kSpotTreated);
        T4_Pause();
        // One spot per take: a second spot under the dot in this same move
        // would be marked treated without its cream.
        return;
    }
}

void Make_Human::T4_Pause()
{
    Tools.holdWhileTilting(4, kCreamAnchor, spot(Spot_Index)->getPosition(), kTilt, kTiltSeconds, "T4_Act",
                           [this](float dt) { T4_Act(dt); });
}

void Make_Human::T4_Act(float)
{
    kit::Start_Sound(kCreamSound);
    Tools.toolUp(4)->setTexture(kTubeSqueezed);
    cream(Spot_Index)->runAction(eng::ScaleTo::create(kCreamSeconds, ps));
    scheduleOnce([this](float dt) { T4_Resume(dt); }, kCreamSeconds, "T4_Resume");
}

void Make_Human::T4_Resume(float)
{
    Tools.resumeInput();
    spot(Spot_Index)->runAction(eng::FadeOut::create(kCreamFadeSeconds));
    cream(Spot_Index)->runAction(eng::FadeOut::create(kCreamFadeSeconds));
    Tools.settleTool(4);
    kit::Stop_Sound();
    Tools.releaseTool();
    T_4_Check(0);
}

// --- the end ------------------------------------------------------------------------

void Make_Human::T5_Pause()
{
    Tools.holdWhileMoving(Mermaid.holder, kHolderAt, kSinkSeconds, "T5_Resume", [this](float dt) { T5_Resume(dt); });
}

void Make_Human::T5_Resume(float)
{
    Tools.resumeInput();
    LEVEL_COMPLETE();
}
