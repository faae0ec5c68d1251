// Blinks, tail sway and the swimmers that keep a level alive.
#include "engine/base/Ref.h"
#include "engine/core/Engine.h"
#include "engine/director/Director.h"
#include "kit/IdleMotion.h"
#include "levels/Fish_Screen.h"
#include "tests/kit/KitTest.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>

using kittest::kFrame;
using testsupport::GameHarness;

namespace {

// One frame for a change that is seen late, plus rounding.
constexpr double kTol = kFrame + 1e-6;

// Each character's eyes: closed 0.2 s in every 3.2 s, the fish 1 s after the mermaid.
TEST(Blink, ClosedForAFifthOfASecondEveryThreePointTwoSeconds)
{
    GameHarness h(kittest::startAt("Fish_Screen"));
    auto* s = kittest::firstFrame<Fish_Screen>(h);
    ASSERT_NE(s, nullptr);
    // Follows one character's eyes from frame to frame; `was` holds the last frame's state, so
    // only changes are written down.
    struct Eyes {
        const char* who;
        // The two characters blink in different ways: the mermaid's sprite swaps its picture,
        // while the fish has a separate eyelid that is shown and hidden.
        std::function<bool()> closed;
        double firstClose;
        std::vector<double> closes, opens;
        bool was = false;
    };
    std::vector<Eyes> eyes;
    eyes.push_back({"mermaid", [s] { return kittest::pictureOf(s->mermaidEyes()) == "BP_C1_Close.png"; }, 1.0, {}, {}});
    eyes.push_back({"fish", [s] { return s->fishEyelid()->isVisible(); }, 2.0, {}, {}});
    EXPECT_EQ(kittest::pictureOf(s->mermaidEyes()), "BP_C1_Eyes.png");
    EXPECT_FALSE(s->fishEyelid()->isVisible());

    // Long enough for twelve blinks of each: the fish's twelfth close is due at 2 + 11 × 3.2 =
    // 37.2 s.
    while (h.now() < 40) {
        h.step();
        for (Eyes& e : eyes) {
            const bool now = e.closed();
            if (now && !e.was) e.closes.push_back(h.now());
            if (!now && e.was) e.opens.push_back(h.now());
            e.was = now;
        }
    }
    for (const Eyes& e : eyes) {
        ASSERT_GE(e.closes.size(), 12u) << e.who << ": blinks go on during and after the dialogue";
        for (size_t k = 0; k < e.closes.size(); ++k) {
            // Measured from the start and not from the blink before, so a small error in the
            // period would add up and fail: the mermaid closes at 1, 4.2, 7.4 and so on.
            EXPECT_NEAR(e.closes[k], e.firstClose + 3.2 * double(k), kTol) << e.who << " close " << k;
            // The run may end with the eyes shut, which leaves the last close without an opening.
            if (k < e.opens.size()) {
                EXPECT_NEAR(e.opens[k] - e.closes[k], 0.2, kTol) << e.who << " open " << k;
            }
        }
    }
    // The mermaid's eye swap returns to the open picture, not to some other one.
    h.advanceTo(eyes[0].opens.back() + 0.5);
    EXPECT_EQ(kittest::pictureOf(s->mermaidEyes()), "BP_C1_Eyes.png");
}

TEST(TailSway, SwingsWithinItsRandomBoundsAndRepeatsTheSameValues)
{
    GameHarness h(kittest::startAt("Fish_Screen", 5));
    auto* tail = kittest::firstFrame<Fish_Screen>(h)->mermaidTail();
    std::vector<float> xs, ys;
    while (h.now() < 30) {
        h.step();
        xs.push_back(tail->getSkewX());
        ys.push_back(tail->getSkewY());
    }
    for (const auto* series : {&xs, &ys}) {
        const auto& v = *series;
        // The first swing goes from 0 by 1..5 degrees.
        size_t firstPeak = 1;
        // Climbs to the last sample before the first fall; equal neighbours count as still rising.
        while (firstPeak + 1 < v.size() && v[firstPeak + 1] >= v[firstPeak])
            ++firstPeak;
        EXPECT_GE(v[firstPeak], 1 - 1e-3);
        EXPECT_LE(v[firstPeak], 5 + 1e-3);
        // Every way back ends at the same skew, between -2 and -1 degrees (seen
        // within one frame of the turn: at most 7 degrees a second).
        constexpr float kOneFrame = 7.0f / 60;
        std::vector<float> lows;
        // A low is a sample below the one before and not above the one after, so a flat bottom is
        // counted once, at its first sample.
        for (size_t i = firstPeak + 1; i + 1 < v.size(); ++i)
            if (v[i] < v[i - 1] && v[i] <= v[i + 1]) lows.push_back(v[i]);
        ASSERT_GE(lows.size(), 5u);
        for (float low : lows) {
            // The bounds are drawn once and then repeated. A new draw for each swing would spread
            // the lows by more than a frame's movement.
            EXPECT_NEAR(low, lows[0], kOneFrame);
            EXPECT_GE(low, -2 - 1e-3);
            EXPECT_LE(low, -1 + kOneFrame);
        }
        // The upper bound holds for the whole run, not just for the first swing.
        const float hi = *std::max_element(v.begin(), v.end());
        EXPECT_LE(hi, 5 + 1e-3);
    }
}

// What the test saw of one swimmer, from its send to its removal.
struct Seen {
    // Holding a reference keeps the sprite readable after its layer drops it. It also keeps its
    // address from being reused, so comparing pointers reliably tells a new swimmer from an old
    // one.
    eng::RefPtr<eng::Sprite> sprite;
    std::string picture;
    // -1 means the swimmer was still on its layer when the watch ended.
    double born = 0, gone = -1;
    eng::Vec2 start, last;
    bool flipped = false;
};

// Steps frame by frame until the given time and records each swimmer in the order sent.
std::vector<Seen> watchSwimmers(GameHarness& h, double until)
{
    auto* s = kittest::firstFrame<LevelFrame>(h);
    std::vector<Seen> seen;
    while (h.now() < until) {
        h.step();
        // The screen names only its latest swimmer, so a changed pointer marks a new one. Earlier
        // ones are followed through the list until they leave.
        if (s->swimmer() && (seen.empty() || seen.back().sprite.get() != s->swimmer())) {
            eng::Sprite* f = s->swimmer();
            seen.push_back(
                {f, kittest::pictureOf(f), h.now(), -1, f->getPosition(), f->getPosition(), f->isFlippedX()});
        }
        for (Seen& w : seen) {
            if (w.gone >= 0) continue;
            // Having no parent means the swimmer was removed. `last` then keeps the position from
            // the frame before.
            if (w.sprite->getParent()) {
                w.last = w.sprite->getPosition();
            } else {
                w.gone = h.now();
            }
        }
    }
    return seen;
}

TEST(Swimmers, FishComeFromEitherSideMirroredFromTheLeft)
{
    struct Case {
        uint32_t seed;
        eng::Size window;
    };
    bool fromLeft = false, fromRight = false;
    std::vector<double> intervals;
    for (const Case& c : {Case{3, {1024, 768}}, Case{8, {1365, 768}}}) {
        GameHarness h(kittest::startAt("Fish_Screen", c.seed, c.window));
        const float sx = kittest::firstFrame<LevelFrame>(h)->getSX();
        // With at most 8 s between fish, 70 s leaves time for the eight asked for below.
        auto seen = watchSwimmers(h, 70);
        ASSERT_GE(seen.size(), 8u);
        // The first gap sets the interval for this visit, and every later gap is compared with it.
        const double interval = seen[1].born - seen[0].born;
        EXPECT_GE(interval, 4 - kTol);
        EXPECT_LE(interval, 8 + kTol);
        intervals.push_back(interval);
        for (size_t i = 0; i < seen.size(); ++i) {
            const Seen& w = seen[i];
            SCOPED_TRACE(eng::format("seed %u swimmer %zu (%s)", c.seed, i, w.picture.c_str()));
            if (i > 0) {
                EXPECT_NEAR(w.born - seen[i - 1].born, interval, kTol) << "one interval per visit";
            }
            int n = 0;
            ASSERT_EQ(std::sscanf(w.picture.c_str(), "Fish_%d.png", &n), 1);
            EXPECT_GE(n, 1);
            EXPECT_LE(n, 8);
            EXPECT_GE(w.start.y, 0);
            EXPECT_LE(w.start.y, 768);
            EXPECT_EQ(w.last.y, w.start.y);
            EXPECT_FLOAT_EQ(w.sprite->getScaleX(), 1); // one scale for both axes: the height's
            const bool right = w.start.x > 0;
            (right ? fromRight : fromLeft) = true;
            // Both ends lie outside the 1024 design width and are stretched by the horizontal
            // scale, so at a width of 1365 the fish start near 1600 or -267.
            EXPECT_FLOAT_EQ(w.start.x, (right ? 1200 : -200) * sx);
            EXPECT_EQ(w.flipped, !right) << "a fish from the left faces right";
            // Fish still swimming when the watch ends have no crossing time or end point to check.
            if (w.gone >= 0) {
                // Seen last in the frame before it reached the edge: 1400 design units in 10 s at most.
                EXPECT_NEAR(w.last.x, (right ? -200 : 1200) * sx, 140 * sx * kFrame + 1e-2);
                EXPECT_GE(w.gone - w.born, 10 - kTol);
                // Two tolerances, because both the sending and the removal may be noticed a frame
                // late.
                EXPECT_LE(w.gone - w.born, 15 + 2 * kTol);
            }
        }
    }
    // Both sides must turn up over the two runs together; a single seed need not show them both.
    EXPECT_TRUE(fromLeft && fromRight);
    EXPECT_NE(intervals[0], intervals[1]) << "each visit draws its own interval";
}

TEST(Swimmers, CloudsKeepToTheirBandAndAlwaysComeFromTheRight)
{
    struct Case {
        kit::Swimmers swimmers;
        int low, high;
    };
    GameHarness h(kittest::startAt("Fish_Screen", 4, {1365, 768}));
    auto* layer = kittest::firstFrame<LevelFrame>(h);
    const float sx = layer->getSX();
    const size_t before = layer->getChildrenCount();
    for (const Case& c : {Case{kit::kHighClouds, 650, 768}, Case{kit::kTopClouds, 700, 768}}) {
        int lowest = 10000, highest = -1;
        // Enough random draws to come near both ends of the band. Fixed seeds keep the result the
        // same on each run.
        for (int i = 0; i < 300; ++i) {
            // Called directly, without the level's schedule, so all clouds are sent in the same
            // frame.
            eng::Sprite* cloud = kit::sendSwimmer(layer, c.swimmers, sx, 1);
            ASSERT_NE(cloud, nullptr);
            EXPECT_EQ(kittest::pictureOf(cloud), "Cloud.png");
            EXPECT_FALSE(cloud->isFlippedX());
            EXPECT_FLOAT_EQ(cloud->getPositionX(), 1200 * sx);
            lowest = std::min(lowest, int(cloud->getPositionY()));
            highest = std::max(highest, int(cloud->getPositionY()));
        }
        EXPECT_GE(lowest, c.low);
        EXPECT_LE(highest, c.high);
        // In whole numbers, the band from 650 to 768 must be covered by at least 118 × 9 / 10 =
        // 106 units.
        EXPECT_GE(highest - lowest, (c.high - c.low) * 9 / 10) << "the whole band is used";
    }
    // Every cloud removes itself once it has crossed.
    h.advance(16);
    // The six hundred clouds must be gone. The slack of 5 leaves room for what the running level
    // adds by itself, such as its own fish.
    EXPECT_LT(layer->getChildrenCount(), before + 5);
}

} // namespace

// A level frame that sends swimmers only when told to.
class SwimProbe : public LevelScene<SwimProbe> {
protected:
    Look look() const override { return {"Play_BG_2.png", "BG_Bubble.plist"}; }
};

namespace {

TEST(Swimmers, TheFieldLetsGoOfASwimmerThatHasCrossed)
{
    GameHarness h(kittest::startAt("Fish_Screen", 12));
    h.advance(0.1);
    eng::Engine::get()->director().replaceScene(SwimProbe::createScene());
    h.step();
    auto* s = h.screen<SwimProbe>();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->swimmer(), nullptr);
    s->Cloud_Method(0);
    eng::Sprite* first = s->swimmer();
    ASSERT_NE(first, nullptr);
    h.advance(8);
    // Sent while the first is still crossing, so the field moves on to the second although both
    // are on the layer.
    s->Cloud_Method(0);
    eng::Sprite* second = s->swimmer();
    EXPECT_NE(second, first);
    h.advance(8); // the first has crossed; the field keeps the second
    EXPECT_EQ(s->swimmer(), second);
    // The second has now had 16 s, more than the longest crossing of 15 s that the fish test
    // allows. At the check before it had only 8 s, less than the shortest of 10 s.
    h.advance(8);
    EXPECT_EQ(s->swimmer(), nullptr) << "the field never names a swimmer that is gone";
}

} // namespace
