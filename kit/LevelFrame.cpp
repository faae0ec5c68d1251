#include "kit/LevelFrame.h"

#include "app/Globals.h"
#include "engine/actions/Action.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/core/Engine.h"
#include "engine/storage/Settings.h"
#include "kit/Navigation.h"
#include "kit/Particles.h"
#include "kit/Sound.h"

namespace {
// Leaving a level.
constexpr float kBackFadeSeconds = 0.5f;
constexpr float kPopupExitFadeSeconds = 1.0f;
// Button pops: back button to 0.9 of (sx, sy), popup buttons to 0.8 of 1.
constexpr float kPopSeconds = 0.2f;
constexpr float kBackPopScale = 0.9f;
constexpr float kPopupPopScale = 0.8f;
// Draw order on the layer.
constexpr int kTalkPanelZ = 10;
constexpr int kBackZ = 10;
constexpr int kHintZ = 49;
constexpr int kPopupZ = 50;
constexpr int kBurstZ = 100;
// Popup button states.
constexpr int kReadyTag = 1;
constexpr int kClickedTag = 2;
// Level complete.
constexpr float kPopupSeconds = 2.0f;
constexpr const char* kProgressKey = "COMP_LVL_1_KEY";
constexpr const char* kPopupBurst = "BG_Part_2.plist";
// Dialogue: fades and the gap between two lines.
constexpr float kTalkFadeSeconds = 0.5f;
constexpr float kLineGapSeconds = 1.0f;
constexpr eng::Vec2 kLeftSignAt{140, 150}, kRightSignAt{630, 150};
// The caption: 30 pt white text wrapped at 600, violet rim, black drop shadow.
constexpr float kCaptionPoints = 30, kCaptionWidth = 600;
constexpr eng::Color4B kCaptionOutline{141, 56, 236, 100};
constexpr int kCaptionOutlineWidth = 1;
constexpr eng::Size kCaptionShadowOffset{2, -2};
constexpr eng::Vec2 kCaptionAt{377, 91};
// Hint hand loops.
constexpr float kQuickSlideSeconds = 1.0f;
constexpr float kSlowSlideSeconds = 2.0f, kSlowSlideWait = 0.2f;
constexpr float kPulseSeconds = 0.5f, kPulseScale = 0.9f;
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
    Line_Count = 1;
    Speaker_Flag = 1;
    initState();

    // 5. Design-space scale factors.
    visibleSize = eng::Engine::get()->director().getVisibleSize();
    sx = visibleSize.width * 0.0009765625f;
    sy = visibleSize.height / 768;

    // 6. Dialogue lines.
    storeTexts();

    // 7-8. Background and ambient particles.
    const Look lk = look();
    Background = layerPicture(lk.background, {512, 384}, 0);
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

void LevelFrame::storeTexts()
{
    const kit::Dialogue* dlg = dialogue();
    if (!dlg) return;
    for (int k = 1; k <= dlg->count() && k < kit::kDialogueSlots; ++k)
        Talk_Text[size_t(k)] = std::string(dlg->lines[size_t(k - 1)].text());
}

void LevelFrame::buildTalkPanel()
{
    if (!dialogue()) return;
    Talk_Panel = eng::Sprite::create(kit::kTalkPanel);
    Talk_Panel->setAnchorPoint({0.5f, 0});
    Talk_Panel->setPosition(D(512, 0));
    scaled(Talk_Panel);
    Talk_Panel->setOpacity(0);
    addChild(Talk_Panel, kTalkPanelZ);

    Talk_Label = eng::Label::createWithTTF(Talk_Text[1], kit::kCaptionFont, kCaptionPoints, {kCaptionWidth, 0},
                                           eng::TextHAlignment::CENTER);
    Talk_Label->setTextColor(eng::Color4B::WHITE);
    Talk_Label->enableOutline(kCaptionOutline, kCaptionOutlineWidth);
    Talk_Label->enableShadow(eng::Color4B::BLACK, kCaptionShadowOffset, 0);
    Talk_Label->setPosition(kCaptionAt);
    Talk_Label->setOpacity(0);
    Talk_Panel->addChild(Talk_Label);

    Talk_Sign = eng::Sprite::create(kit::kLeftSign);
    Talk_Sign->setAnchorPoint({0.5f, 0});
    Talk_Sign->setPosition(kRightSignAt);
    Talk_Sign->setOpacity(0);
    Talk_Panel->addChild(Talk_Sign);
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
    Home_BTN->addClickEventListener([this](eng::Button* b) { Home_Click(b); });
    LC_Frame->addChild(Home_BTN, 0, kReadyTag);

    Replay_BTN = eng::Button::create("Replay_BTN.png", "Replay_BTN.png");
    Replay_BTN->setTouchEnabled(true);
    Replay_BTN->ignoreContentAdaptWithSize(false);
    Replay_BTN->setPosition({420, 100});
    Replay_BTN->addClickEventListener([this](eng::Button* b) { Replay_Click(b); });
    LC_Frame->addChild(Replay_BTN, 0, kReadyTag);
}

eng::Sprite* LevelFrame::layerPicture(const char* file, eng::Vec2 at, int z)
{
    eng::Sprite* s = eng::Sprite::create(file);
    s->setPosition(D(at));
    scaled(s);
    addChild(s, z);
    return s;
}

LevelFrame::HeartMeter LevelFrame::buildHeartMeter(const HeartMeterLayout& layout)
{
    // Shows the fill wherever the mask is not fully transparent.
    constexpr float kMaskAlphaThreshold = 0;
    HeartMeter h{};
    h.back = layerPicture("MM_Heart_Back.png", layout.at, layout.backZ);
    h.back->setAnchorPoint(layout.anchor);
    h.back->setVisible(false);

    // The clip sits at the layer's origin unscaled, so mask and fill are
    // placed in design space like layer nodes.
    h.mask = eng::Sprite::create("MM_Heart_Front.png");
    h.mask->setAnchorPoint(layout.anchor);
    h.mask->setPosition(D(layout.at));
    scaled(h.mask);

    h.clip = eng::ClippingNode::create(h.mask);
    h.clip->setPosition(0, 0);
    h.clip->setInverted(false);
    h.clip->setAlphaThreshold(kMaskAlphaThreshold);
    h.clip->setVisible(false);
    addChild(h.clip, layout.clipZ);

    h.fill = eng::Sprite::create("MM_Heart_Clip.png");
    h.fill->setAnchorPoint(layout.anchor);
    h.fill->setPosition(D(layout.fillStart));
    scaled(h.fill);
    h.clip->addChild(h.fill);
    return h;
}

eng::Sprite* LevelFrame::holderPicture(const char* file, eng::Vec2 at, int z)
{
    eng::Sprite* s = layerPicture(file, at, z);
    s->setOpacity(0);
    return s;
}

eng::Sprite* LevelFrame::partPicture(eng::Node* parent, const char* file, eng::Vec2 at, eng::Vec2 anchor, int z,
                                     bool mirrored)
{
    eng::Sprite* s = eng::Sprite::create(file);
    s->setAnchorPoint(anchor);
    s->setPosition(at);
    s->setFlippedX(mirrored);
    parent->addChild(s, z);
    return s;
}

// --- touches and keys ---------------------------------------------------------

void LevelFrame::storeTouchPoint(eng::Touch* touch)
{
    eng::Vec2 gl = eng::Engine::get()->director().convertToGL(touch->getLocationInView());
    touchPoint = convertToNodeSpace(gl);
}

bool LevelFrame::onTouchBegan(eng::Touch* touch, eng::Event*)
{
    storeTouchPoint(touch);
    levelTouchBegan(touch);
    if (Back_BTN->getBoundingBox().containsPoint(touchPoint) && Back_BTN->getOpacity() == 255) Back_Button_Rule();
    return true;
}

void LevelFrame::onTouchMoved(eng::Touch* touch, eng::Event*)
{
    storeTouchPoint(touch);
    levelTouchMoved(touch);
}

void LevelFrame::onTouchEnded(eng::Touch* touch, eng::Event*)
{
    storeTouchPoint(touch);
    levelTouchEnded(touch);
    eng::log("x==>%f,y==>%f", double(touchPoint.x), double(touchPoint.y));
}

void LevelFrame::onKeyReleased(int keyCode, eng::Event*)
{
    if (keyCode != eng::kKeyBack) return;
    leaveTo(kit::createLevelMap(), kBackFadeSeconds);
}

void LevelFrame::Back_Button_Rule()
{
    kit::playEffect("Tap_3.mp3");
    Back_BTN->runAction(eng::Sequence::create(eng::ScaleTo::create(kPopSeconds, kBackPopScale * sx, kBackPopScale * sy),
                                              eng::ScaleTo::create(kPopSeconds, sx, sy)));
    leaveTo(kit::createLevelMap(), kBackFadeSeconds);
}

void LevelFrame::leaveTo(eng::Scene* scene, float fadeSeconds)
{
    if (scene) eng::Engine::get()->director().replaceScene(scene, fadeSeconds);
}

// --- idle motion ----------------------------------------------------------------

void LevelFrame::startSwimmers()
{
    if (look().swimmers.kind == kit::Swimmers::Kind::None) return;
    schedule([this](float dt) { Cloud_Method(dt); }, kit::swimmerInterval(), "Cloud_Method");
}

void LevelFrame::Cloud_Method(float)
{
    // The field never outlives its swimmer: it is cleared when the swimmer
    // removes itself, unless a newer one has taken its place.
    eng::Sprite* s = kit::sendSwimmer(this, look().swimmers, sx, sy, [this](eng::Sprite* gone) {
        if (Swimmer == gone) Swimmer = nullptr;
    });
    if (s) Swimmer = s;
}

void LevelFrame::startBlink(const kit::BlinkPair& eyes, eng::Sprite* eye)
{
    const size_t slot = m_blinks.size();
    m_blinks.push_back({eyes, eye});
    scheduleOnce([this, slot](float) { Eye_Close(slot); }, eyes.firstClose, eyes.closeName);
}

void LevelFrame::Eye_Close(size_t slot)
{
    const Blink& b = m_blinks.at(slot);
    kit::showClosedEyes(b.eye, b.eyes);
    scheduleOnce([this, slot](float) { Eye_Open(slot); }, kit::kBlinkClosedSeconds, b.eyes.openName);
}

void LevelFrame::Eye_Open(size_t slot)
{
    const Blink& b = m_blinks.at(slot);
    kit::showOpenEyes(b.eye, b.eyes);
    scheduleOnce([this, slot](float) { Eye_Close(slot); }, kit::kBlinkOpenSeconds, b.eyes.closeName);
}

// --- dialogue -------------------------------------------------------------------

void LevelFrame::setSpeakerLips(eng::Sprite* left, eng::Sprite* right)
{
    Left_Lips = left;
    Right_Lips = right;
}

void LevelFrame::startDialogue(float delaySeconds)
{
    scheduleOnce([this](float dt) { Talk_Show(dt); }, delaySeconds, "Talk_Show");
}

void LevelFrame::Talk_Show(float)
{
    const kit::Dialogue* dlg = dialogue();
    const int k = Line_Count;
    if (!dlg || k < 1 || k > dlg->count()) return;
    const kit::DialogueLine& line = dlg->lines[size_t(k - 1)];
    lineShown(k);

    Talk_Label->setString(Talk_Text[size_t(k)]);
    Talk_Label->runAction(eng::FadeIn::create(kTalkFadeSeconds));
    if (k == 1) Talk_Panel->runAction(eng::FadeIn::create(kTalkFadeSeconds));
    kit::Talk_Sound(line.voice);
    Line_Time = line.seconds();

    if (dlg->rightSpeaks(k)) {
        Speaker_Flag = 1;
        Talk_Sign->setTexture(dlg->rightSign);
        Talk_Sign->setPosition(kRightSignAt);
        if (Right_Lips) kit::runLips(Right_Lips, dlg->rightLips);
    } else {
        Speaker_Flag = 0;
        Talk_Sign->setTexture(kit::kLeftSign);
        Talk_Sign->setPosition(kLeftSignAt);
        if (Left_Lips) kit::runLips(Left_Lips, dlg->leftLips);
    }
    Talk_Sign->runAction(eng::FadeIn::create(kTalkFadeSeconds));
    scheduleOnce([this](float dt) { Talk_Stop(dt); }, Line_Time, "Talk_Stop");
}

void LevelFrame::Talk_Stop(float)
{
    const kit::Dialogue* dlg = dialogue();
    if (!dlg) return;
    kit::clearVoiceSlot();
    if (Left_Lips) kit::restLips(Left_Lips, dlg->leftLips);
    if (Right_Lips) kit::restLips(Right_Lips, dlg->rightLips);
    Talk_Label->runAction(eng::FadeOut::create(kTalkFadeSeconds));
    Talk_Sign->runAction(eng::FadeOut::create(kTalkFadeSeconds));
    ++Line_Count;
    if (Line_Count == dlg->count() + 1) {
        Talk_Panel->runAction(eng::FadeOut::create(kTalkFadeSeconds));
        dialogueEnded();
    } else {
        scheduleOnce([this](float dt) { Talk_Show(dt); }, kLineGapSeconds, "Talk_Show");
    }
}

// --- hint hand ------------------------------------------------------------------

void LevelFrame::Hand_Move_Action(float x1, float y1, float x2, float y2)
{
    Hint_Hand->stopAllActions();
    Hint_Hand->setPosition(D(x1, y1));
    eng::ActionInterval* loop = nullptr;
    if (look().handSlide == HandSlide::Slow) {
        loop = eng::Sequence::create(eng::MoveTo::create(kSlowSlideSeconds, D(x2, y2)),
                                     eng::DelayTime::create(kSlowSlideWait), eng::MoveTo::create(0, D(x1, y1)));
    } else {
        loop = eng::Sequence::create(eng::MoveTo::create(kQuickSlideSeconds, D(x2, y2)),
                                     eng::MoveTo::create(0, D(x1, y1)));
    }
    Hint_Hand->runAction(eng::RepeatForever::create(loop));
}

void LevelFrame::Hand_Scale_Action(float x, float y)
{
    Hint_Hand->stopAllActions();
    Hint_Hand->setPosition(D(x, y));
    Hint_Hand->runAction(eng::RepeatForever::create(
        eng::Sequence::create(eng::ScaleTo::create(kPulseSeconds, kPulseScale * sx, kPulseScale * sy),
                              eng::ScaleTo::create(kPulseSeconds, sx, sy))));
}

void LevelFrame::Stop_Hand_Arrow()
{
    Hint_Hand->stopAllActions();
    Hint_Hand->setScale(sx, sy);
    Hint_Hand->setPosition(parkPosition());
}

// --- level complete ---------------------------------------------------------------

void LevelFrame::LEVEL_COMPLETE()
{
    // Only the popup's buttons react from here on.
    eng::Engine::get()->events().pauseEventListenersForTarget(this);

    kit::playEffect(look().completeSound);
    kit::playEffect("Well_Done.mp3");

    COMP_LVL_1 = 1;
    auto& store = eng::Engine::get()->settings();
    store.setIntegerForKey(kProgressKey, COMP_LVL_1);
    store.flush();

    Posi_Part(Popup_BG, kPopupBurst);
    Popup_BG->runAction(eng::FadeIn::create(kPopupSeconds));
    LC_Frame->runAction(eng::EaseBackInOut::create(eng::MoveTo::create(kPopupSeconds, D(512, 384))));
}

void LevelFrame::Posi_Part(eng::Node* node, const std::string& file)
{
    eng::Node* burst = kit::createParticles(file);
    burst->setPosition(node->getPosition());
    burst->setScale(sx, sy);
    addChild(burst, kBurstZ);
}

void LevelFrame::Home_Click(eng::Button* button)
{
    if (button->getTag() != kReadyTag) return;
    kit::playEffect("Sparkle_S_7.mp3");
    button->setTag(kClickedTag);
    button->runAction(eng::Sequence::create(eng::ScaleTo::create(kPopSeconds, kPopupPopScale),
                                            eng::ScaleTo::create(kPopSeconds, 1.0f)));
    leaveTo(kit::createLevelMap(), kPopupExitFadeSeconds);
}

void LevelFrame::Replay_Click(eng::Button* button)
{
    if (button->getTag() != kReadyTag) return;
    kit::playEffect("Sparkle_S_7.mp3");
    button->setTag(kClickedTag);
    button->runAction(eng::Sequence::create(eng::ScaleTo::create(kPopSeconds, kPopupPopScale),
                                            eng::ScaleTo::create(kPopSeconds, 1.0f)));
    leaveTo(createSameLevel(), kPopupExitFadeSeconds);
}
