// The hint hand: slides with a jump back, pulses, and parks.
#include "kit/LevelFrame.h"
#include "tests/kit/KitTest.h"

#include <gtest/gtest.h>

using kittest::kFrame;
using testsupport::GameHarness;

namespace {

// A jump is noticed in the first frame at or after its due time, hence one frame of slack and a
// little for rounding.
constexpr double kTol = kFrame + 1e-6;

// The screens differ in how long a slide takes and whether the hand rests at the target, so each
// case carries its own timing.
struct SlideCase {
    const char* scene;
    double slide, wait; ///< seconds to the target, seconds held there
};

// A case shows as its scene in the test's name and messages.
void PrintTo(const SlideCase& c, std::ostream* os)
{
    *os << c.scene;
}

class HintHandSlide : public ::testing::TestWithParam<SlideCase> {};

TEST_P(HintHandSlide, LoopsFromToolToTargetAndJumpsBack)
{
    const SlideCase c = GetParam();
    // In this window the horizontal scale is 1365 / 1024, about 1.33, so a design position used
    // without scaling would miss: x = 100 has to land at about 133.
    GameHarness h(kittest::startAt(c.scene, 1, {1365, 768}));
    h.advance(0.2);
    auto* s = h.screen<LevelFrame>();
    eng::Sprite* hand = s->hintHand();
    const eng::Vec2 from = s->D(100, 200), to = s->D(600, 500);
    // Takes design positions, while the sprite is compared with the same points passed through D.
    s->stage().hintSlide({100, 200}, {600, 500});
    EXPECT_EQ(hand->getPosition(), from);
    const double t0 = h.now();
    const double period = c.slide + c.wait;

    std::vector<double> jumps;
    float lastX = hand->getPositionX();
    // Three full loops, with 0.1 s more because the last jump may be seen a frame late. With a
    // slide of 2 s and a wait of 0.2 s the jumps fall at 2.2, 4.4 and 6.6.
    while (h.now() < t0 + 3 * period + 0.1) {
        h.step();
        const float x = hand->getPositionX();
        // The target lies to the right of the tool, so x can only drop at a jump. While the hand
        // is held x stays equal and goes to the other branch, where u is 1.
        if (x < lastX) {
            // Back at the tool in one frame: never seen travelling backwards.
            EXPECT_NEAR(hand->getPositionX(), from.x, 0.5f) << "t " << h.now() - t0;
            EXPECT_NEAR(hand->getPositionY(), from.y, 0.5f) << "t " << h.now() - t0;
            jumps.push_back(h.now() - t0);
        } else {
            // On the way out the hand stays on the line from tool to target.
            const float u = (x - from.x) / (to.x - from.x);
            EXPECT_NEAR(hand->getPositionY(), from.y + u * (to.y - from.y), 0.01f);
        }
        // Picks the frame at the middle of the first slide only, as the time is not taken modulo
        // the period. The tolerance is one frame's travel plus half a unit: about 667 / 60 + 0.5
        // for a one-second slide.
        if (std::abs(h.now() - t0 - c.slide / 2) < kFrame / 2) {
            EXPECT_NEAR(x, (from.x + to.x) / 2, (to.x - from.x) / c.slide * kFrame + 0.5);
        }
        lastX = x;
    }
    ASSERT_EQ(jumps.size(), 3u);
    for (size_t k = 0; k < jumps.size(); ++k)
        EXPECT_NEAR(jumps[k], period * double(k + 1), kTol) << k;

    // Held at the target for the wait, if any.
    if (c.wait > 0) {
        s->stage().hintSlide({100, 200}, {600, 500});
        // One frame past the slide, well inside the 0.2 s hold. Without a wait the hand would
        // already have jumped back, which is why those cases skip this.
        h.advance(c.slide + kFrame);
        EXPECT_EQ(hand->getPosition(), to);
    }
}

INSTANTIATE_TEST_SUITE_P(Scenes, HintHandSlide,
                         ::testing::Values(SlideCase{"CleanUp_Screen", 2, 0.2}, SlideCase{"Make_Human", 2, 0.2},
                                           SlideCase{"Meet_Man", 1, 0}, SlideCase{"Dinner_Screen", 1, 0}),
                         [](const auto& info) { return std::string(info.param.scene); });

TEST(HintHand, AStoppedPulseKeepsItsScaleUntilTheHandIsParked)
{
    GameHarness h(kittest::startAt("Dinner_Screen", 1, {1365, 768}));
    h.advance(0.2);
    auto* s = h.screen<LevelFrame>();
    eng::Sprite* hand = s->hintHand();
    const float sx = s->getPS(), sy = s->getPS(); // the pictures' one scale

    s->stage().hintPulse({400, 300});
    EXPECT_EQ(hand->getPosition(), s->D(400, 300));
    h.advance(0.25);
    const float cutX = hand->getScaleX(), cutY = hand->getScaleY();
    // A quarter second is midway to the pulse's smallest size, so the scale must sit strictly
    // between 0.9 and 1 of its normal value when the slide cuts in.
    EXPECT_LT(cutX, sx * 0.99f);
    EXPECT_GT(cutX, sx * 0.9f);

    s->stage().hintSlide({100, 100}, {300, 300});
    h.advance(0.7);
    EXPECT_FLOAT_EQ(hand->getScaleX(), cutX) << "a slide does not restore the scale";
    EXPECT_FLOAT_EQ(hand->getScaleY(), cutY);

    // A full pulse reaches 0.9 of the scale factors at 0.5 s and is back at 1 s.
    s->stage().hintPulse({400, 300});
    h.advance(0.5);
    EXPECT_NEAR(hand->getScaleX(), 0.9f * sx, 0.02f);
    h.advance(0.5);
    EXPECT_NEAR(hand->getScaleX(), sx, 0.02f);
    // Leaves the next pulse unfinished, so that parking has a changed scale to put back.
    h.advance(0.25);

    s->stage().hintPark();
    EXPECT_FLOAT_EQ(hand->getScaleX(), sx);
    EXPECT_FLOAT_EQ(hand->getScaleY(), sy);
    EXPECT_EQ(hand->getNumberOfRunningActions(), 0u);
    // A second later the hand must still be parked, which shows that no leftover action carries it
    // away.
    h.advance(1);
    EXPECT_EQ(hand->getPosition(), s->parkPosition());
}

TEST(HintHand, ParkedIsOffEveryScreenShape)
{
    // From portrait to very wide, since the visible area changes shape with the window and the
    // parking place must lie outside it in each case.
    for (eng::Size window : {eng::Size{1024, 768}, eng::Size{1365, 768}, eng::Size{2560, 1080}, eng::Size{768, 1024}}) {
        GameHarness h(kittest::startAt("Fish_Screen", 1, window));
        h.advance(0.2);
        auto* s = h.screen<LevelFrame>();
        eng::Sprite* hand = s->hintHand();
        EXPECT_EQ(hand->getAnchorPoint(), eng::Vec2(0.1f, 0.9f));
        EXPECT_EQ(hand->getLocalZOrder(), 49);
        const eng::Size visible = h.engine().director().getVisibleSize();
        // The box's near edges are tested, not the position. With the anchor at (0.1, 0.9) most of
        // the picture hangs below the parked point and could still reach into view.
        EXPECT_GT(hand->getBoundingBox().getMinX(), visible.width);
        EXPECT_GT(hand->getBoundingBox().getMinY(), visible.height);
        s->stage().hintPulse({500, 500});
        h.advance(0.3);
        // Parks in the middle of a pulse, so both the place and the scale have to be restored.
        s->stage().hintPark();
        EXPECT_GT(hand->getBoundingBox().getMinX(), visible.width);
        EXPECT_FLOAT_EQ(hand->getScaleX(), s->getPS());
    }
}

} // namespace
