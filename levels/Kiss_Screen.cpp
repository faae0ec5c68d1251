#include "levels/Kiss_Screen.h"

#include "engine/actions/Action.h"
#include "engine/actions/WaveEffect.h"
#include "engine/scene/ClippingNode.h"
#include "engine/scene/GridHolder.h"

namespace {

// Where the two wait off screen, where they stand to talk, and how near they
// come for the kiss (each 120 design units nearer the middle).
constexpr eng::Vec2 kPrinceStart{1200, -170};
constexpr eng::Vec2 kMermaidStart{-200, -100};
constexpr float kPrinceTalkX = 700, kMermaidTalkX = 300;
constexpr eng::Vec2 kPrinceKissAt{580, -170};
constexpr eng::Vec2 kMermaidKissAt{420, -100};
constexpr eng::Vec2 kFeetAnchor{0.5f, 0}; // both stand on the bottom edge of their holder
constexpr int kHolderZ = 1;

// The opening: the prince sets off at 1 s, the mermaid when he has arrived,
// the first line 6 s after she sets off.
constexpr float kPrinceSetsOffSeconds = 1;
constexpr float kWalkSeconds = 5;
constexpr float kFirstLineAfterMermaidSeconds = 6;
// A walk bobs five times: down to 0.99 of the scale over 0.5 s and back.
constexpr unsigned kBobs = 5;
constexpr float kBobSeconds = 0.5f, kBobScale = 0.99f;

// The kiss: 1 s after the last line it starts; the heart fills over 9.5 s; it
// lasts 10 s.
constexpr float kKissDelaySeconds = 1;
constexpr float kHeartFillSeconds = 9.5f;
constexpr float kKissSeconds = 10;

// The heart: back picture and mask stand at design (500, 180) on their bottom
// edge; the fill rises from design (500, 0) to (500, 180) behind the mask.
constexpr eng::Vec2 kHeartAt{500, 180};
constexpr eng::Vec2 kHeartFillStart{500, 0};
constexpr eng::Vec2 kHeartAnchor{0.5f, 0};
constexpr int kHeartBackZ = 3;
constexpr int kHeartClipZ = 6;

// The mermaid's hand: hanging at rest, reaching out during the kiss.
constexpr const char* kHandDown = "KS_C2_Hand_1.png";
constexpr eng::Vec2 kHandDownAnchor{0, 1};
constexpr const char* kHandOut = "KS_C2_Hand_2.png";
constexpr eng::Vec2 kHandOutAnchor{0, 0.8f};

// Idle motions: both faces tilt to -1 degree and back, 2 s each way.
constexpr float kFaceTiltSeconds = 2, kFaceTiltDegrees = -1;
// The water: 3D waves over a 10 x 10 grid, ten waves per 50 s, 10 high.
constexpr float kWaveSeconds = 50;
constexpr float kWaveCells = 10;
constexpr unsigned kWaves = 10;
constexpr float kWaveAmplitude = 10;

// Lines 1, 2 and 4 are the prince's (right), 3 and 5 the mermaid's (left).
const kit::Dialogue kDialogue{
    {
        {"Vocal_L8_1.mp3"},
        {"Vocal_L8_2.mp3"},
        {"Vocal_L8_3.mp3"},
        {"Vocal_L8_4.mp3"},
        {"Vocal_L8_5.mp3"},
    },
    0x16,
    "Talk_Sign_5.png",
    kit::KissMermaid::kLips,
    kit::KissPrince::kLips,
};

} // namespace

const kit::Dialogue* Kiss_Screen::dialogue() const
{
    return &kDialogue;
}

// --- building -------------------------------------------------------------------

void Kiss_Screen::buildCharacters()
{
    buildPrince();
    buildMermaid();
    buildHeart();
    setSpeakers();
    for (eng::Sprite* face : {Prince[KP::Face], Mermaid[KM::Face]}) {
        face->runAction(kit::swing(eng::RotateTo::create(kFaceTiltSeconds, kFaceTiltDegrees),
                                   eng::RotateTo::create(kFaceTiltSeconds, 0)));
    }
}

void Kiss_Screen::buildPrince()
{
    buildPrinceRig(kPrinceStart, kHolderZ);
    Prince.holder->setAnchorPoint(kFeetAnchor);
}

void Kiss_Screen::buildMermaid()
{
    buildMermaidRig(kMermaidStart, kHolderZ);
    Mermaid.holder->setAnchorPoint(kFeetAnchor);
}

void Kiss_Screen::buildHeart()
{
    Heart.build({kHeartAt, kHeartFillStart, kHeartAnchor, kHeartBackZ, kHeartClipZ});
}

void Kiss_Screen::buildWater()
{
    Water_Grid = eng::GridHolder::create();
    Water_Grid->setPosition(0, 0);
    Water = eng::Sprite::create("Lvl_Water_Up.png");
    Water->setPosition(D(512, 384));
    scaled(Water);
    widen(Water, "Lvl_Water_Up.png");
    Water_Grid->addChild(Water);
    Water_Grid->runAction(eng::RepeatForever::create(
        eng::WaveEffect::create(kWaveSeconds, {kWaveCells, kWaveCells}, kWaves, kWaveAmplitude)));
    addChild(Water_Grid);
}

// --- the timeline ---------------------------------------------------------------

void Kiss_Screen::startSchedules()
{
    startSwimmers();
    scheduleOnce([this](float dt) { Show_Char_1(dt); }, kPrinceSetsOffSeconds, "Show_Char_1");
    startBlinks();
    // Last of all: the water draws over the background and the hearts.
    buildWater();
}

void Kiss_Screen::walkIn(eng::Sprite* holder, float toX)
{
    using namespace eng;
    holder->runAction(MoveTo::create(kWalkSeconds, {D(toX, 0).x, holder->getPositionY()}));
    auto* bob = Sequence::create(ScaleTo::create(kBobSeconds, kBobScale * ps), ScaleTo::create(kBobSeconds, ps));
    holder->runAction(Repeat::create(bob, kBobs));
}

void Kiss_Screen::Show_Char_1(float)
{
    walkIn(Prince.holder, kPrinceTalkX);
    scheduleOnce([this](float dt) { Show_Char_2(dt); }, kWalkSeconds, "Show_Char_2");
}

void Kiss_Screen::Show_Char_2(float)
{
    walkIn(Mermaid.holder, kMermaidTalkX);
    startDialogue(kFirstLineAfterMermaidSeconds);
}

void Kiss_Screen::dialogueEnded()
{
    scheduleOnce([this](float dt) { Kiss_Start(dt); }, kKissDelaySeconds, "Kiss_Start");
}

void Kiss_Screen::Kiss_Start(float)
{
    Prince.holder->setPosition(D(kPrinceKissAt));
    Mermaid.holder->setPosition(D(kMermaidKissAt));
    Mermaid[KM::Hand]->setTexture(kHandOut);
    Mermaid[KM::Hand]->setAnchorPoint(kHandOutAnchor);
    Heart.fill(kHeartFillSeconds);
    scheduleOnce([this](float dt) { Kiss_Stop(dt); }, kKissSeconds, "Kiss_Stop");
}

void Kiss_Screen::Kiss_Stop(float)
{
    Prince.holder->setPosition(D(kPrinceTalkX, kPrinceStart.y));
    Mermaid.holder->setPosition(D(kMermaidTalkX, kMermaidStart.y));
    Mermaid[KM::Hand]->setTexture(kHandDown);
    Mermaid[KM::Hand]->setAnchorPoint(kHandDownAnchor);
    Heart.hide();
    LEVEL_COMPLETE();
}
