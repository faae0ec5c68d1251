// Leaving a screen just before something it had planned: nothing of the left
// screen (a voice line, the level's ending, the title jingle) happens on the
// next one, and no progress is stored for a level the child left.
#include "screens/HelloWorld.h"
#include "tests/kit/KitTest.h"

#include <gtest/gtest.h>

using testsupport::GameHarness;

namespace {

struct Leaving {
    const char* name;
    const char* scene;
    double leaveAt;     // seconds after the scene's first frame
    bool byPlayButton;  // else the back key
    const char* silent; // must never play
    const char* next;   // the screen that follows
};

// A case shows as its name in the test's name and messages.
void PrintTo(const Leaving& c, std::ostream* os)
{
    *os << c.name;
}

// Level 4's sixth line is due at 21 s and its popup at 36 s; the title's
// jingle is due at 1.5 s.
const Leaving kCases[] = {
    {"level_4_just_before_a_line", "Witch_Talk", 20.7, false, "Vocal_L4_6.mp3", "Level_Screen"},
    {"level_4_just_before_its_ending", "Witch_Talk", 35.6, false, "Well_Done.mp3", "Level_Screen"},
    {"title_just_before_its_jingle", "HelloWorld", 1.46, true, "Title_Sound.mp3", "Level_Screen"},
};

class LeavingAScreen : public ::testing::TestWithParam<Leaving> {};

TEST_P(LeavingAScreen, NothingItHadPlannedHappensOnTheNextScreen)
{
    const Leaving& c = GetParam();
    GameHarness h(kittest::startAt(c.scene));
    h.step();
    const double t0 = h.now();
    h.advanceTo(t0 + c.leaveAt);
    if (c.byPlayButton) {
        auto* title = h.screen<HelloWorld>();
        ASSERT_NE(title, nullptr);
        const eng::Vec2 p = kittest::tapPoint(title->playButton());
        h.tap(p.x, p.y);
    } else {
        h.key(6);
    }
    const double leftAt = h.now();
    h.advance(3);

    const auto switches = h.events("scene");
    ASSERT_FALSE(switches.empty());
    EXPECT_EQ(switches.back().str("class"), c.next);
    EXPECT_EQ(kittest::timesOf(h, "effect", "file", c.silent), std::vector<double>{});
    for (const auto& e : h.events("store"))
        EXPECT_LT(e.t, leftAt) << "stored " << e.str("key") << " after leaving";
    for (const auto& e : h.events("flush"))
        EXPECT_LT(e.t, leftAt) << "flushed after leaving";
}

INSTANTIATE_TEST_SUITE_P(Cases, LeavingAScreen, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
