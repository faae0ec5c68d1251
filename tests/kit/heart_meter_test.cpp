// The filling heart on its own layer: hidden when built, the fill rising into
// the heart over the given seconds, shown only inside the clip, hidden again.
#include "engine/scene/ClippingNode.h"
#include "kit/HeartMeter.h"
#include "tests/support/EngineFixture.h"

#include <gtest/gtest.h>

namespace {

class Stage : public kit::Factories<Stage, kit::DesignLayer> {
public:
    bool init() override
    {
        if (!eng::Layer::init()) return false;
        measureDesignSpace();
        return true;
    }
    kit::HeartMeter Heart{*this};
};

class HeartMeterTest : public testsupport::EngineFixture {
protected:
    static constexpr kit::HeartMeter::Layout kLayout{{650, 300}, {650, 120}, {0.5f, 0}, 3, 6};
};

TEST_F(HeartMeterTest, FillsFromItsStartToTheHeartThenHides)
{
    for (eng::Size window : {eng::Size{1024, 768}, eng::Size{1365, 768}}) {
        makeEngine(window);
        Stage* stage = Stage::create();
        scene->addChild(stage);
        kit::HeartMeter& h = stage->Heart;
        h.build(kLayout);

        // Back and clip hang on the layer at their z; the fill is inside the clip.
        EXPECT_EQ(h.back()->getParent(), stage);
        EXPECT_EQ(h.back()->getLocalZOrder(), 3);
        EXPECT_EQ(h.clip()->getLocalZOrder(), 6);
        EXPECT_EQ(h.fillSprite()->getParent(), h.clip());
        EXPECT_EQ(h.mask()->getParent(), nullptr);
        EXPECT_EQ(h.mask()->getPosition(), stage->D(kLayout.at));
        EXPECT_FALSE(h.back()->isVisible());
        EXPECT_FALSE(h.clip()->isVisible());
        EXPECT_EQ(h.fillSprite()->getPosition(), stage->D(kLayout.fillStart));

        h.fill(2);
        EXPECT_TRUE(h.back()->isVisible());
        EXPECT_TRUE(h.clip()->isVisible());
        advance(1);
        const float half = stage->D(0, (120 + 300) / 2.0f).y;
        EXPECT_NEAR(h.fillSprite()->getPositionY(), half, 2 * stage->getSY());
        advance(1 + kTick);
        EXPECT_EQ(h.fillSprite()->getPosition(), stage->D(kLayout.at));

        h.hide();
        EXPECT_FALSE(h.back()->isVisible());
        EXPECT_FALSE(h.clip()->isVisible());
    }
}

} // namespace
