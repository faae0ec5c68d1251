#include "levels/Witch_Talk.h"

#include "engine/actions/Action.h"
#include "kit/Particles.h"

namespace {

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
    kit::YoungMermaid::kLips,
    kWitchLips,
};

} // namespace

const kit::Dialogue* Witch_Talk::dialogue() const
{
    return &kDialogue;
}

void Witch_Talk::charactersBuilt()
{
    // Both bottles exist from the start; the hand-over only switches which one is visible.
    Host[SW::Bottle]->setRotation(kWitchBottleTurn);
    Host[SW::Bottle]->setVisible(false);
    Mermaid[YM::Bottle]->setVisible(false);
}

void Witch_Talk::lineShown(int line)
{
    if (line == kRaiseLine) scheduleOnce([this](float dt) { Hand_Up(dt); }, kHandOverDelaySeconds, "Hand_Up");
    if (line == kGiveLine) scheduleOnce([this](float dt) { Hand_Down(dt); }, kHandOverDelaySeconds, "Hand_Down");
}

void Witch_Talk::Hand_Up(float)
{
    Host[SW::LFinger]->setTexture(kHoldingFinger);
    Host[SW::LSolder]->runAction(eng::RotateTo::create(kArmSeconds, kRaisedShoulder));
    Host[SW::LHand]->runAction(eng::RotateTo::create(kArmSeconds, kRaisedHand));
    Host[SW::LFinger]->runAction(eng::RotateTo::create(kArmSeconds, kRaisedFinger));
    // Delayed by the arm's own turning time, so the bottle appears as the arm arrives.
    scheduleOnce([this](float dt) { Hand_Act(dt); }, kArmSeconds, "Hand_Act");
}

void Witch_Talk::Hand_Act(float)
{
    eng::Sprite* bottle = Host[SW::Bottle];
    bottle->setVisible(true);
    W_Spark = kit::createParticles(kSparks);
    // Half the content size is the bottle's middle in its own units, so the sparks stay centred
    // despite its turn.
    const eng::Size size = bottle->getContentSize();
    W_Spark->setPosition(size.width / 2, size.height / 2);
    bottle->addChild(W_Spark, kSparkZ);
}

void Witch_Talk::Hand_Down(float)
{
    // The sparks go with the witch's bottle; the finger keeps its holding picture.
    Host[SW::Bottle]->setVisible(false);
    Mermaid[YM::Bottle]->setVisible(true);
    // Angle 0 undoes the three raised angles, whatever each one was.
    for (eng::Sprite* part : {Host[SW::LSolder], Host[SW::LHand], Host[SW::LFinger]})
        part->runAction(eng::RotateTo::create(kArmSeconds, 0));
}
