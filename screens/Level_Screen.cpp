#include "screens/Level_Screen.h"

#include "app/AdCall_Jni.h"
#include "app/Globals.h"
#include "engine/actions/Action.h"
#include "engine/actions/WaveEffect.h"
#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/director/Director.h"
#include "engine/scene/GridHolder.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/storage/Settings.h"
#include "kit/Answers.h"
#include "kit/CompletionPopup.h"
#include "kit/Particles.h"
#include "kit/SceneRegistry.h"
#include "kit/Sound.h"
#include "kit/TapArea.h"

namespace {

constexpr float kFadeSeconds = 0.5f;
// The boards breathe: down to 0.9 of their scale and back.
constexpr float kPopScale = 0.9f;
constexpr float kPulseMinSeconds = 0.5f; // each half of a board's pulse: 0.5..1.5 s
// Water and trees wave for ever: 50 s effects on a 10 × 10 grid.
constexpr float kWaveSeconds = 50, kWaveCells = 10;
constexpr unsigned kWaterWaves = 5, kTreeWaves = 10;
constexpr float kWaterAmplitude = 20, kTreeAmplitude = 10;
constexpr int kForegroundZ = 3, kDecorationZ = 3, kBoardZ = 4, kBackZ = 10, kBubblesZ = 100;
// Interstitial cadence over the openings of one cycle.
constexpr int32_t kAppLovinOpening = 2, kFullScreenOpening = 3;
// A finished level's badge sits on its board's top right corner (board units);
// the light behind the next board breathes between two strengths.
constexpr eng::Vec2 kBadgeAt{112, 112};
constexpr int kGlowZ = kBoardZ - 1;
constexpr eng::Vec2 kGlowAnchor{0.5f, 0.2f}; // its middle behind the board's sign
constexpr float kGlowSeconds = 0.9f;
constexpr uint8_t kGlowLow = 90, kGlowHigh = 230;
constexpr float kGlowScaleLow = 0.9f, kGlowScaleHigh = 1.1f;

// Design positions; boards stand on their bottom centre, trees near their foot.
constexpr eng::Vec2 kBoardAt[Level_Screen::kLevels + 1] = {
    {}, {237, 66}, {644, 50}, {422, 240}, {115, 325}, {290, 528}, {558, 447}, {847, 535}, {935, 260},
};
// Slot 0 is an empty filler here and in kBoardAt, so a tree or level number is used as the index
// directly.
constexpr eng::Vec2 kTreeAt[Level_Screen::kTrees + 1] = {
    {}, {99, 82}, {742, 203}, {96, 530}, {573, 566}, {970, 500},
};

// On a wider screen the boards keep their places on the path the background
// draws between them.
constexpr kit::KeepTogether kBoardsOnPath[] = {{100, 950, 512}};
constexpr eng::Color3B kBars{47, 134, 188};
constexpr eng::Vec2 kBackAt{60, 60};

// Draws anew on each call. buildBoards() takes two values per board, so shrinking and growing
// differ: draws of 0.2 and 0.7 give 0.7 s down and 1.2 s up.
float pulseSeconds()
{
    return eng::randomUnit() + kPulseMinSeconds;
}

} // namespace

bool Level_Screen::init()
{
    // 1. Base layer.
    if (!eng::Layer::init()) return false;

    // 2. Every opening counts towards the interstitials.
    interstitialCadence();

    // 3. Back key: to the title screen, silently.
    listenForBackKey();

    // 4. A voice or tool sound of the level just left stops here.
    kit::clearVoiceSlot();

    // 5. Design-space layout.
    measureDesignSpace(kBoardsOnPath, kBars);

    // 6-8. Scenery, boards, decorations, back button.
    buildScenery();
    buildBoards();
    buildDecorations();

    // What is finished, and where to go on.
    markProgress();

    // 9. The layer only records touches; the buttons handle their own clicks.
    recordTouches();

    // 10. Waving water and trees.
    buildWaves();
    return true;
}

// LOAD_ADD is a global, so the count outlives this layer. Counting from 0, the first opening shows
// nothing, the second the AppLovin ad, and the third the full-screen ad; the reset to 0 then makes
// the fourth opening count as a first again.
void Level_Screen::interstitialCadence()
{
    ++LOAD_ADD;
    if (LOAD_ADD == kAppLovinOpening) AdCall_Jni::showAppLovinInterstitial();
    if (LOAD_ADD == kFullScreenOpening) {
        AdCall_Jni::showFullScreenAd();
        LOAD_ADD = 0;
    }
}

void Level_Screen::buildScenery()
{
    // Full-screen pictures stand on their bottom centre, so that on a wider
    // screen their side pictures continue them both ways.
    Background = eng::Sprite::create("Level_BG.png");
    Background->setAnchorPoint({0.5f, 0});
    Background->setPosition(D(512, 0));
    Background->setScale(ps);
    addChild(Background);
    widen(Background, "Level_BG.png");

    // The water reaches the layer through its wave holder.
    Water = eng::Sprite::create("Lvl_Water_Up.png");
    Water->setAnchorPoint({0.5f, 0});
    Water->setPosition(D(512, 300));
    Water->setScale(ps);
    widen(Water, "Lvl_Water_Up.png");

    Foreground = eng::Sprite::create("Level_BG_1.png");
    Foreground->setAnchorPoint({0.5f, 0});
    Foreground->setPosition(D(512, 0));
    Foreground->setScale(ps);
    addChild(Foreground, kForegroundZ);
    widen(Foreground, "Level_BG_1.png");

    Bubbles = kit::createParticles("BG_Bubble.plist");
    Bubbles->setPosition(D(512, 384));
    Bubbles->setScale(ps);
    addChild(Bubbles, kBubblesZ);
}

void Level_Screen::buildBoards()
{
    for (int t = 1; t <= kTrees; ++t) {
        Tree[size_t(t)] = eng::Sprite::create("LS_Tree.png");
        Tree[size_t(t)]->setAnchorPoint({0.5f, 0.1f});
        Tree[size_t(t)]->setScale(ps);
    }
    for (int n = 1; n <= kLevels; ++n) {
        const std::string picture = eng::format("LS_Board_%d.png", n);
        eng::Button* b = eng::Button::create(picture, picture);
        b->setTouchEnabled(true);
        b->ignoreContentAdaptWithSize(false);
        b->setAnchorPoint({0.5f, 0});
        b->setScale(ps);
        b->addClickEventListener([this, n](eng::Button*) { Board_Click(n); });
        addChild(b, kBoardZ);
        // Each board keeps its own rhythm, so they pulse out of step.
        const float down = pulseSeconds();
        const float up = pulseSeconds();
        b->runAction(eng::RepeatForever::create(
            eng::Sequence::create(eng::ScaleTo::create(down, kPopScale * ps), eng::ScaleTo::create(up, ps))));
        Board[size_t(n)] = b;
    }
    for (int n = 1; n <= kLevels; ++n)
        Board[size_t(n)]->setPosition(D(kBoardAt[n].x, kBoardAt[n].y));
    for (int t = 1; t <= kTrees; ++t)
        Tree[size_t(t)]->setPosition(D(kTreeAt[t].x, kTreeAt[t].y));
}

void Level_Screen::markProgress()
{
    const eng::Settings& store = eng::Engine::get()->settings();
    for (int n = 1; n <= kLevels; ++n) {
        if (store.getIntegerForKey(kit::CompletionPopup::finishedKey(n), 0) != 1) {
            if (!Next_Level) Next_Level = n;
            continue;
        }
        eng::Sprite* b = eng::Sprite::create("LS_Badge.png");
        b->setPosition(kBadgeAt);
        Board[size_t(n)]->addChild(b, 1);
        Badge[size_t(n)] = b;
    }
    if (!Next_Level) return;
    Glow = eng::Sprite::create("LS_Glow.png");
    Glow->setAnchorPoint(kGlowAnchor);
    Glow->setPosition(D(kBoardAt[Next_Level].x, kBoardAt[Next_Level].y));
    Glow->setScale(kGlowScaleLow * sx, kGlowScaleLow * sy);
    Glow->setOpacity(kGlowLow);
    addChild(Glow, kGlowZ);
    Glow->runAction(eng::RepeatForever::create(eng::Sequence::create(eng::FadeTo::create(kGlowSeconds, kGlowHigh),
                                                                     eng::FadeTo::create(kGlowSeconds, kGlowLow))));
    Glow->runAction(eng::RepeatForever::create(
        eng::Sequence::create(eng::ScaleTo::create(kGlowSeconds, kGlowScaleHigh * sx, kGlowScaleHigh * sy),
                              eng::ScaleTo::create(kGlowSeconds, kGlowScaleLow * sx, kGlowScaleLow * sy))));
}

void Level_Screen::buildDecorations()
{
    struct Decoration {
        const char* picture;
        eng::Vec2 at, anchor;
    };
    const Decoration decorations[] = {
        {"L_Item_1.png", {327, 342}, {0.5f, 0}},
        {"L_Item_2.png", {358, 137}, {0.5f, 0}},
        {"L_Item_3.png", {1024, 0}, {1, 0}},
    };
    for (const Decoration& d : decorations) {
        eng::Sprite* s = eng::Sprite::create(d.picture);
        s->setAnchorPoint(d.anchor);
        s->setPosition(D(d.at.x, d.at.y));
        s->setScale(ps);
        addChild(s, kDecorationZ);
    }

    Back_BTN = eng::Button::create("Back_BTN.png", "Back_BTN.png");
    Back_BTN->setTouchEnabled(true);
    Back_BTN->ignoreContentAdaptWithSize(false);
    Back_BTN->setPosition(layout().clearOfEdges(D(kBackAt), Back_BTN->getContentSize()));
    Back_BTN->setScale(ps);
    Back_BTN->addClickEventListener([this](eng::Button*) { Back_Click(); });
    addChild(Back_BTN, kBackZ);

    // Boards and the back button take touches past their pictures, each up
    // to the midline to its neighbour.
    kit::makeTapTarget(Back_BTN);
    for (int n = 1; n <= kLevels; ++n)
        kit::makeTapTarget(Board[size_t(n)]);
}

void Level_Screen::buildWaves()
{
    // The holder sits at the origin, so the sprite keeps the layer position it was given earlier.
    // It is added without a z order, unlike the foreground and boards, which name theirs.
    auto waving = [this](eng::Sprite* sprite, unsigned waves, float amplitude) {
        eng::GridHolder* holder = eng::GridHolder::create();
        holder->setPosition(0, 0);
        holder->addChild(sprite);
        holder->runAction(eng::RepeatForever::create(
            eng::WaveEffect::create(kWaveSeconds, {kWaveCells, kWaveCells}, waves, amplitude)));
        addChild(holder);
        return holder;
    };
    Water_Grid = waving(Water, kWaterWaves, kWaterAmplitude);
    for (int t = 1; t <= kTrees; ++t)
        Tree_Grid[size_t(t)] = waving(Tree[size_t(t)], kTreeWaves, kTreeAmplitude);
}

void Level_Screen::relaidOut()
{
    Back_BTN->setPosition(layout().clearOfEdges(D(kBackAt), Back_BTN->getContentSize()));
    // The trees and the water wave in holders of their own: they move here.
    for (int t = 1; t <= kTrees; ++t)
        Tree[size_t(t)]->setPosition(D(kTreeAt[t].x, kTreeAt[t].y));
}

void Level_Screen::backKey()
{
    kit::switchTo(kit::scenes().title(), kFadeSeconds);
}

void Level_Screen::Board_Click(int n)
{
    kit::playVoice(eng::format("Level_S%d.mp3", n));
    eng::Button* b = Board[size_t(n)];
    kit::press(b, ps);
    Level_Num = n;
    Level_Method();
}

void Level_Screen::Level_Method()
{
    kit::playEffect("Sparkle_S_7.mp3");
    // A number outside 1..8 ends here with the sparkle already played and no scene change.
    // Level_Num starts at 1, so a call made before any board click opens level 1.
    if (Level_Num < 1 || Level_Num > kLevels) return;
    kit::switchTo(kit::scenes().level(Level_Num), kFadeSeconds);
}

void Level_Screen::Back_Click()
{
    kit::press(Back_BTN, ps);
    kit::playEffect("Tap_5.mp3");
    kit::switchTo(kit::scenes().title(), kFadeSeconds);
}
