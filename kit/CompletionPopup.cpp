/*
 * Prepares the end-of-level popup out of sight, then records the finished level and brings the
 * popup in, and finally leads to another scene. build() has to run before show(), which uses the
 * background and frame without checking them. Every click handler first passes through the private
 * press(), whose button tag lets a button act once, and then picks the scene to fade to.
 */
#include "kit/CompletionPopup.h"

#include "app/Globals.h"
#include "engine/actions/Action.h"
#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/storage/Settings.h"
#include "engine/ui/Button.h"
#include "kit/Answers.h"
#include "kit/Particles.h"
#include "kit/SceneRegistry.h"
#include "kit/Sound.h"
#include "kit/TapArea.h"

namespace kit {

namespace {
constexpr int kPopupZ = 50;
constexpr float kPopupSeconds = 2.0f;
constexpr float kExitFadeSeconds = 1.0f;
// Button presses: to 0.8 of their own scale and back.
constexpr float kPressDepth = 0.8f;
// Button states.
constexpr int kReadyTag = 1, kClickedTag = 2;
constexpr const char* kProgressKey = "COMP_LVL_1_KEY";
constexpr const char* kBurst = "BG_Part_2.plist";
constexpr const char* kClickSound = "Sparkle_S_7.mp3";
// The frame starts 768 units, one design height, above its resting place (1152 - 384).
constexpr eng::Vec2 kFrameStart{512, 1152}, kFrameAt{512, 384};
constexpr eng::Vec2 kHomeAt{150, 100}, kReplayAt{420, 100};
constexpr eng::Vec2 kNextAt{285, 100}; // between the two
} // namespace

void CompletionPopup::build(SceneFactory replay)
{
    m_replayScene = std::move(replay);
    m_background = eng::Sprite::create("Popup_BG.png");
    m_background->setPosition(m_layer.D(512, 384));
    m_layer.scaled(m_background);
    m_background->setOpacity(0);
    m_layer.addChild(m_background, kPopupZ);
    m_layer.widen(m_background, "Popup_BG.png");

    m_frame = eng::Sprite::create("LC_Frame.png");
    m_frame->setPosition(m_layer.D(kFrameStart));
    m_layer.scaled(m_frame);
    m_layer.addChild(m_frame, kPopupZ);

    // The buttons are children of the frame, so `at` is in the frame's own units, not passed
    // through D(), and they ride in with it.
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
    m_next = button("Next_BTN.png", kNextAt, &CompletionPopup::nextClick);
    kit::makeTapTarget(m_home);
    kit::makeTapTarget(m_replay);
    kit::makeTapTarget(m_next);
}

// Level 3 gives "LEVEL_DONE_3_KEY". Changing the pattern would orphan marks already stored on
// players' devices.
std::string CompletionPopup::finishedKey(int level)
{
    return eng::format("LEVEL_DONE_%d_KEY", level);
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
    // This level's own mark, for the map (the flag above is the same for all).
    const eng::Node* scene = m_layer.getParent();
    // A result of 0, also used when the layer has no parent, writes no mark; the shared flag is
    // stored either way.
    if (const int n = scene ? scenes().levelOf(scene->getName()) : 0) store.setIntegerForKey(finishedKey(n), 1);
    store.flush();

    burst(m_layer, m_background, kBurst);
    m_background->runAction(eng::FadeIn::create(kPopupSeconds));
    // Its side pictures (a wide screen) fade in with it: opacity does not reach children.
    for (eng::Node* side : m_background->getChildren())
        side->runAction(eng::FadeIn::create(kPopupSeconds));
    // The easing backs away slightly before the drop and overshoots before it settles.
    m_frame->runAction(eng::EaseBackInOut::create(eng::MoveTo::create(kPopupSeconds, m_layer.D(kFrameAt))));
}

bool CompletionPopup::press(eng::Button* button)
{
    // The tag changes at the first click, so further taps on this button during the exit fade do
    // nothing.
    if (button->getTag() != kReadyTag) return false;
    playEffect(kClickSound);
    button->setTag(kClickedTag);
    // Needs the kit:: prefix, because inside the class plain `press` finds the member function.
    // The buttons rest at scale 1 within the frame, so this one dips to 0.8.
    kit::press(button, 1, kPressDepth);
    return true;
}

void CompletionPopup::homeClick(eng::Button* button)
{
    if (press(button)) switchTo(scenes().levelMap(), kExitFadeSeconds);
}

void CompletionPopup::nextClick(eng::Button* button)
{
    if (!press(button)) return;
    const eng::Node* scene = m_layer.getParent();
    const int n = scene ? scenes().levelOf(scene->getName()) : 0;
    // With 10 levels, 1 to 9 lead to the level after, 10 leads to the ending if that scene is
    // registered, and a scene that is no level (0) falls through to the map.
    if (n >= 1 && n < scenes().levelCount()) {
        switchTo(scenes().level(n + 1), kExitFadeSeconds);
    } else if (n == scenes().levelCount() && scenes().has(kEndingScene)) {
        switchTo(scenes().create(kEndingScene), kExitFadeSeconds);
    } else {
        switchTo(scenes().levelMap(), kExitFadeSeconds);
    }
}

void CompletionPopup::replayClick(eng::Button* button)
{
    // press() comes first, so the button pops and sounds even without a factory; the second test
    // avoids calling an empty std::function, which would throw.
    if (press(button) && m_replayScene) switchTo(m_replayScene(), kExitFadeSeconds);
}

} // namespace kit
