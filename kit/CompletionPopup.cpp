#include "kit/CompletionPopup.h"

#include "app/Globals.h"
#include "engine/actions/Action.h"
#include "engine/core/Engine.h"
#include "engine/storage/Settings.h"
#include "engine/ui/Button.h"
#include "kit/Particles.h"
#include "kit/SceneRegistry.h"
#include "kit/Sound.h"
#include "kit/TapArea.h"

namespace kit {

namespace {
constexpr int kPopupZ = 50;
constexpr float kPopupSeconds = 2.0f;
constexpr float kExitFadeSeconds = 1.0f;
// Button pops: to 0.8 of their own scale and back.
constexpr float kPopSeconds = 0.2f, kPopScale = 0.8f;
// Button states.
constexpr int kReadyTag = 1, kClickedTag = 2;
constexpr const char* kProgressKey = "COMP_LVL_1_KEY";
constexpr const char* kBurst = "BG_Part_2.plist";
constexpr const char* kClickSound = "Sparkle_S_7.mp3";
constexpr eng::Vec2 kFrameStart{512, 1152}, kFrameAt{512, 384};
constexpr eng::Vec2 kHomeAt{150, 100}, kReplayAt{420, 100};
} // namespace

void CompletionPopup::build(SceneFactory replay)
{
    m_replayScene = std::move(replay);
    m_background = eng::Sprite::create("Popup_BG.png");
    m_background->setPosition(m_layer.D(512, 384));
    m_layer.scaled(m_background);
    m_background->setOpacity(0);
    m_layer.addChild(m_background, kPopupZ);

    m_frame = eng::Sprite::create("LC_Frame.png");
    m_frame->setPosition(m_layer.D(kFrameStart));
    m_layer.scaled(m_frame);
    m_layer.addChild(m_frame, kPopupZ);

    auto button = [this](const char* picture, eng::Vec2 at, void (CompletionPopup::*click)(eng::Button*)) {
        eng::Button* b = eng::Button::create(picture, picture);
        b->setTouchEnabled(true);
        b->ignoreContentAdaptWithSize(false);
        b->setPosition(at);
        b->addClickEventListener([this, click](eng::Button* clicked) { (this->*click)(clicked); });
        m_frame->addChild(b, 0, kReadyTag);
        return b;
    };
    m_home = button("Home_BTN.png", kHomeAt, &CompletionPopup::homeClick);
    m_replay = button("Replay_BTN.png", kReplayAt, &CompletionPopup::replayClick);
    kit::makeTapTarget(m_home);
    kit::makeTapTarget(m_replay);
}

void CompletionPopup::show(const char* completeSound)
{
    // Only the popup's buttons react from here on.
    eng::Engine::get()->events().pauseEventListenersForTarget(&m_layer);

    playEffect(completeSound);
    playEffect("Well_Done.mp3");

    COMP_LVL_1 = 1;
    auto& store = eng::Engine::get()->settings();
    store.setIntegerForKey(kProgressKey, COMP_LVL_1);
    store.flush();

    burst(m_layer, m_background, kBurst);
    m_background->runAction(eng::FadeIn::create(kPopupSeconds));
    m_frame->runAction(eng::EaseBackInOut::create(eng::MoveTo::create(kPopupSeconds, m_layer.D(kFrameAt))));
}

bool CompletionPopup::press(eng::Button* button)
{
    if (button->getTag() != kReadyTag) return false;
    playEffect(kClickSound);
    button->setTag(kClickedTag);
    button->runAction(
        eng::Sequence::create(eng::ScaleTo::create(kPopSeconds, kPopScale), eng::ScaleTo::create(kPopSeconds, 1.0f)));
    return true;
}

void CompletionPopup::homeClick(eng::Button* button)
{
    if (press(button)) switchTo(scenes().levelMap(), kExitFadeSeconds);
}

void CompletionPopup::replayClick(eng::Button* button)
{
    if (press(button) && m_replayScene) switchTo(m_replayScene(), kExitFadeSeconds);
}

} // namespace kit
