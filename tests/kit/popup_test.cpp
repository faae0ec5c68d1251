// Level complete: input off, fanfare, progress stored, popup in; home and
// replay act once.
#include "app/Globals.h"
#include "engine/director/Director.h"
#include "engine/scene/Label.h"
#include "engine/storage/Settings.h"
#include "kit/LevelFrame.h"
#include "kit/SceneRegistry.h"
#include "levels/Ending_Screen.h"
#include "levels/Fish_Screen.h"
#include "screens/Level_Screen.h"
#include "tests/kit/KitTest.h"

#include <gtest/gtest.h>

using kittest::kFrame;
using testsupport::GameHarness;

namespace {

// One frame of slack and a hair for rounding. A loop that steps until a time plus kTol ends at
// least one whole frame past that time, so an action due exactly then has had its last step.
constexpr double kTol = kFrame + 1e-6;

// One level and the sound its completion plays first; the second sound is the same for every
// level. The scene string starts the level, looks up its number and names the test, so it must be
// unique in the list and hold only characters gtest allows in a test name.
struct CompleteCase {
    const char* scene;
    const char* firstSound;
};

// A case shows as its scene in the test's name and messages.
void PrintTo(const CompleteCase& c, std::ostream* os)
{
    *os << c.scene;
}

// Holds no harness, because the start scene depends on the parameter and is known only inside the
// test body.
class LevelComplete : public ::testing::TestWithParam<CompleteCase> {};

// Checks in two stages: first what LEVEL_COMPLETE does within the call itself, with no frame
// stepped, then what its actions have done two seconds later.
TEST_P(LevelComplete, StoresTheFlagPlaysTheFanfareAndDropsThePopup)
{
    const CompleteCase c = GetParam();
    // Wider than 4:3 on purpose: D moves x here (512 lands at 682.5), so a popup placed without D
    // would fail. At 1024 x 768 both would be the same point.
    GameHarness h(kittest::startAt(c.scene, 1, {1365, 768}));
    h.advance(0.5);
    auto* s = h.screen<LevelFrame>();
    EXPECT_EQ(s->popupBackground()->getOpacity(), 0);
    // 1152 is 384 + 768, a full screen height above the place where the frame comes to rest.
    EXPECT_EQ(s->popupFrame()->getPosition(), s->D(512, 1152));
    // From here on the trace holds only what LEVEL_COMPLETE causes, not the sounds of the level's
    // start.
    h.trace().clear();

    const size_t childrenBefore = s->getChildrenCount();
    const double t0 = h.now();
    s->LEVEL_COMPLETE();
    EXPECT_EQ(h.effectFiles(), (std::vector<std::string>{c.firstSound, "Well_Done.mp3"}));
    EXPECT_EQ(COMP_LVL_1, 1);
    // The one progress flag every level stores, then this level's own mark
    // for the map; no other key changes, one flush for both.
    const auto stores = h.events("store");
    // The level number comes from the registry, so the expected key follows the scene and is not
    // repeated in the case list.
    const int n = kit::scenes().levelOf(c.scene);
    // Must be an ASSERT: the lines below index both entries.
    ASSERT_EQ(stores.size(), 2u);
    EXPECT_EQ(stores[0].str("key"), "COMP_LVL_1_KEY");
    EXPECT_EQ(stores[0].integer("value"), 1);
    EXPECT_EQ(stores[1].str("key"), "LEVEL_DONE_" + std::to_string(n) + "_KEY");
    EXPECT_EQ(stores[1].integer("value"), 1);
    EXPECT_EQ(h.events("flush").size(), 1u);
    EXPECT_EQ(h.engine().settings().getIntegerForKey("COMP_LVL_1_KEY"), 1);

    // The sparkles sit on the popup background, above everything.
    ASSERT_EQ(s->getChildrenCount(), childrenBefore + 1);
    // The call adds exactly one child, and with the highest z it is the last in the list. The
    // popup's two parts, at z 50, stay below it.
    eng::Node* burst = s->getChildren().back();
    EXPECT_EQ(burst->getLocalZOrder(), 100);
    EXPECT_EQ(burst->getPosition(), s->D(512, 384));
    EXPECT_FLOAT_EQ(burst->getScaleX(), s->getPS());

    // Both parts of the popup arrive together after 2 s; the frame overshoots on its way.
    float lowest = 1e9f;
    // Steps frame by frame instead of one advance, because the overshoot shows only on the way and
    // is gone at the end.
    while (h.now() < t0 + 2 + kTol) {
        h.step();
        lowest = std::min(lowest, s->popupFrame()->getPositionY());
    }
    EXPECT_EQ(s->popupBackground()->getOpacity(), 255);
    EXPECT_NEAR(s->popupFrame()->getPositionX(), s->D(512, 384).x, 1e-3);
    EXPECT_NEAR(s->popupFrame()->getPositionY(), 384, 1e-3);
    // y grows upwards and the frame comes down from 1152, so an overshoot means a y below 384.
    // Plain easing would never go under its end, and the margin of 1 keeps rounding from passing
    // as one.
    EXPECT_LT(lowest, 384 - 1) << "back-in-out easing overshoots below its end";
}

INSTANTIATE_TEST_SUITE_P(Scenes, LevelComplete,
                         ::testing::Values(CompleteCase{"Fish_Screen", "Sparkle_S_1.mp3"},
                                           CompleteCase{"CleanUp_Screen", "Sparkle_S_5.mp3"},
                                           CompleteCase{"Make_Human", "Sparkle_S_5.mp3"},
                                           CompleteCase{"Kiss_Screen", "Sparkle_S_1.mp3"}),
                         [](const auto& info) { return std::string(info.param.scene); });

// Starts each test with the popup already in place: the drop takes 2 s, so 2.1 s is past its end,
// and the trace is emptied afterwards.
class PopupTest : public ::testing::Test {
protected:
    GameHarness h{kittest::startAt("Fish_Screen", 1, {1365, 768})};
    // Belongs to the running scene. The tests read it only until the switch they cause has
    // finished; after that they ask the harness for the new screen.
    Fish_Screen* s = nullptr;
    void SetUp() override
    {
        h.advance(0.5);
        s = h.screen<Fish_Screen>();
        ASSERT_NE(s, nullptr);
        s->LEVEL_COMPLETE();
        h.advance(2.1);
        h.trace().clear();
    }
};

// The first half expects nothing to happen, the second half taps home on the same screen, which
// shows that taps do arrive and only the back controls are off.
TEST_F(PopupTest, BackKeyAndBackButtonDoNothingButThePopupButtonsWork)
{
    h.key(eng::kKeyBack);
    const eng::Vec2 back = kittest::tapPoint(s->backButton());
    h.tap(back.x, back.y);
    h.advance(1);
    EXPECT_TRUE(kittest::sceneSwitches(h).empty());
    EXPECT_TRUE(h.effectFiles().empty());

    // LOAD_ADD is a global, so the test compares with its value just before the tap and not with a
    // fixed number.
    const int32_t openings = LOAD_ADD;
    const eng::Vec2 home = kittest::tapPoint(s->homeButton());
    h.tap(home.x, home.y);
    EXPECT_EQ(h.effectFiles(), (std::vector<std::string>{"Sparkle_S_7.mp3"}));
    EXPECT_EQ(kittest::sceneSwitches(h), (std::vector<std::string>{"Level_Screen@1.0"}));
    EXPECT_EQ(LOAD_ADD, openings + 1) << "coming home counts as an opening of the map";
}

// Taps twice with no frame between, then again one frame later, while the fade is running. The tag
// going from 1 to 2 on the first tap marks the button as used.
TEST_F(PopupTest, TwoQuickTapsOnHomeStartOneSwitch)
{
    const eng::Vec2 home = kittest::tapPoint(s->homeButton());
    const int32_t openings = LOAD_ADD;
    h.tap(home.x, home.y);
    EXPECT_EQ(s->homeButton()->getTag(), 2);
    h.tap(home.x, home.y);
    h.step();
    h.tap(home.x, home.y);
    EXPECT_EQ(kittest::sceneSwitches(h).size(), 1u);
    EXPECT_EQ(h.effectFiles().size(), 1u);
    EXPECT_EQ(LOAD_ADD, openings + 1);
    // The pop plays on the button's own scale while the fade runs.
    h.advance(0.2);
    EXPECT_NEAR(s->homeButton()->getScaleX(), 0.8f, 0.02f);
    h.advance(1);
    EXPECT_NE(h.screen<Level_Screen>(), nullptr);
}

// Calls the click handlers themselves, so the guard is tested where input being switched off
// cannot help.
TEST(PopupButtons, EachActsOnceEvenWhenClickedAgainBeforeTheSwitch)
{
    // Clicks that reach the handlers directly, as a second touch of the same
    // frame would: only the first builds a scene (and counts a map opening).
    struct Case {
        bool home;
        std::string scene;
    };
    for (const Case& c : {Case{true, "Level_Screen@1.0"}, Case{false, "Fish_Screen@1.0"}}) {
        GameHarness g(kittest::startAt("Fish_Screen"));
        auto* f = kittest::firstFrame<Fish_Screen>(g);
        f->LEVEL_COMPLETE();
        g.advance(2.1);
        g.trace().clear();
        const int32_t openings = LOAD_ADD;
        eng::Button* b = c.home ? f->homeButton() : f->replayButton();
        // No frame is stepped between the three calls, so the guard has to work at once and not
        // through an action or a scheduled callback.
        for (int i = 0; i < 3; ++i)
            c.home ? f->popup().homeClick(b) : f->popup().replayClick(b);
        EXPECT_EQ(b->getTag(), 2);
        EXPECT_EQ(g.effectFiles(), (std::vector<std::string>{"Sparkle_S_7.mp3"})) << c.scene;
        EXPECT_EQ(kittest::sceneSwitches(g), (std::vector<std::string>{c.scene}));
        EXPECT_EQ(LOAD_ADD, openings + (c.home ? 1 : 0)) << c.scene;
        EXPECT_EQ(g.events("log").size(), 0u) << "no second switch was even asked for";
    }
}

// The tag is read before time moves on; after 1.1 s the harness returns the new screen, which must
// be in its opening state throughout, while the stored progress stays at 1.
TEST_F(PopupTest, ReplayBuildsTheLevelAfreshFromItsStart)
{
    const eng::Vec2 replay = kittest::tapPoint(s->replayButton());
    h.tap(replay.x, replay.y);
    EXPECT_EQ(h.effectFiles(), (std::vector<std::string>{"Sparkle_S_7.mp3"}));
    EXPECT_EQ(kittest::sceneSwitches(h), (std::vector<std::string>{"Fish_Screen@1.0"}));
    EXPECT_EQ(s->replayButton()->getTag(), 2);
    h.advance(1.1);
    auto* fresh = h.screen<Fish_Screen>();
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->lineCounter(), 1);
    EXPECT_EQ(fresh->popupBackground()->getOpacity(), 0);
    EXPECT_EQ(fresh->popupFrame()->getPosition(), fresh->D(512, 1152));
    EXPECT_EQ(fresh->homeButton()->getTag(), 1);
    EXPECT_EQ(fresh->replayButton()->getTag(), 1);
    EXPECT_GT(fresh->fishHolder()->getPositionX(), fresh->D(1024, 0).x) << "the fish is off screen again";
    EXPECT_EQ(COMP_LVL_1, 1);
}

// The buttons are children of the popup frame, so their points are in the frame's own units and
// they move with it without actions of their own.
TEST(PopupButtons, SitOnTheFrameReadyAndOutOfReachBeforeTheEnd)
{
    GameHarness h(kittest::startAt("Fish_Screen"));
    h.advance(0.5);
    auto* s = h.screen<Fish_Screen>();
    struct Case {
        eng::Button* button;
        eng::Vec2 at;
    };
    for (const Case& c :
         {Case{s->homeButton(), {150, 100}}, Case{s->replayButton(), {420, 100}}, Case{s->nextButton(), {285, 100}}}) {
        EXPECT_EQ(c.button->getParent(), s->popupFrame());
        EXPECT_EQ(c.button->getPosition(), c.at);
        EXPECT_EQ(c.button->getTag(), 1);
        // The position is relative to the frame, so it is converted by the parent to world space
        // before being compared with the top edge at 768.
        EXPECT_GT(c.button->getParent()->convertToWorldSpace(c.button->getPosition()).y, 768)
            << "the popup waits above the top edge";
    }
    EXPECT_EQ(s->popupBackground()->getLocalZOrder(), 50);
    EXPECT_EQ(s->popupFrame()->getLocalZOrder(), 50);
}

// Only the last case goes on past the switch; the others stop at the continue. The second tap on
// next must add neither a sound nor a switch.
TEST(PopupNext, LeadsToTheNextLevelAndFromTheLastToTheEndingThenTheMap)
{
    struct Case {
        const char* level;
        const char* next;
    };
    for (const Case& c : {Case{"Fish_Screen", "CleanUp_Screen"}, Case{"Dinner_Screen", "Kiss_Screen"},
                          Case{"Kiss_Screen", "Ending_Screen"}}) {
        SCOPED_TRACE(c.level);
        GameHarness h(kittest::startAt(c.level));
        h.advance(0.5);
        auto* s = h.screen<LevelFrame>();
        s->LEVEL_COMPLETE();
        h.advance(2.1);
        h.trace().clear();
        const eng::Vec2 next = kittest::tapPoint(s->nextButton());
        h.tap(next.x, next.y);
        h.tap(next.x, next.y);
        EXPECT_EQ(h.effectFiles(), (std::vector<std::string>{"Sparkle_S_7.mp3"})) << "once";
        EXPECT_EQ(kittest::sceneSwitches(h), (std::vector<std::string>{std::string(c.next) + "@1.0"}));
        if (std::string(c.next) != "Ending_Screen") continue;

        // The ending: the closing line shows, then, 8 s after the ending
        // began (with the fade in), the map comes by itself.
        h.advance(1.1 + 1.5);
        // 2.6 s have passed since the switch began.
        auto* end = h.screen<Ending_Screen>();
        ASSERT_NE(end, nullptr);
        EXPECT_EQ(end->closingLine()->getOpacity(), 255);
        EXPECT_FALSE(end->closingLine()->getString().empty());
        h.trace().clear();
        // Brackets the moment: 2.6 + 5.3 = 7.9 s must still show no switch, and 0.2 s later, at
        // 8.1 s, there must be exactly one.
        h.advance(8 - 2.6 - 0.1);
        EXPECT_TRUE(kittest::sceneSwitches(h).empty());
        h.advance(0.2);
        EXPECT_EQ(kittest::sceneSwitches(h), (std::vector<std::string>{"Level_Screen@1.0"}));
    }
}

} // namespace
