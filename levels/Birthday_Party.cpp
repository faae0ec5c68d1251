#include "levels/Birthday_Party.h"

#include "engine/actions/Action.h"

namespace {

// The sister stays on the right; the young mermaid swims in from off the left
// edge, and back out there when the talk is over.
constexpr eng::Vec2 kSisterAt{812, 384};
constexpr eng::Vec2 kMermaidStart{-300, 384};
constexpr eng::Vec2 kMermaidAt{212, 384};
constexpr float kMermaidArriveSeconds = 2;
constexpr float kLeaveDelaySeconds = 1, kLeaveSeconds = 5, kPopupDelaySeconds = 1;
constexpr float kDialogueStartSeconds = 3;
constexpr int kHolderZ = 1; // both characters above the background

// Idle motion: each hand rocks 2° away and back.
constexpr float kHandSeconds = 2, kHandDegrees = 2;

const kit::BlinkPair kSisterEyes{.closeName = "CH1_Eye_Close",
                                 .openName = "CH1_Eye_Open",
                                 .way = kit::BlinkPair::Way::TextureSwap,
                                 .openPicture = "BP_C1_Eyes.png",
                                 .closedPicture = "BP_C1_Close.png",
                                 .firstClose = 1};
const kit::BlinkPair kMermaidEyes{.closeName = "CH2_Eye_Close",
                                  .openName = "CH2_Eye_Open",
                                  .way = kit::BlinkPair::Way::TextureSwap,
                                  .openPicture = "BP_C1_Eyes.png",
                                  .closedPicture = "BP_C1_Close.png",
                                  .firstClose = 2};

// Both sisters talk with the same mouth pictures.
const kit::LipSeries kLips{"BP_C1_Lips_%d.png", {2, 3}, 0.3f};

// Lines 1, 3, 5 and 6 are the sister's (right), 2, 4 and 7 the young mermaid's (left).
const kit::Dialogue kDialogue{
    {
        {"Vocal_L3_1.mp3"},
        {"Vocal_L3_2.mp3"},
        {"Vocal_L3_3.mp3"},
        {"Vocal_L3_4.mp3"},
        {"Vocal_L3_5.mp3"},
        {"Vocal_L3_6.mp3"},
        {"Vocal_L3_7.mp3"},
    },
    0x6a,
    "Talk_Sign_3.png",
    kLips,
    kLips,
};

} // namespace

const kit::Dialogue* Birthday_Party::dialogue() const
{
    return &kDialogue;
}

void Birthday_Party::Lips_Anim(eng::Sprite* lips)
{
    kit::runLips(lips, kLips);
}

void Birthday_Party::buildCharacters()
{
    buildSister();
    buildMermaid();
    setSpeakerLips(Mermaid[YM::Lips], Sister[ES::Lips]);
    startIdleActions();
}

void Birthday_Party::buildSister()
{
    Sister = kit::buildRig(*this, ES::kHolderPicture, kSisterAt, kHolderZ, ES::parts());
}

void Birthday_Party::buildMermaid()
{
    Mermaid = kit::buildRig(*this, YM::kHolderPicture, kMermaidStart, kHolderZ, YM::parts(YM::kAtTheParty));
}

void Birthday_Party::startIdleActions()
{
    SKEW_ACT(Sister[ES::Tail]);
    SKEW_ACT(Mermaid[YM::Tail]);
    // The sister faces left, the young mermaid right: their hands rock in mirror.
    Sister[ES::LHand]->runAction(kit::rock(-kHandDegrees, kHandSeconds));
    Sister[ES::RHand]->runAction(kit::rock(kHandDegrees, kHandSeconds));
    Mermaid[YM::LHand]->runAction(kit::rock(kHandDegrees, kHandSeconds));
    Mermaid[YM::RHand]->runAction(kit::rock(-kHandDegrees, kHandSeconds));
}

void Birthday_Party::startSchedules()
{
    Mermaid.holder->runAction(eng::MoveTo::create(kMermaidArriveSeconds, D(kMermaidAt)));
    startSwimmers();
    startBlink(kSisterEyes, Sister[ES::Eyes]);
    startBlink(kMermaidEyes, Mermaid[YM::Eyes]);
    startDialogue(kDialogueStartSeconds);
}

void Birthday_Party::dialogueEnded()
{
    // She swims back the way she came, still facing her sister.
    using namespace eng;
    Mermaid.holder->runAction(
        Sequence::create(DelayTime::create(kLeaveDelaySeconds),
                         MoveTo::create(kLeaveSeconds, {kMermaidStart.x * sx, Mermaid.holder->getPositionY()}),
                         DelayTime::create(kPopupDelaySeconds), CallFunc::create([this] { LEVEL_COMPLETE(); })));
}
