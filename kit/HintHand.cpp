/*
 * Drives one sprite with endless loops, either a slide between two points or a pulse in place.
 * Starting a motion clears the one before it, so the loops never compete for the hand. build must
 * run first, since the other methods act on the sprite it creates.
 */
#include "kit/HintHand.h"

#include "engine/actions/Action.h"

namespace kit {

namespace {
constexpr int kHintZ = 49; // under the popup (50)
constexpr eng::Vec2 kFingertip{0.1f, 0.9f};
constexpr float kQuickSlideSeconds = 1.0f;
constexpr float kSlowSlideSeconds = 2.0f, kSlowSlideWait = 0.2f;
constexpr float kPulseSeconds = 0.5f, kPulseScale = 0.9f;
} // namespace

void HintHand::build(Slide slide)
{
    m_slide = slide;
    m_hand = eng::Sprite::create("Hint_Hand.png");
    m_hand->setAnchorPoint(kFingertip);
    m_hand->setPosition(m_layer.parkPosition());
    m_layer.scaled(m_hand);
    m_layer.addChild(m_hand, kHintZ);
}

void HintHand::slide(float x1, float y1, float x2, float y2)
{
    const eng::Vec2 from = m_layer.D(x1, y1), to = m_layer.D(x2, y2);
    m_hand->stopAllActions();
    m_hand->setPosition(from);
    eng::ActionInterval* loop = nullptr;
    if (m_slide == Slide::Slow) {
        // The move of zero seconds puts the hand back at the start, so each repeat slides the same
        // way; one slow round takes 2.2 s.
        loop = eng::Sequence::create(eng::MoveTo::create(kSlowSlideSeconds, to), eng::DelayTime::create(kSlowSlideWait),
                                     eng::MoveTo::create(0, from));
    } else {
        loop = eng::Sequence::create(eng::MoveTo::create(kQuickSlideSeconds, to), eng::MoveTo::create(0, from));
    }
    m_hand->runAction(eng::RepeatForever::create(loop));
}

void HintHand::pulse(float x, float y)
{
    const float ps = m_layer.getPS();
    m_hand->stopAllActions();
    m_hand->setPosition(m_layer.D(x, y));
    m_hand->runAction(eng::RepeatForever::create(eng::Sequence::create(
        eng::ScaleTo::create(kPulseSeconds, kPulseScale * ps), eng::ScaleTo::create(kPulseSeconds, ps))));
}

void HintHand::stop()
{
    m_hand->stopAllActions();
    // A pulse can be cut off anywhere between 0.9 and 1 times the picture scale, so the scale is
    // set anew.
    m_layer.scaled(m_hand);
    m_hand->setPosition(m_layer.parkPosition());
}

} // namespace kit
