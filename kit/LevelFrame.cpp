#include "kit/LevelFrame.h"

#include "engine/actions/Action.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/director/Engine.h"
#include "kit/Navigation.h"
#include "kit/Particles.h"
#include "kit/Sound.h"

#include <new>

namespace {
constexpr float kBackFadeSeconds = 0.5f;
constexpr float kPopSeconds = 0.2f;
constexpr float kPopScale = 0.9f;
constexpr int kBackZ = 10;
constexpr int kHintZ = 49;
constexpr int kPopupZ = 50;
constexpr int kReadyTag = 1;
} // namespace

bool LevelFrame::initFrame()
{
    // 1. Base layer.
    if (!eng::Layer::init()) return false;
    auto& events = eng::Engine::get()->events();

    // 2. Back key.
    KeyListener = eng::EventListenerKeyboard::create();
    KeyListener->onKeyReleased = [this](int code, eng::Event* e) { onKeyReleased(code, e); };
    events.addEventListenerWithSceneGraphPriority(KeyListener, this);

    // 3. Nothing of the previous scene keeps sounding on the voice slot.
    kit::clearVoiceSlot();

    // 4. The level's starting state.
    Tool_Drag = 0;
    Task_Step = 1;
    initState();

    // 5. Design-space scale factors.
    visibleSize = eng::Director::getInstance()->getVisibleSize();
    sx = visibleSize.width * 0.0009765625f;
    sy = visibleSize.height / 768;

    // 6. Dialogue lines.
    storeTexts();

    // 7-8. Background and ambient particles.
    const Look lk = look();
    Background = eng::Sprite::create(lk.background);
    Background->setPosition(D(512, 384));
    scaled(Background);
    addChild(Background, 0);
    BG_Particles = kit::createParticles(lk.particles);
    BG_Particles->setPosition(D(512, 384));
    BG_Particles->setScale(sx, sy);
    addChild(BG_Particles, 0);

    // 9-10. The level's characters, props and talk panel.
    buildCharacters();
    buildTalkPanel();

    // 11-12. Back button, hint hand, popup.
    buildKitNodes();

    // 13. Touches (not swallowed: the scene takes every touch).
    TouchListener = eng::EventListenerTouchOneByOne::create();
    TouchListener->onTouchBegan = [this](eng::Touch* t, eng::Event* e) { return onTouchBegan(t, e); };
    TouchListener->onTouchMoved = [this](eng::Touch* t, eng::Event* e) { onTouchMoved(t, e); };
    TouchListener->onTouchEnded = [this](eng::Touch* t, eng::Event* e) { onTouchEnded(t, e); };
    events.addEventListenerWithSceneGraphPriority(TouchListener, this);

    // 14. The level's timeline.
    startSchedules();
    return true;
}

void LevelFrame::buildKitNodes()
{
    Back_BTN = eng::Sprite::create("Back_BTN.png");
    Back_BTN->setPosition(D(60, 600));
    scaled(Back_BTN);
    addChild(Back_BTN, kBackZ);

    Hint_Hand = eng::Sprite::create("Hint_Hand.png");
    Hint_Hand->setAnchorPoint({0.1f, 0.9f});
    Hint_Hand->setPosition(parkPosition());
    scaled(Hint_Hand);
    addChild(Hint_Hand, kHintZ);

    Popup_BG = eng::Sprite::create("Popup_BG.png");
    Popup_BG->setPosition(D(512, 384));
    scaled(Popup_BG);
    Popup_BG->setOpacity(0);
    addChild(Popup_BG, kPopupZ);

    LC_Frame = eng::Sprite::create("LC_Frame.png");
    LC_Frame->setPosition(D(512, 1152));
    scaled(LC_Frame);
    addChild(LC_Frame, kPopupZ);

    Home_BTN = eng::Button::create("Home_BTN.png", "Home_BTN.png");
    Home_BTN->setTouchEnabled(true);
    Home_BTN->ignoreContentAdaptWithSize(false);
    Home_BTN->setPosition({150, 100});
    LC_Frame->addChild(Home_BTN, 0, kReadyTag);

    Replay_BTN = eng::Button::create("Replay_BTN.png", "Replay_BTN.png");
    Replay_BTN->setTouchEnabled(true);
    Replay_BTN->ignoreContentAdaptWithSize(false);
    Replay_BTN->setPosition({420, 100});
    LC_Frame->addChild(Replay_BTN, 0, kReadyTag);
}

void LevelFrame::storeTouchPoint(eng::Touch* touch)
{
    eng::Vec2 gl = eng::Director::getInstance()->convertToGL(touch->getLocationInView());
    touchPoint = convertToNodeSpace(gl);
}

bool LevelFrame::onTouchBegan(eng::Touch* touch, eng::Event*)
{
    levelTouchBegan(touch);
    storeTouchPoint(touch);
    if (Back_BTN->getBoundingBox().containsPoint(touchPoint) && Back_BTN->getOpacity() == 255) Back_Button_Rule();
    return true;
}

void LevelFrame::onTouchMoved(eng::Touch* touch, eng::Event*)
{
    levelTouchMoved(touch);
    storeTouchPoint(touch);
}

void LevelFrame::onTouchEnded(eng::Touch* touch, eng::Event*)
{
    levelTouchEnded(touch);
    storeTouchPoint(touch);
    eng::log("x==>%f,y==>%f", double(touchPoint.x), double(touchPoint.y));
}

void LevelFrame::onKeyReleased(int keyCode, eng::Event*)
{
    if (keyCode != eng::kKeyBack) return;
    if (eng::Scene* map = kit::createLevelMap()) eng::Director::getInstance()->replaceScene(map, kBackFadeSeconds);
}

void LevelFrame::Back_Button_Rule()
{
    kit::playEffect("Tap_3.mp3");
    Back_BTN->runAction(eng::Sequence::create(eng::ScaleTo::create(kPopSeconds, kPopScale * sx, kPopScale * sy),
                                              eng::ScaleTo::create(kPopSeconds, sx, sy)));
    if (eng::Scene* map = kit::createLevelMap()) eng::Director::getInstance()->replaceScene(map, kBackFadeSeconds);
}
