// The frame every level stands on: layout rule, back key, back button, touch log.
#include "app/Globals.h"
#include "engine/base/Log.h"
#include "kit/SceneRegistry.h"
#include "levels/Birthday_Party.h"
#include "tests/support/GameHarness.h"

#include <gtest/gtest.h>

using testsupport::GameHarness;

namespace {

// Options for a run that opens straight on the level. The result is a plain value, so a test can
// still change it before building the harness, as the voice slot test does with launch.
GameHarness::Options level(eng::Size window = {1024, 768})
{
    GameHarness::Options o;
    o.start = "Birthday_Party";
    o.window = window;
    return o;
}

// Turns each scene event into "class@fade" with one decimal, in order. Comparing the whole list
// also catches an extra or repeated switch, and the start scene counts as the first entry.
std::vector<std::string> sceneSwitches(const GameHarness& h)
{
    std::vector<std::string> out;
    for (const auto& e : h.events("scene"))
        out.push_back(e.str("class") + "@" + eng::format("%.1f", e.number("fade")));
    return out;
}

TEST(Frame, DesignSpaceOnFourByThreeAndSixteenByNine)
{
    struct Case {
        eng::Size window;
        float sx;
        float backX;
    };
    // On 4:3 the back button stands 24 clear of the left edge (design x 60 would be 10).
    const Case cases[] = {{{1024, 768}, 1.0f, 74}, {{1365, 768}, 1365.0f / 1024, 80}, {{1920, 1080}, 1.3333f, 80}};
    // The window is fixed when the harness is built, so each case gets its own. For 1920x1080, a
    // height of 768 gives a width of 1365.33, and 1365.33 / 1024 is the 1.3333 expected; the
    // button's 80 is 60 times that.
    for (const Case& c : cases) {
        GameHarness h(level(c.window));
        h.advance(0.1);
        auto* s = h.screen<Birthday_Party>();
        ASSERT_NE(s, nullptr);
        EXPECT_NEAR(s->getSX(), c.sx, 1e-3);
        EXPECT_FLOAT_EQ(s->getSY(), 1.0f);
        EXPECT_NEAR(s->backButton()->getPositionX(), c.backX, 0.1);
        EXPECT_FLOAT_EQ(s->backButton()->getPositionY(), 600);
        EXPECT_FLOAT_EQ(s->backButton()->getScaleX(), s->getPS()); // pictures keep their shape
        EXPECT_FLOAT_EQ(s->backButton()->getScaleY(), s->getPS());
        EXPECT_EQ(s->backButton()->getLocalZOrder(), 10);
        // Parked nodes are far off every screen.
        EXPECT_GT(s->hintHand()->getPositionX(), 1e6);
    }
}

TEST(Frame, BackKeyGoesToTheLevelMapOtherKeysDoNothing)
{
    GameHarness h(level());
    h.advance(0.5);
    // 5 and 7 lie on either side of 6, the back key, so a range check in place of an exact match
    // would show.
    for (int code : {0, 5, 7, 59, 62})
        h.key(code);
    h.advance(0.5);
    EXPECT_EQ(sceneSwitches(h), (std::vector<std::string>{"Birthday_Party@0.0"}));
    h.key(6);
    h.advance(1.0);
    EXPECT_EQ(sceneSwitches(h), (std::vector<std::string>{"Birthday_Party@0.0", "Level_Screen@0.5"}));
}

TEST(Frame, BackButtonWorksOnlyAtFullOpacity)
{
    GameHarness h(level());
    h.advance(0.5);
    auto* s = h.screen<Birthday_Party>();
    // One step below full, so a button that only looks opaque must still refuse the tap. The point
    // tapped is its centre on 4:3.
    s->backButton()->setOpacity(254);
    h.tap(74, 600);
    h.advance(0.5);
    EXPECT_EQ(sceneSwitches(h).size(), 1u) << "a fading back button does nothing";
    EXPECT_TRUE(h.effectFiles().empty());

    s->backButton()->setOpacity(255);
    h.tap(74, 600);
    // Nothing is advanced after this tap, so the sound and the switch must both be logged by the
    // time it returns.
    auto files = h.effectFiles();
    EXPECT_EQ(files, (std::vector<std::string>{"Tap_3.mp3"}));
    EXPECT_EQ(sceneSwitches(h).back(), "Level_Screen@0.5");
}

TEST(Frame, BackButtonIsSilentWithSoundOff)
{
    GameHarness h(level());
    h.advance(0.5);
    // Set once the level is up, so the value has to be read at the tap. It mutes the sound but
    // must not hold back the scene change.
    MUSIC = 0;
    h.tap(74, 600);
    EXPECT_TRUE(h.effectFiles().empty());
    EXPECT_EQ(sceneSwitches(h).back(), "Level_Screen@0.5");
}

TEST(Frame, TouchEndLogsTheDesignPoint)
{
    GameHarness h(level({1365, 768}));
    h.advance(0.5);
    h.down(300, 200);
    h.move(310, 220);
    // The release point differs from the down and move points, so only the release can give the
    // values below. Both fractions are exact in binary, which lets the text and the vector be
    // compared exactly.
    h.up(320.5f, 240.25f);
    auto logs = h.events("log");
    ASSERT_FALSE(logs.empty());
    EXPECT_EQ(logs.back().str("text"), "x==>320.500000,y==>240.250000");
    EXPECT_EQ(h.screen<Birthday_Party>()->getTouchPoint(), eng::Vec2(320.5f, 240.25f));
}

TEST(Frame, CreatingALevelClearsTheVoiceSlot)
{
    GameHarness::Options o = level();
    // Launch is held back so that the globals can be filled before the level is created.
    o.launch = false;
    GameHarness h(o);
    VocalSound = 41;
    VocalSoundFlag = 1;
    h.launch();
    EXPECT_EQ(VocalSoundFlag, 0);
    bool stopped = false;
    // Other effects may be stopped during launch too, so the whole list is searched for the id.
    for (const auto& e : h.events("effect_stop"))
        if (e.integer("id") == 41) stopped = true;
    EXPECT_TRUE(stopped);
}

TEST(Frame, FactoriesGiveASceneWithOneLayer)
{
    GameHarness h(level());
    eng::Scene* scene = Birthday_Party::createScene();
    ASSERT_EQ(scene->getChildrenCount(), 1u);
    EXPECT_NE(dynamic_cast<Birthday_Party*>(scene->getChildren()[0]), nullptr);
    EXPECT_EQ(scene->displayName(), "Scene"); // only the registry names scenes
    EXPECT_EQ(kit::scenes().create("Birthday_Party")->displayName(), "Birthday_Party");
}

} // namespace
