#include "kit/LevelFrame.h"

#include "engine/actions/Action.h"
#include "engine/director/Director.h"
#include "kit/Answers.h"
#include "kit/Particles.h"
#include "kit/SceneRegistry.h"
#include "kit/Sound.h"
#include "kit/TapArea.h"

namespace {
constexpr float kBackFadeSeconds = 0.5f;
constexpr int kBackZ = 10;
constexpr eng::Vec2 kBackAt{60, 600};
// Answers to a touch nothing took.
constexpr float kGiggleRestSeconds = 2;
constexpr const char* kGiggleSound = "Giggle.mp3";
constexpr const char* kSeaTouch = "Touch_Bubbles.plist";
constexpr const char* kLandTouch = "Touch_Sparkles.plist";
constexpr const char* kSeaParticles = "BG_Bubble.plist";
constexpr float kTouchBurstSeconds = 2; // spent by then; it goes
constexpr int kTouchBurstZ = 100;
} // namespace

bool LevelFrame::initFrame()
{
    // 1. Base layer.
    if (!eng::Layer::init()) return false;

    // 2. Back key.
    m_keyListener = listenForBackKey();

    // 3. Nothing of the previous scene keeps sounding on the voice slot.
    kit::clearVoiceSlot();

    // 4. The level's starting state.
    initState();

    // 5. Design-space layout.
    const Look lk = look();
    measureDesignSpace(lk.keepTogether, lk.bars);

    // 6. Dialogue lines.
    m_talk.setDialogue(dialogue());
    m_talk.setHooks({[this](int line) { lineShown(line); }, [this] { dialogueEnded(); }});

    // 7-8. Background and ambient particles.
    Background = layerPicture(lk.background, {512, 384}, 0);
    widen(Background, lk.background);
    BG_Particles = kit::createParticles(lk.particles);
    BG_Particles->setPosition(D(512, 384));
    BG_Particles->setScale(ps);
    addChild(BG_Particles, 0);

    // 9-10. The level's characters, props and talk panel.
    buildCharacters();
    m_talk.build();

    // 11-12. Back button, hint hand, popup.
    Back_BTN = layerPicture("Back_BTN.png", kBackAt, kBackZ);
    Back_BTN->setPosition(layout().clearOfEdges(D(kBackAt), Back_BTN->getContentSize()));
    kit::makeTapTarget(Back_BTN);
    m_hint.build(lk.handSlide);
    m_popup.build([this] { return createSameLevel(); });

    // 13. Touches (not swallowed: the scene takes every touch).
    m_touchListener = recordTouches();

    // 14. The level's timeline.
    startSchedules();
    return true;
}

eng::Sprite* LevelFrame::layerPicture(const char* file, eng::Vec2 at, int z)
{
    eng::Sprite* s = eng::Sprite::create(file);
    s->setPosition(D(at));
    scaled(s);
    addChild(s, z);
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

void LevelFrame::touchBegan(eng::Touch* touch)
{
    levelTouchBegan(touch);
    if (kit::tapped(Back_BTN, touchPoint) && Back_BTN->getOpacity() == 255) {
        leaveByBackButton();
        return;
    }
    if (!levelTookTouch()) answerTouch();
}

namespace {

/// Whether a part the character shows (a visible picture anywhere under
/// `node`, its head above the holder's body picture included) is at
/// `world`.
bool showsPartAt(const eng::Node* node, eng::Vec2 world)
{
    for (const eng::Node* c : node->getChildren()) {
        if (!c->isVisible()) continue;
        if (c->getOpacity() != 0 &&
            node->getNodeToWorldTransform().applyToRect(c->getBoundingBox()).containsPoint(world))
            return true;
        if (showsPartAt(c, world)) return true;
    }
    return false;
}

} // namespace

void LevelFrame::answerTouch()
{
    // A character is its holder: the invisible full-body picture on the
    // layer that carries the visible parts. The front-most one whose body or
    // parts are under the finger answers.
    const eng::Vec2 world = convertToWorldSpace(touchPoint);
    const auto& kids = getChildren();
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
        auto* holder = dynamic_cast<eng::Sprite*>(*it);
        if (!holder || holder == m_talk.panel() || !holder->isVisible() || holder->getOpacity() != 0 ||
            holder->getChildrenCount() == 0 || holder->getLocalZOrder() < 0 || isWidenedPicture(holder) ||
            (!holder->getBoundingBox().containsPoint(touchPoint) && !showsPartAt(holder, world)))
            continue;
        if (!m_swaying) {
            m_swaying = holder;
            kit::delight(holder);
            m_eyes.blinkNow(holder);
            scheduleOnce([this](float) { m_swaying = nullptr; }, kit::kDelightSeconds, "Sway_Rest");
        }
        if (!m_giggleResting) {
            m_giggleResting = true;
            kit::playAside(kGiggleSound);
            scheduleOnce([this](float) { m_giggleResting = false; }, kGiggleRestSeconds, "Giggle_Rest");
        }
        return;
    }
    const bool sea = std::string(look().particles) == kSeaParticles;
    eng::ParticleSystem* p = kit::createParticles(sea ? kSeaTouch : kLandTouch);
    p->setPosition(touchPoint);
    p->setScale(sx, sy);
    addChild(p, kTouchBurstZ);
    p->runAction(eng::Sequence::create(eng::DelayTime::create(kTouchBurstSeconds), eng::RemoveSelf::create()));
}

void LevelFrame::relaidOut()
{
    Back_BTN->setPosition(layout().clearOfEdges(D(kBackAt), Back_BTN->getContentSize()));
}

void LevelFrame::backKey()
{
    kit::switchTo(kit::scenes().levelMap(), kBackFadeSeconds);
}

void LevelFrame::leaveByBackButton()
{
    kit::playEffect("Tap_3.mp3");
    kit::press(Back_BTN, ps);
    kit::switchTo(kit::scenes().levelMap(), kBackFadeSeconds);
}

void LevelFrame::holdInput(bool held)
{
    auto& events = eng::Engine::get()->events();
    if (held) {
        events.pauseEventListenersForTarget(this);
    } else {
        events.resumeEventListenersForTarget(this);
    }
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
