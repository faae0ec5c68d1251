// The splash screen: its layout, the loading bar's timing and the cut to the
// title at 8 s that nothing shortens or delays.
#include "app/Globals.h"
#include "engine/director/Director.h"
#include "screens/HelloWorld.h"
#include "screens/Spash_Screen.h"
#include "tests/kit/KitTest.h"

#include <gtest/gtest.h>

using kittest::kFrame;
using testsupport::GameHarness;

namespace {

// An event due at 8 s shows up on a frame, not at the exact instant, so times are compared to
// within one frame. The extra 1e-6 keeps a difference of exactly one frame from failing on
// rounding.
constexpr double kTol = kFrame + 1e-6;
constexpr float kPosTol = 1e-2f;

GameHarness::Options splashOn(eng::Size window)
{
    GameHarness::Options o; // the normal first scene
    o.window = window;
    return o;
}

// Keeps the order of the trace, so comparing the returned vector as a whole also catches missing,
// extra or swapped lines.
std::vector<std::string> logLines(const GameHarness& h)
{
    std::vector<std::string> out;
    for (const auto& e : h.events("log"))
        out.push_back(e.str("text"));
    return out;
}

// Two shapes at two pixel sizes each. The visible height is 768 for all four, so 2048 x 1536 lays
// out like 1024 x 768 (sx 1) and 1920 x 1080 nearly like 1365 x 768 (sx about 1.333).
const eng::Size kWindows[] = {{1024, 768}, {1365, 768}, {2048, 1536}, {1920, 1080}};

TEST(Splash, IsTheFirstSceneAndLogsTheVisibleSize)
{
    for (eng::Size window : kWindows) {
        SCOPED_TRACE(window.width);
        GameHarness h(splashOn(window));
        Spash_Screen* s = kittest::firstFrame<Spash_Screen>(h);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(h.runningScene(), s) << "the splash is the scene itself";
        const eng::Size vs = h.engine().director().getVisibleSize();
        EXPECT_FLOAT_EQ(vs.height, 768);
        // Comparing the whole list demands that the size line is the one thing logged up to the
        // first frame. The values are widened to double to suit %f.
        EXPECT_EQ(logLines(h), (std::vector<std::string>{
                                   eng::format("visiablesize x: %f y: %f", double(vs.width), double(vs.height))}));
        EXPECT_NEAR(s->getSX(), vs.width / 1024, 1e-5f);
        EXPECT_FLOAT_EQ(s->getSY(), 1);
    }
}

TEST(Splash, LayoutStaysCentredOnEveryScreen)
{
    for (eng::Size window : kWindows) {
        SCOPED_TRACE(window.width);
        GameHarness h(splashOn(window));
        Spash_Screen* s = kittest::firstFrame<Spash_Screen>(h);
        const float sx = s->getSX(), sy = s->getSY();
        const eng::Size vs = h.engine().director().getVisibleSize();
        struct Row {
            const char* name;
            eng::Sprite* node;
            const char* picture;
            eng::Vec2 at;
        };
        // The bar's points are design coordinates times sx and sy: on a 1365 wide screen 512 *
        // 1.333 gives 682.5, the same as the background's vs.width / 2. The mask sits 2 points
        // above the frame.
        const Row rows[] = {
            {"background", s->background(), "Splash_BG.png", {vs.width / 2, vs.height / 2}},
            {"bar frame", s->barFrame(), "Splash_Bar_1.png", {512 * sx, 200 * sy}},
            {"bar mask", s->barMask(), "Splash_Bar_Clip.png", {512 * sx, 202 * sy}},
        };
        for (const Row& r : rows) {
            SCOPED_TRACE(r.name);
            ASSERT_NE(r.node, nullptr);
            EXPECT_EQ(kittest::pictureOf(r.node), r.picture);
            EXPECT_NEAR(r.node->getPositionX(), r.at.x, kPosTol);
            EXPECT_NEAR(r.node->getPositionY(), r.at.y, kPosTol);
            EXPECT_EQ(r.node->getAnchorPoint(), eng::Vec2(0.5f, 0.5f));
            // One factor for both axes, although sx and sy differ on a wide screen; using them
            // here would stretch the pictures.
            EXPECT_FLOAT_EQ(r.node->getScaleX(), s->getPS()); // pictures keep their shape
            EXPECT_FLOAT_EQ(r.node->getScaleY(), s->getPS());
        }
        EXPECT_NEAR(s->barFrame()->getPositionX(), vs.width / 2, kPosTol) << "the bar is centred";

        eng::ClippingNode* clip = s->barClipper();
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(clip->getStencil(), s->barMask());
        EXPECT_EQ(s->barMask()->getParent(), nullptr) << "the mask is only the stencil";
        EXPECT_FLOAT_EQ(clip->getAlphaThreshold(), 0);
        EXPECT_FALSE(clip->isInverted());
        // With the clipper at the origin and unscaled, the fill's own position is already in the
        // scene's units. The sliding test relies on this when it compares the fill with the mask
        // and the screen's centre.
        EXPECT_EQ(clip->getPosition(), eng::Vec2(0, 0));
        EXPECT_FLOAT_EQ(clip->getScaleX(), 1);
        EXPECT_FLOAT_EQ(clip->getScaleY(), 1);
        EXPECT_EQ(s->barFill()->getParent(), clip);
        EXPECT_EQ(kittest::pictureOf(s->barFill()), "Splash_Bar_2.png");
        EXPECT_FLOAT_EQ(s->barFill()->getScaleX(), s->getPS());

        // Draw order: picture, frame, then the clipped fill on top.
        EXPECT_EQ(s->getChildren(), (std::vector<eng::Node*>{s->background(), s->barFrame(), clip}));
        // Background and frame share z 1, so it is their order in the child list that keeps the
        // frame in front. The clipper's 2 lifts the fill over both.
        EXPECT_EQ(s->background()->getLocalZOrder(), 1);
        EXPECT_EQ(s->barFrame()->getLocalZOrder(), 1);
        EXPECT_EQ(clip->getLocalZOrder(), 2);
    }
}

TEST(Splash, FillSlidesFourHundredPointsInSixSeconds)
{
    for (eng::Size window : {eng::Size{1024, 768}, eng::Size{1365, 768}}) {
        SCOPED_TRACE(window.width);
        GameHarness h(splashOn(window));
        Spash_Screen* s = kittest::firstFrame<Spash_Screen>(h);
        const float centre = h.engine().director().getVisibleSize().width / 2;
        eng::Sprite* fill = s->barFill();
        // Linear: 400 points over 6 s, whatever the screen width; one frame of travel is 400 / 360 points.
        const float perFrame = 400.0f / 360;
        struct Sample {
            double at;
            float x; ///< relative to the screen's centre
        };
        // Expected x is -400 + 400 * t / 6 up to 6 s: at 1.5 s that is -300, at 4.5 s -100. The
        // sample at 7.9 checks that the full bar rests until the cut instead of moving on or
        // starting again.
        for (const Sample& p :
             {Sample{0, -400}, Sample{1.5, -300}, Sample{3, -200}, Sample{4.5, -100}, Sample{6, 0}, Sample{7.9, 0}}) {
            h.advanceTo(p.at);
            EXPECT_NEAR(fill->getPositionX(), centre + p.x, perFrame + kPosTol) << p.at;
            EXPECT_NEAR(fill->getPositionY(), 198 * s->getSY(), kPosTol) << p.at;
        }
        EXPECT_NEAR(fill->getPositionX(), s->barMask()->getPositionX(), kPosTol) << "ends centred under the mask";
    }
}

TEST(Splash, TitleAfterEightSecondsWithNoTransition)
{
    GameHarness h;
    kittest::firstFrame<Spash_Screen>(h);
    // Two frames short of 8 s, so a cut that came early by more than the tolerance would already
    // show in the next two checks.
    h.advanceTo(8 - 2 * kFrame);
    EXPECT_NE(h.screen<Spash_Screen>(), nullptr);
    // The number after the @ is the length of the transition in seconds; 0.0 means a plain cut,
    // while the title's fade to the map reads 0.5.
    EXPECT_EQ(kittest::sceneSwitches(h), (std::vector<std::string>{"Spash_Screen@0.0"}));
    h.advanceTo(8.5);
    const auto at = kittest::timesOf(h, "scene", "class", "HelloWorld");
    ASSERT_EQ(at.size(), 1u);
    EXPECT_NEAR(at[0], 8, kTol);
    EXPECT_EQ(kittest::sceneSwitches(h), (std::vector<std::string>{"Spash_Screen@0.0", "HelloWorld@0.0"}));
    EXPECT_NE(h.screen<HelloWorld>(), nullptr);
    EXPECT_FALSE(h.engine().director().isTransitioning());

    // The music started at launch plays on: nothing pauses or stops it.
    for (const auto& e : h.events("music"))
        EXPECT_TRUE(e.str("op") == "play" || e.str("op") == "resume") << e.str("op");
    // The loop above would pass on a trace with no music events too; this check proves that the
    // music is really playing.
    EXPECT_TRUE(h.audio().isMusicPlaying());
}

TEST(Splash, TapsAndKeysNeitherSkipNorDelayIt)
{
    GameHarness h(splashOn({1365, 768}));
    Spash_Screen* s = kittest::firstFrame<Spash_Screen>(h);
    // Drops the size line logged at creation, so that the log holds nothing but the points of the
    // touches below.
    h.trace().clear();
    struct Touch {
        double at;
        eng::Vec2 p;
    };
    // The taps hit the bar, a corner, the far right edge and the centre. The last one comes 0.05 s
    // before the cut, where a handler that restarted or postponed the timer would show most
    // clearly.
    const Touch taps[] = {{1, {512, 200}}, {3, {100, 700}}, {6.5, {1300, 20}}, {7.95, {682, 384}}};
    std::vector<std::string> expected;
    for (const Touch& t : taps) {
        h.advanceTo(t.at);
        h.tap(t.p.x, t.p.y);
        EXPECT_NEAR(s->getTouchPoint().x, t.p.x, 0.5f);
        EXPECT_NEAR(s->getTouchPoint().y, t.p.y, 0.5f);
        // The expected text is built from the point the screen recorded, not from the tap, so a
        // small rounding in the conversion of the touch does not break the exact comparison of
        // strings.
        expected.push_back(eng::format("x==>%f,y==>%f", double(s->getTouchPoint().x), double(s->getTouchPoint().y)));
        // The back key follows every tap. On the title it calls the host; the check for empty host
        // calls below shows that the splash does not pass it on.
        h.key(eng::kKeyBack);
    }
    // A drag records every point and logs only its release.
    h.down(10, 10);
    // Nothing is added to the expected lines for the press or the move, so a log line from either
    // would make the comparison fail.
    h.move(20, 30);
    EXPECT_NEAR(s->getTouchPoint().y, 30, 0.5f);
    h.up(40, 50);
    expected.push_back(eng::format("x==>%f,y==>%f", double(s->getTouchPoint().x), double(s->getTouchPoint().y)));
    EXPECT_EQ(logLines(h), expected);
    EXPECT_TRUE(kittest::hostCalls(h).empty());
    EXPECT_TRUE(h.effectFiles().empty());

    h.advanceTo(8.5);
    const auto at = kittest::timesOf(h, "scene", "class", "HelloWorld");
    ASSERT_EQ(at.size(), 1u);
    EXPECT_NEAR(at[0], 8, kTol);
}

} // namespace
