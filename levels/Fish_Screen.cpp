/*
 * Stages a talk between two rigs, a fish and a mermaid, with no input handled here. The build step
 * makes both rigs, names their lips as the speakers' and sets the idle swings going. The schedules
 * then move the fish in, start the blinks and set the dialogue to begin once the fish has arrived.
 * When the lines are over, both holders move right, and the end of the mermaid's action sequence
 * completes the level.
 */
#include "levels/Fish_Screen.h"

#include "engine/actions/Action.h"

namespace {

// Where the fish waits, where it stops to talk, and where both leave to.
constexpr eng::Vec2 kFishStart{1736, 384};
constexpr eng::Vec2 kFishTalkAt{712, 384};
constexpr eng::Vec2 kMermaidAt{212, 384};
constexpr float kMermaidLeaveX = 1236;
constexpr float kFishArriveSeconds = 3;
constexpr float kLeaveDelaySeconds = 1, kLeaveSeconds = 5, kPopupDelaySeconds = 1;
// Counted from the start of the schedules, not from the fish's arrival: it stops at 3 s, so the
// talk begins 1 s later. Keep this above kFishArriveSeconds.
constexpr float kDialogueStartSeconds = 4;
constexpr int kHolderZ = 1; // both characters above the background

// Idle motions: fins and tail (skew), fin 1 (rotate and squeeze), hands (rotate).
constexpr float kFinSeconds = 1, kFin1TurnSeconds = 2, kHandSeconds = 2;

const kit::BlinkPair kMermaidEyes{.closeName = "M_Eye_Close",
                                  .openName = "M_Eye_Open",
                                  .way = kit::BlinkPair::Way::TextureSwap,
                                  .openPicture = "BP_C1_Eyes.png",
                                  .closedPicture = "BP_C1_Close.png",
                                  .firstClose = 1};
// No open picture is needed: the closed one lies on a separate eyelid sprite over the eyes, while
// the mermaid's eye sprite swaps its own texture.
const kit::BlinkPair kFishEyes{.closeName = "F_Eye_Close",
                               .openName = "F_Eye_Open",
                               .way = kit::BlinkPair::Way::Eyelid,
                               .openPicture = nullptr,
                               .closedPicture = "FS_Fish_Close.png",
                               .firstClose = 2};

const kit::LipSeries kFishLips{"FS_Fish_Lips_%d.png", {1, 2}, 0.3f};
const kit::LipSeries kMermaidLips{"BP_C1_Lips_%d.png", {2, 3}, 0.3f};

// Lines 1, 3, 4 and 6 are the fish's (right), 2, 5 and 7 the young mermaid's (left).
const kit::Dialogue kDialogue{
    {
        {"Vocal_L1_1.mp3"},
        {"Vocal_L1_2.mp3"},
        {"Vocal_L1_3.mp3"},
        {"Vocal_L1_4.mp3"},
        {"Vocal_L1_5.mp3"},
        {"Vocal_L1_6.mp3"},
        {"Vocal_L1_7.mp3"},
    },
    0x5a,
    "Talk_Sign_2.png",
    kMermaidLips,
    kFishLips,
};

} // namespace

const kit::Dialogue* Fish_Screen::dialogue() const
{
    // In the mask 0x5a, bit n stands for line n: bits 1, 3, 4 and 6 are set, which gives those
    // lines to the right speaker.
    return &kDialogue;
}

void Fish_Screen::buildCharacters()
{
    buildFish();
    buildMermaid();
    // Left speaker first, as in the dialogue's lip series. Both rigs must be built by now.
    setSpeakerLips(Mermaid[YM::Lips], Fish[NF::Lips]);
    startIdleActions();
}

void Fish_Screen::buildFish()
{
    Fish = kit::buildRig(*this, NF::kHolderPicture, kFishStart, kHolderZ, NF::parts());
    Fish[NF::Eyelid]->setVisible(false);
}

void Fish_Screen::buildMermaid()
{
    Mermaid = kit::buildRig(*this, YM::kHolderPicture, kMermaidAt, kHolderZ, YM::parts(YM::kWithFish));
}

void Fish_Screen::startIdleActions()
{
    using namespace eng;
    Fish[NF::Tail]->runAction(kit::swing(SkewBy::create(kFinSeconds, 5, 5), SkewTo::create(kFinSeconds, -5, -5)));
    Fish[NF::Fin2]->runAction(kit::swing(SkewBy::create(kFinSeconds, 5, 5), SkewTo::create(kFinSeconds, -5, -5)));
    Fish[NF::Fin3]->runAction(kit::swing(SkewBy::create(kFinSeconds, 10, 5), SkewTo::create(kFinSeconds, -10, -5)));
    Fish[NF::Fin1]->runAction(
        kit::swing(RotateTo::create(kFin1TurnSeconds, -2), RotateTo::create(kFin1TurnSeconds, 0)));
    // Runs alongside the turn above: one squeeze cycle takes 2 s, one turn cycle 4 s.
    Fish[NF::Fin1]->runAction(kit::swing(ScaleTo::create(kFinSeconds, 0.7f, 1), ScaleTo::create(kFinSeconds, 1, 1)));
    kit::SKEW_ACT(Mermaid[YM::Tail]);
    Mermaid[YM::LHand]->runAction(kit::rock(2, kHandSeconds));
    Mermaid[YM::RHand]->runAction(kit::rock(-2, kHandSeconds));
}

void Fish_Screen::startSchedules()
{
    Fish.holder->runAction(eng::MoveTo::create(kFishArriveSeconds, D(kFishTalkAt)));
    startSwimmers();
    startBlink(kMermaidEyes, Mermaid[YM::Eyes]);
    startBlink(kFishEyes, Fish[NF::Eyelid]);
    startDialogue(kDialogueStartSeconds);
}

void Fish_Screen::dialogueEnded()
{
    using namespace eng;
    kit::repose(Fish, NF::parts(NF::Facing::Right), true);
    // Both cover 1024 design units in the same 5 s (712 to 1736, 212 to 1236), so their spacing
    // holds as they leave.
    Fish.holder->runAction(
        Sequence::create(DelayTime::create(kLeaveDelaySeconds), MoveTo::create(kLeaveSeconds, D(kFishStart))));
    // The popup hangs on this sequence, 1 + 5 + 1 = 7 s after the talk; stopping the holder's
    // actions would lose it.
    Mermaid.holder->runAction(
        Sequence::create(DelayTime::create(kLeaveDelaySeconds),
                         MoveTo::create(kLeaveSeconds, {kMermaidLeaveX * sx, Mermaid.holder->getPositionY()}),
                         DelayTime::create(kPopupDelaySeconds), CallFunc::create([this] { LEVEL_COMPLETE(); })));
}
