#include "levels/Witch_Talk.h"

#include "engine/actions/Action.h"
#include "kit/Particles.h"

namespace {

// The witch stays on the right; the young mermaid swims in from off the left
// edge, and back out there with the bottle when the talk is over.
constexpr eng::Vec2 kWitchAt{812, 384};
constexpr eng::Vec2 kMermaidStart{-300, 384};
constexpr eng::Vec2 kMermaidAt{212, 384};
constexpr float kMermaidArriveSeconds = 2;
constexpr float kLeaveDelaySeconds = 1, kLeaveSeconds = 5, kPopupDelaySeconds = 1;
constexpr float kDialogueStartSeconds = 3;
constexpr int kHolderZ = 1; // both characters above the background

// Idle motion: the young mermaid's hands rock 2° away and back; the witch's arms keep still.
constexpr float kHandSeconds = 2, kHandDegrees = 2;

// The hand-over: lines 6 and 7 each start a step 2 s in; the arm turns in 1 s
// and the bottle shows once it is up.
constexpr int kRaiseLine = 6, kGiveLine = 7;
constexpr float kHandOverDelaySeconds = 2;
constexpr float kArmSeconds = 1;
constexpr float kRaisedShoulder = 40, kRaisedHand = -10, kRaisedFinger = 20;
constexpr float kWitchBottleTurn = -50;
constexpr int kSparkZ = 100;
constexpr const char* kHoldingFinger = "Witch_LFinger2.png";
constexpr const char* kSparks = "Small_Spark.plist";

const kit::BlinkPair kWitchEyes{.closeName = "CH1_Eye_Close",
                                .openName = "CH1_Eye_Open",
                                .way = kit::BlinkPair::Way::TextureSwap,
                                .openPicture = "BP_C1_Eyes.png",
                                .closedPicture = "Witch_Close.png",
                                .firstClose = 1};
const kit::BlinkPair kMermaidEyes{.closeName = "CH2_Eye_Close",
                                  .openName = "CH2_Eye_Open",
                                  .way = kit::BlinkPair::Way::TextureSwap,
                                  .openPicture = "BP_C1_Eyes.png",
                                  .closedPicture = "BP_C1_Close.png",
                                  .firstClose = 2};

const kit::LipSeries kMermaidLips{"BP_C1_Lips_%d.png", {2, 3}, 0.3f};
const kit::LipSeries kWitchLips{"Witch_Lips_%d.png", {2, 3, 4}, 0.2f};

// Lines 1, 3, 5 and 6 are the witch's (right), 2, 4 and 7 the young mermaid's (left).
const kit::Dialogue kDialogue{
    {
        {"Vocal_L4_1.mp3"},
        {"Vocal_L4_2.mp3"},
        {"Vocal_L4_3.mp3"},
        {"Vocal_L4_4.mp3"},
        {"Vocal_L4_5.mp3"},
        {"Vocal_L4_6.mp3"},
        {"Vocal_L4_7.mp3"},
    },
    0x6a,
    "Talk_Sign_4.png",
    kMermaidLips,
    kWitchLips,
};

} // namespace

const kit::Dialogue* Witch_Talk::dialogue() const
{
    return &kDialogue;
}

void Witch_Talk::Lips_Anim(eng::Sprite* lips)
{
    kit::runLips(lips, kMermaidLips);
}

void Witch_Talk::WLips_Anim(eng::Sprite* lips)
{
    kit::runLips(lips, kWitchLips);
}

void Witch_Talk::buildCharacters()
{
    buildWitch();
    buildMermaid();
    setSpeakerLips(Mermaid[YM::Lips], Witch[SW::Lips]);
    startIdleActions();
}

void Witch_Talk::buildWitch()
{
    Witch = kit::buildRig(*this, SW::kHolderPicture, kWitchAt, kHolderZ, SW::parts());
    Witch[SW::Bottle]->setRotation(kWitchBottleTurn);
    Witch[SW::Bottle]->setVisible(false);
}

void Witch_Talk::buildMermaid()
{
    Mermaid = kit::buildRig(*this, YM::kHolderPicture, kMermaidStart, kHolderZ, YM::parts(YM::kAtTheWitch));
    Mermaid[YM::Bottle]->setVisible(false);
}

void Witch_Talk::startIdleActions()
{
    SKEW_ACT(Witch[SW::Tail]);
    SKEW_ACT(Mermaid[YM::Tail]);
    Mermaid[YM::LHand]->runAction(kit::rock(kHandDegrees, kHandSeconds));
    Mermaid[YM::RHand]->runAction(kit::rock(-kHandDegrees, kHandSeconds));
}

void Witch_Talk::startSchedules()
{
    Mermaid.holder->runAction(eng::MoveTo::create(kMermaidArriveSeconds, D(kMermaidAt)));
    startSwimmers();
    startBlink(kWitchEyes, Witch[SW::Eyes]);
    startBlink(kMermaidEyes, Mermaid[YM::Eyes]);
    startDialogue(kDialogueStartSeconds);
}

void Witch_Talk::lineShown(int line)
{
    if (line == kRaiseLine) scheduleOnce([this](float dt) { Hand_Up(dt); }, kHandOverDelaySeconds, "Hand_Up");
    if (line == kGiveLine) scheduleOnce([this](float dt) { Hand_Down(dt); }, kHandOverDelaySeconds, "Hand_Down");
}

void Witch_Talk::Hand_Up(float)
{
    Witch[SW::LFinger]->setTexture(kHoldingFinger);
    Witch[SW::LSolder]->runAction(eng::RotateTo::create(kArmSeconds, kRaisedShoulder));
    Witch[SW::LHand]->runAction(eng::RotateTo::create(kArmSeconds, kRaisedHand));
    Witch[SW::LFinger]->runAction(eng::RotateTo::create(kArmSeconds, kRaisedFinger));
    scheduleOnce([this](float dt) { Hand_Act(dt); }, kArmSeconds, "Hand_Act");
}

void Witch_Talk::Hand_Act(float)
{
    eng::Sprite* bottle = Witch[SW::Bottle];
    bottle->setVisible(true);
    W_Spark = kit::createParticles(kSparks);
    const eng::Size size = bottle->getContentSize();
    W_Spark->setPosition(size.width / 2, size.height / 2);
    bottle->addChild(W_Spark, kSparkZ);
}

void Witch_Talk::Hand_Down(float)
{
    // The sparks go with the witch's bottle; the finger keeps its holding picture.
    Witch[SW::Bottle]->setVisible(false);
    Mermaid[YM::Bottle]->setVisible(true);
    for (eng::Sprite* part : {Witch[SW::LSolder], Witch[SW::LHand], Witch[SW::LFinger]})
        part->runAction(eng::RotateTo::create(kArmSeconds, 0));
}

void Witch_Talk::dialogueEnded()
{
    // She swims back the way she came with the bottle, still facing the witch.
    using namespace eng;
    Mermaid.holder->runAction(
        Sequence::create(DelayTime::create(kLeaveDelaySeconds),
                         MoveTo::create(kLeaveSeconds, {kMermaidStart.x * sx, Mermaid.holder->getPositionY()}),
                         DelayTime::create(kPopupDelaySeconds), CallFunc::create([this] { LEVEL_COMPLETE(); })));
}
