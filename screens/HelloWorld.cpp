#include "screens/HelloWorld.h"

#include "app/AdCall_Jni.h"
#include "app/Globals.h"
#include "engine/actions/Action.h"
#include "engine/actions/WaveEffect.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/director/Director.h"
#include "kit/Answers.h"
#include "kit/IdleMotion.h"
#include "kit/Particles.h"
#include "kit/SceneRegistry.h"
#include "kit/Sound.h"
#include "kit/TapArea.h"

#include <utility>

namespace {

constexpr float kFadeSeconds = 0.5f; // to the level map
// Button press: down to 0.8 of the screen scale and back.
constexpr float kPressDepth = 0.8f;
// The play button breathes: 0.9 of its scale and back, 1 s each way.
constexpr float kPulseSeconds = 1, kPulseScale = 0.9f;
// Arms: out to their angle over 2 s and back to 0° over 2 s, all in step.
constexpr float kSwaySeconds = 2;
// The title drops from above the screen in 1 s.
constexpr float kTitleDropSeconds = 1;
// At load_btn the play button slides in over 1 s, the bottom three rise over 2 s.
constexpr float kPlaySlideSeconds = 1, kBottomRiseSeconds = 2;
// The bottom buttons start 140 / 1024 of the visible height below the screen.
constexpr float kBelowScreen = -140, kBelowScreenPer = 1024;
// Water: one 50 s wave effect on a 10 × 10 grid, repeated for ever.
constexpr float kWaveSeconds = 50, kWaveCells = 10, kWaveAmplitude = 20;
constexpr unsigned kWaves = 30;
// Schedules, in seconds after creation.
constexpr float kLoadTitleDelay = 1.5f, kLoadButtonsDelay = 1, kJellyInterval = 3;
// Jelly: five 0.1 s squashes of the title to 0.7 of one axis.
constexpr float kJellyStepSeconds = 0.1f, kJellySquash = 0.7f;
constexpr int kSceneryZ = 1, kParticlesZ = 100, kFrontCopyZ = 1, kTitleZ = 5, kButtonZ = 5;

// Every effect here plays once, as recorded: pitch 1, centred, full gain.
constexpr float kPitch = 1, kPan = 0, kGain = 1;
const char* const kTitleSound = "Title_Sound.mp3";
const char* const kPlaySound = "Play_S.mp3";
const char* const kTapSound = "Tap_3.mp3";
const char* const kSoundOnPicture = "Sound_On_BTN.png";
const char* const kSoundOffPicture = "Sound_Off_BTN.png";

// The mermaid's two blinks: her eyelids show, then her eye picture swaps.
constexpr kit::BlinkPair kLids{"CH1_Eye_Close", "CH1_Eye_Open",    kit::BlinkPair::Way::Eyelid,
                               nullptr,         "Main_Close2.png", 1};
constexpr kit::BlinkPair kEyePicture{"CH2_Eye_Close", "CH2_Eye_Open",    kit::BlinkPair::Way::TextureSwap,
                                     "Main_Eyes.png", "Main_Close1.png", 2};

// Design places of the title and the buttons once they are in.
constexpr eng::Vec2 kTitleFrom{300, 1248}, kTitleTo{312, 480};
// Play stops a little left of where it would cover the heroine's hand.
constexpr eng::Vec2 kPlayFrom{-100, 230}, kPlayTo{375, 230};
// The bottom row: more games, rate, sound; they rise to y 60.
constexpr float kMoreX = 100, kRateX = 262, kSoundX = 962, kBottomY = 60;

// The mermaid and her tree stand on the rock the background draws.
constexpr kit::KeepTogether kOnTheRock[] = {{500, 800, 512}};
constexpr eng::Color3B kBars{47, 143, 196};

eng::FiniteTimeAction* swing(float seconds, eng::Vec2 to)
{
    return eng::EaseBackInOut::create(eng::MoveTo::create(seconds, to));
}

} // namespace

bool HelloWorld::init()
{
    // 1. Base layer and the design-space scale factors.
    if (!eng::Layer::init()) return false;
    measureDesignSpace(kOnTheRock, kBars);

    // 2. Back key: the host decides.
    listenForBackKey();

    // 3. A voice still playing from the screen before stops here.
    eng::Engine::get()->audio().stopEffect(unsigned(VocalSound));

    // 4. Scenery, the mermaid, the title and the buttons, with their idle motions.
    buildScenery();
    buildCharacter();
    buildTitleAndButtons();

    // 5. The music follows the sound switch.
    showSoundState();

    // 6. Taps on the buttons; the grown-ups' gate before the store pages.
    recordTouches();
    Gate.build();

    // 7. Waving water, added last.
    buildWaves();

    // 8. The timeline.
    scheduleOnce([this](float dt) { Load_Title(dt); }, kLoadTitleDelay, "Load_Title");
    scheduleOnce([this](float dt) { load_btn(dt); }, kLoadButtonsDelay, "load_btn");
    Eyes.start(kLids, Main_Close);
    Eyes.start(kEyePicture, Main_Eyes);
    schedule([this](float dt) { Jelly_Effect(dt); }, kJellyInterval, "Jelly_Effect");
    return true;
}

void HelloWorld::buildScenery()
{
    Background = eng::Sprite::create("mainscreen_bg.png");
    Background->setPosition(visibleSize.width / 2, visibleSize.height / 2);
    Background->setScale(ps);
    addChild(Background);
    widen(Background, "mainscreen_bg.png");

    // The water reaches the layer through its wave holder (buildWaves).
    Water = eng::Sprite::create("Mian_Water.png");
    Water->setAnchorPoint({0.5f, 1});
    Water->setPosition(D(512, 568));
    Water->setScale(ps);
    widen(Water, "Mian_Water.png");

    Tree = eng::Sprite::create("Main_Tree.png");
    Tree->setAnchorPoint({0, 0});
    Tree->setPosition(D(0, 0));
    Tree->setScale(ps);
    addChild(Tree, kSceneryZ);

    Tree2 = eng::Sprite::create("Main_Tree2.png");
    Tree2->setAnchorPoint({0.5f, 0});
    Tree2->setPosition(D(660, 523));
    Tree2->setScale(ps);
    addChild(Tree2, kSceneryZ);

    Particles = kit::createParticles("BG_Part_2.plist");
    Particles->setPosition(D(512, 384));
    Particles->setScale(ps);
    addChild(Particles, kParticlesZ);
}

void HelloWorld::buildCharacter()
{
    // The back copy stands on the layer; its left arm hangs behind the front
    // copy, which carries everything else. Parts are placed in their parent's
    // own units and inherit its scale.
    Main_Char = eng::Sprite::create("Main_Char.png");
    Main_Char->setAnchorPoint({0.5f, 0});
    Main_Char->setPosition(D(660, 10));
    Main_Char->setScale(ps);
    addChild(Main_Char, kSceneryZ);

    using Field = eng::Sprite* HelloWorld::*;
    struct Part {
        Field node;
        const char* picture;
        Field parent;
        eng::Vec2 at, anchor;
    };
    const Part leftArm[] = {
        {&HelloWorld::L_Solder, "MM_C2_LSolder.png", &HelloWorld::Main_Char, {300, 345}, {0.25f, 0.9f}},
        {&HelloWorld::L_Hand, "MM_C2_LHand.png", &HelloWorld::L_Solder, {63, 12}, {0.27f, 0.9f}},
        {&HelloWorld::L_Finger, "MM_C2_LFinger.png", &HelloWorld::L_Hand, {70, 13}, {0.25f, 0.9f}},
    };
    const Part onFront[] = {
        {&HelloWorld::R_Solder, "MM_C2_RSolder.png", &HelloWorld::Char_Front, {230, 341}, {0.8f, 0.9f}},
        {&HelloWorld::R_Hand, "MM_C2_RHand.png", &HelloWorld::R_Solder, {22, 16}, {0.8f, 0.9f}},
        {&HelloWorld::R_Finger, "MM_C2_RFinger.png", &HelloWorld::R_Hand, {11, 12}, {0.9f, 0.9f}},
        {&HelloWorld::Main_Eyes, "Main_Eyes.png", &HelloWorld::Char_Front, {0, 0}, {0, 0}},
        {&HelloWorld::Main_Close, "Main_Close2.png", &HelloWorld::Char_Front, {0, 0}, {0, 0}},
        {&HelloWorld::Sholder2, "Main_Sholder2.png", &HelloWorld::Char_Front, {505, 230}, {0.7f, 0.8f}},
        {&HelloWorld::Hand2, "Main_Hand2.png", &HelloWorld::Sholder2, {28, 26}, {0.8f, 0.9f}},
    };
    auto build = [this](const Part& p) {
        eng::Sprite* s = eng::Sprite::create(p.picture);
        s->setAnchorPoint(p.anchor);
        s->setPosition(p.at);
        (this->*p.parent)->addChild(s);
        this->*p.node = s;
    };
    for (const Part& p : leftArm)
        build(p);

    Char_Front = eng::Sprite::create("Main_Char.png");
    const eng::Size body = Main_Char->getContentSize();
    Char_Front->setPosition(body.width / 2, body.height / 2);
    Main_Char->addChild(Char_Front, kFrontCopyZ);

    for (const Part& p : onFront)
        build(p);
    Main_Close->setVisible(false);

    // The arms sway in step for ever.
    struct Sway {
        eng::Sprite* node;
        float degrees;
    };
    for (const Sway& s : {Sway{Sholder2, 2}, Sway{Hand2, 2}, Sway{L_Hand, 4}, Sway{R_Hand, -4}}) {
        s.node->runAction(eng::RepeatForever::create(eng::Sequence::create(
            eng::RotateTo::create(kSwaySeconds, s.degrees), eng::RotateTo::create(kSwaySeconds, 0))));
    }
}

void HelloWorld::buildTitleAndButtons()
{
    Title = eng::Sprite::create("mainscreen_title.png");
    Title->setPosition(D(kTitleFrom.x, kTitleFrom.y));
    Title->setScale(ps);
    addChild(Title, kTitleZ);
    Title->runAction(swing(kTitleDropSeconds, D(kTitleTo.x, kTitleTo.y)));

    Play_BTN = eng::Sprite::create("mainscreen_play_btn.png");
    Play_BTN->setPosition(D(kPlayFrom.x, kPlayFrom.y));
    Play_BTN->setScale(ps);
    addChild(Play_BTN, kButtonZ);
    kit::makeTapTarget(Play_BTN);
    Play_BTN->runAction(eng::RepeatForever::create(eng::Sequence::create(
        eng::ScaleTo::create(kPulseSeconds, kPulseScale * ps), eng::ScaleTo::create(kPulseSeconds, ps))));

    // The bottom row waits below the screen.
    const float below = kBelowScreen * visibleSize.height / kBelowScreenPer;
    struct Bottom {
        eng::Sprite** node;
        const char* picture;
        float x;
    };
    const Bottom bottom[] = {
        {&More_BTN, "More_BTN.png", kMoreX},
        {&Rate_BTN, "Star_BTN.png", kRateX},
        {&Sound_BTN, MUSIC != 0 ? kSoundOnPicture : kSoundOffPicture, kSoundX},
    };
    for (const Bottom& b : bottom) {
        eng::Sprite* s = eng::Sprite::create(b.picture);
        s->setPosition(b.x * sx, below);
        s->setScale(ps);
        addChild(s, kButtonZ);
        kit::makeTapTarget(s);
        *b.node = s;
    }
}

void HelloWorld::showSoundState()
{
    auto& audio = eng::Engine::get()->audio();
    if (MUSIC != 0) {
        audio.resumeBackgroundMusic();
        Sound_BTN->setTexture(kSoundOnPicture);
    } else {
        audio.pauseBackgroundMusic();
        Sound_BTN->setTexture(kSoundOffPicture);
    }
}

void HelloWorld::buildWaves()
{
    Water_Grid = eng::GridHolder::create();
    Water_Grid->setPosition(0, 0);
    Water_Grid->addChild(Water);
    Water_Grid->runAction(eng::RepeatForever::create(
        eng::WaveEffect::create(kWaveSeconds, {kWaveCells, kWaveCells}, kWaves, kWaveAmplitude)));
    addChild(Water_Grid);
}

void HelloWorld::Load_Title(float)
{
    if (MUSIC != 1) return;
    VocalSound = int32_t(eng::Engine::get()->audio().playEffect(kTitleSound, false, kPitch, kPan, kGain));
}

void HelloWorld::load_btn(float)
{
    Play_BTN->runAction(swing(kPlaySlideSeconds, D(kPlayTo.x, kPlayTo.y)));
    const std::pair<eng::Sprite*, float> bottom[] = {{More_BTN, kMoreX}, {Rate_BTN, kRateX}, {Sound_BTN, kSoundX}};
    for (const auto& [button, x] : bottom)
        button->runAction(swing(kBottomRiseSeconds, bottomRowAt(button, x)));
}

void HelloWorld::relaidOut()
{
    // A bottom button at rest keeps clear of the edges on the new shape.
    const std::pair<eng::Sprite*, float> bottom[] = {{More_BTN, kMoreX}, {Rate_BTN, kRateX}, {Sound_BTN, kSoundX}};
    for (const auto& [button, x] : bottom) {
        if (button->getNumberOfRunningActions() == 0 && button->getPositionY() > 0)
            button->setPosition(bottomRowAt(button, x));
    }
}

eng::Vec2 HelloWorld::bottomRowAt(const eng::Sprite* button, float x) const
{
    return layout().clearOfEdges(D(x, kBottomY), button->getContentSize());
}

void HelloWorld::Jelly_Effect(float)
{
    Title->stopAllActions();
    const float squash = kJellySquash * ps;
    Title->runAction(eng::Sequence::create(
        eng::ScaleTo::create(kJellyStepSeconds, squash, ps), eng::ScaleTo::create(kJellyStepSeconds, ps, squash),
        eng::ScaleTo::create(kJellyStepSeconds, squash, ps), eng::ScaleTo::create(kJellyStepSeconds, ps, squash),
        eng::ScaleTo::create(kJellyStepSeconds, ps)));
}

void HelloWorld::sound_method()
{
    auto& audio = eng::Engine::get()->audio();
    if (MUSIC == 1) {
        audio.pauseBackgroundMusic();
        Sound_BTN->setTexture(kSoundOffPicture);
        MUSIC = 0;
    } else {
        audio.resumeBackgroundMusic();
        Sound_BTN->setTexture(kSoundOnPicture);
        MUSIC = 1;
    }
}

void HelloWorld::pressButton(eng::Sprite* button, const char* sound)
{
    kit::playEffect(sound);
    kit::press(button, ps, kPressDepth);
}

void HelloWorld::touchBegan(eng::Touch* touch)
{
    if (Gate.isOpen()) {
        Gate.touchBegan(touch->getId(), touchPoint);
        return;
    }
    // Each button takes touches a little past its picture, never into a
    // neighbour's area.
    if (kit::tapped(Play_BTN, touchPoint)) {
        pressButton(Play_BTN, kPlaySound);
        kit::switchTo(kit::scenes().levelMap(), kFadeSeconds);
    }
    if (kit::tapped(More_BTN, touchPoint)) {
        pressButton(More_BTN, kTapSound);
        Gate.open([] { AdCall_Jni::MoreGame(); });
    }
    if (kit::tapped(Rate_BTN, touchPoint)) {
        pressButton(Rate_BTN, kTapSound);
        Gate.open([] { AdCall_Jni::RateGame(); });
    }
    // The tap sound goes first, so switching sound back on is silent.
    if (kit::tapped(Sound_BTN, touchPoint)) {
        pressButton(Sound_BTN, kTapSound);
        sound_method();
    }
}

void HelloWorld::touchMoved(eng::Touch* touch)
{
    if (Gate.isOpen()) Gate.touchMoved(touch->getId(), touchPoint);
}

void HelloWorld::touchEnded(eng::Touch* touch)
{
    if (Gate.isOpen()) Gate.touchEnded(touch->getId());
}

void HelloWorld::backKey()
{
    if (Gate.isOpen()) {
        Gate.close();
        return;
    }
    AdCall_Jni::BackButtonClicked();
}
