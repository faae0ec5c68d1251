#include "kit/HeartMeter.h"

#include "engine/actions/Action.h"
#include "engine/scene/ClippingNode.h"

namespace kit {

void HeartMeter::build(const Layout& layout)
{
    // Shows the fill wherever the mask is not fully transparent.
    constexpr float kMaskAlphaThreshold = 0;
    m_at = layout.at;
    m_back = eng::Sprite::create("MM_Heart_Back.png");
    m_back->setPosition(m_layer.D(layout.at));
    m_layer.scaled(m_back);
    m_layer.addChild(m_back, layout.backZ);
    m_back->setAnchorPoint(layout.anchor);
    m_back->setVisible(false);

    // The clip sits at the layer's origin unscaled, so mask and fill are
    // placed in design space like layer nodes.
    m_mask = eng::Sprite::create("MM_Heart_Front.png");
    m_mask->setAnchorPoint(layout.anchor);
    m_mask->setPosition(m_layer.D(layout.at));
    m_layer.scaled(m_mask);

    m_clip = eng::ClippingNode::create(m_mask);
    m_clip->setPosition(0, 0);
    m_clip->setInverted(false);
    m_clip->setAlphaThreshold(kMaskAlphaThreshold);
    m_clip->setVisible(false);
    m_layer.addChild(m_clip, layout.clipZ);

    m_fill = eng::Sprite::create("MM_Heart_Clip.png");
    m_fill->setAnchorPoint(layout.anchor);
    m_fill->setPosition(m_layer.D(layout.fillStart));
    m_layer.scaled(m_fill);
    m_clip->addChild(m_fill);
}

void HeartMeter::fill(float seconds)
{
    m_back->setVisible(true);
    m_clip->setVisible(true);
    m_fill->runAction(eng::MoveTo::create(seconds, m_layer.D(m_at)));
}

void HeartMeter::hide()
{
    m_back->setVisible(false);
    m_clip->setVisible(false);
}

} // namespace kit
