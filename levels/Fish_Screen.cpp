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
constexpr float kDialogueStartSeconds = 4;
constexpr int kHolderZ = 1;  // both characters above the background
constexpr int kVisibleZ = 1; // the visible body copy above the parts behind it

// Idle motions: fins and tail (skew), fin 1 (rotate and squeeze), hands (rotate).
constexpr float kFinSeconds = 1, kFin1TurnSeconds = 2, kHandSeconds = 2;

const kit::BlinkPair kMermaidEyes{.closeName = "M_Eye_Close",
                                  .openName = "M_Eye_Open",
                                  .way = kit::BlinkPair::Way::TextureSwap,
                                  .openPicture = "BP_C1_Eyes.png",
                                  .closedPicture = "BP_C1_Close.png",
                                  .firstClose = 1};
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
    return &kDialogue;
}

void Fish_Screen::Lips_Anim_1(eng::Sprite* lips)
{
    kit::runLips(lips, kFishLips);
}
void Fish_Screen::Lips_Anim_2(eng::Sprite* lips)
{
    kit::runLips(lips, kMermaidLips);
}

void Fish_Screen::buildCharacters()
{
    buildFish();
    buildMermaid();
    setSpeakerLips(Mermaid[YM::Lips], Fish_Lips);
    startIdleActions();
}

void Fish_Screen::buildFish()
{
    Fish_Holder = holderPicture("FS_Fish_Body.png", kFishStart, kHolderZ);
    Fish_Wing_2 = partPicture(Fish_Holder, "FS_Fish_Wing_2.png", {145, 15}, {0.5f, 1});
    Fish_Wing_3 = partPicture(Fish_Holder, "FS_Fish_Wing_3.png", {190, 230});
    Fish_Tail = partPicture(Fish_Holder, "FS_Fish_Tail.png", {347, 121}, {0, 0.45f});
    const eng::Size size = Fish_Holder->getContentSize();
    Fish_Body =
        partPicture(Fish_Holder, "FS_Fish_Body.png", {size.width / 2, size.height / 2}, {0.5f, 0.5f}, kVisibleZ);
    Fish_Close = partPicture(Fish_Body, "FS_Fish_Close.png", {0, 0}, {0, 0});
    Fish_Close->setVisible(false);
    Fish_Lips = partPicture(Fish_Body, "FS_Fish_Lips_1.png", {0, 0}, {0, 0});
    Fish_Wing_1 = partPicture(Fish_Body, "FS_Fish_Wing_1.png", {190, 50}, {0, 0.6f});
}

void Fish_Screen::buildMermaid()
{
    Mermaid = kit::buildRig(*this, YM::kHolderPicture, kMermaidAt, kHolderZ, YM::parts(YM::kWithFish));
}

void Fish_Screen::startIdleActions()
{
    using namespace eng;
    Fish_Tail->runAction(kit::swing(SkewBy::create(kFinSeconds, 5, 5), SkewTo::create(kFinSeconds, -5, -5)));
    Fish_Wing_2->runAction(kit::swing(SkewBy::create(kFinSeconds, 5, 5), SkewTo::create(kFinSeconds, -5, -5)));
    Fish_Wing_3->runAction(kit::swing(SkewBy::create(kFinSeconds, 10, 5), SkewTo::create(kFinSeconds, -10, -5)));
    Fish_Wing_1->runAction(kit::swing(RotateTo::create(kFin1TurnSeconds, -2), RotateTo::create(kFin1TurnSeconds, 0)));
    Fish_Wing_1->runAction(kit::swing(ScaleTo::create(kFinSeconds, 0.7f, 1), ScaleTo::create(kFinSeconds, 1, 1)));
    SKEW_ACT(Mermaid[YM::Tail]);
    Mermaid[YM::LHand]->runAction(kit::rock(2, kHandSeconds));
    Mermaid[YM::RHand]->runAction(kit::rock(-2, kHandSeconds));
}

void Fish_Screen::startSchedules()
{
    Fish_Holder->runAction(eng::MoveTo::create(kFishArriveSeconds, D(kFishTalkAt)));
    startSwimmers();
    startBlink(kMermaidEyes, Mermaid[YM::Eyes]);
    startBlink(kFishEyes, Fish_Close);
    startDialogue(kDialogueStartSeconds);
}

void Fish_Screen::turnFish()
{
    for (eng::Sprite* s :
         {Fish_Holder, Fish_Wing_2, Fish_Wing_3, Fish_Tail, Fish_Body, Fish_Lips, Fish_Close, Fish_Wing_1})
        s->setFlippedX(true);
    Fish_Wing_2->setPosition(200, 15);
    Fish_Wing_3->setPosition(160, 230);
    Fish_Tail->setAnchorPoint({1, 0.45f});
    Fish_Tail->setPosition(5, 121);
    Fish_Wing_1->setAnchorPoint({1, 0.6f});
    Fish_Wing_1->setPosition(170, 50);
}

void Fish_Screen::dialogueEnded()
{
    using namespace eng;
    turnFish();
    Fish_Holder->runAction(
        Sequence::create(DelayTime::create(kLeaveDelaySeconds), MoveTo::create(kLeaveSeconds, D(kFishStart))));
    Mermaid.holder->runAction(
        Sequence::create(DelayTime::create(kLeaveDelaySeconds),
                         MoveTo::create(kLeaveSeconds, {kMermaidLeaveX * sx, Mermaid.holder->getPositionY()}),
                         DelayTime::create(kPopupDelaySeconds), CallFunc::create([this] { LEVEL_COMPLETE(); })));
}
