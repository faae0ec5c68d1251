/*
 * Builds a hidden panel over a dimmed layer and runs a callback only after enough fingers have
 * stayed on its spot for the full hold. build() must come before open(), which uses the nodes it
 * makes. The touch methods keep the set of finger ids on the spot and pass each change to
 * holdChanged(), which starts or cancels the fill and the timer together. Completion and a touch
 * beside the panel both end in close().
 */
#include "screens/ParentalGate.h"

#include "engine/actions/Action.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "kit/DesignSpace.h"

namespace {
int g_fingers = 2;

constexpr int kGateZ = 110;      // over every button and the drifting particles (100)
constexpr float kShadeSize = 16; // its picture's pixels, stretched over the screen
constexpr eng::Vec2 kPanelAt{512, 384};
// In the panel's own units (480 x 300): the text in its band, the spot below.
constexpr eng::Vec2 kTextAt{240, 223};
constexpr float kTextPoints = 24, kTextWidth = 420;
constexpr const char* kTwoFingersText = "For grown-ups: hold two fingers on the circle for 3 seconds.";
constexpr const char* kMouseText = "For grown-ups: hold the mouse button on the circle for 3 seconds.";
constexpr eng::Color4B kTextColor{74, 58, 106, 255};
constexpr eng::Vec2 kSpotAt{240, 95};
constexpr const char* kHoldKey = "Gate_Hold";
} // namespace

void ParentalGate::setFingers(int fingers)
{
    // At least 1: with 0, holdChanged() would count an empty spot as held.
    g_fingers = fingers < 1 ? 1 : fingers;
}

int ParentalGate::fingers()
{
    return g_fingers;
}

void ParentalGate::build()
{
    m_root = eng::Node::create();
    m_root->setVisible(false);
    m_layer.addChild(m_root, kGateZ);

    m_shade = eng::Sprite::create("Gate_Shade.png");
    m_shade->setPosition(m_layer.D(512, 384));
    // Design size over picture size: 1024 / 16 = 64 across and 768 / 16 = 48 down, times the
    // screen factors.
    m_shade->setScale(1024 / kShadeSize * m_layer.getSX(), 768 / kShadeSize * m_layer.getSY());
    m_root->addChild(m_shade);

    m_panel = eng::Sprite::create("Gate_Panel.png");
    m_panel->setPosition(m_layer.D(kPanelAt));
    m_layer.scaled(m_panel);
    m_root->addChild(m_panel);

    // The wording is fixed here, so setFingers() has to run before build() for text and count to
    // agree.
    const char* text = g_fingers == 1 ? kMouseText : kTwoFingersText;
    m_text = eng::Label::createWithTTF(text, "arial.ttf", kTextPoints, {kTextWidth, 0}, eng::TextHAlignment::CENTER);
    m_text->setTextColor(kTextColor);
    m_text->setPosition(kTextAt);
    m_panel->addChild(m_text);

    m_spot = eng::Sprite::create("Gate_Spot.png");
    m_spot->setPosition(kSpotAt);
    m_panel->addChild(m_spot);
    m_fill = eng::Sprite::create("Gate_Fill.png");
    m_fill->setPosition(kSpotAt);
    m_fill->setScale(0);
    m_panel->addChild(m_fill);
}

void ParentalGate::open(std::function<void()> passed)
{
    m_passed = std::move(passed);
    m_held.clear();
    m_holding = false;
    m_fill->stopAllActions();
    m_fill->setScale(0);
    m_root->setVisible(true);
    m_open = true;
}

void ParentalGate::close()
{
    m_layer.unschedule(kHoldKey);
    m_fill->stopAllActions();
    m_root->setVisible(false);
    m_open = false;
    m_held.clear();
    m_holding = false;
}

bool ParentalGate::onSpot(eng::Vec2 at) const
{
    // The spot is the panel's child: its box in the panel's units.
    return m_spot->getBoundingBox().containsPoint(m_panel->convertToNodeSpace(m_layer.convertToWorldSpace(at)));
}

void ParentalGate::touchBegan(int id, eng::Vec2 at)
{
    if (!m_open) return;
    if (!m_panel->getBoundingBox().containsPoint(at)) {
        close(); // a tap beside the panel: nobody meant it
        return;
    }
    if (onSpot(at)) m_held.insert(id);
    holdChanged();
}

void ParentalGate::touchMoved(int id, eng::Vec2 at)
{
    // A finger that slides off is dropped, and sliding back does not add it again; it must lift
    // and touch anew.
    if (!m_open || !m_held.count(id) || onSpot(at)) return;
    m_held.erase(id); // slid off the spot
    holdChanged();
}

void ParentalGate::touchEnded(int id)
{
    if (!m_open) return;
    m_held.erase(id);
    holdChanged();
}

void ParentalGate::holdChanged()
{
    const bool holding = int(m_held.size()) >= g_fingers;
    // Only crossing the threshold matters: with two needed, a third finger landing or lifting
    // neither restarts the fill nor the timer.
    if (holding == m_holding) return;
    m_holding = holding;
    m_fill->stopAllActions();
    if (!holding) {
        m_layer.unschedule(kHoldKey);
        m_fill->setScale(0);
        return;
    }
    m_fill->runAction(eng::ScaleTo::create(kHoldSeconds, 1));
    m_layer.scheduleOnce(
        [this](float) {
            // Moved to a local before closing, so the callback runs with the gate shut and may
            // call open() again without replacing the function being run.
            std::function<void()> passed = std::move(m_passed);
            close();
            if (passed) passed();
        },
        kHoldSeconds, kHoldKey);
}
