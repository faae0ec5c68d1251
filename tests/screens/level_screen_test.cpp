// The level map: its layout, the interstitial cadence, the boards and the way back.
#include "app/Globals.h"
#include "engine/director/Director.h"
#include "engine/storage/Settings.h"
#include "kit/LevelFrame.h"
#include "kit/SceneRegistry.h"
#include "screens/HelloWorld.h"
#include "screens/Level_Screen.h"
#include "tests/kit/KitTest.h"

#include <gtest/gtest.h>
#include <set>

using kittest::kFrame;
using testsupport::GameHarness;

namespace {

// Tests see time only at frame steps, so an event can show up to one frame after it is due. The
// tiny extra term absorbs rounding in the summed frame times.
constexpr double kTol = kFrame + 1e-6;
// The same length is spelled out as "@0.5" in the expected scene switches below, so a changed fade
// has to be changed in both places.
constexpr float kFade = 0.5f;

// Indexed by the number on the board, so slot 0 is only a filler. The order must follow the
// boards: entry 4 is the screen that board 4 opens.
const char* const kLevelClass[] = {nullptr,      "Fish_Screen", "CleanUp_Screen", "Birthday_Party", "Witch_Talk",
                                   "Make_Human", "Meet_Man",    "Dinner_Screen",  "Kiss_Screen"};

// Fetches the map once it has run for a moment. A map opened later is a new object, so tests that
// switch back to the map call this again instead of keeping the old pointer.
Level_Screen* openMap(GameHarness& h)
{
    h.advance(0.1);
    return h.screen<Level_Screen>();
}

// The point is worked out at the moment of the tap, so it fits where the node stands now, whatever
// the window shape or pulse.
void tapNode(GameHarness& h, const eng::Node* n)
{
    const eng::Vec2 p = kittest::tapPoint(n);
    h.tap(p.x, p.y);
}

// LOAD_ADD counts openings and decides the interstitial: it goes to 1 with no call, to 2 with the
// first kind, then back to 0 with the second. Six openings run that cycle twice, which shows that
// the reset really starts it over. All happen in one harness, so the count carries on from one
// opening to the next.
TEST(LevelMap, CadenceOverSixOpenings)
{
    GameHarness h(kittest::startAt("Level_Screen"));
    struct Opening {
        std::vector<std::string> calls; ///< host calls made by this opening
        int32_t loadAdd;
    };
    const Opening expected[] = {{{}, 1}, {{"showAppLovinInterstitial"}, 2}, {{"showInterstitial"}, 0},
                                {{}, 1}, {{"showAppLovinInterstitial"}, 2}, {{"showInterstitial"}, 0}};
    for (size_t k = 0; k < std::size(expected); ++k) {
        SCOPED_TRACE(eng::format("opening %zu", k + 1));
        // The first opening is the launch itself; each later one needs a visit to a level in
        // between.
        if (k > 0) {
            // Into level 1 and straight back with the back key.
            tapNode(h, h.screen<Level_Screen>()->board(1));
            h.advance(1);
            ASSERT_NE(h.screen<LevelFrame>(), nullptr);
            // Cleared once the level is up, so the calls compared below are only those made on the
            // way back and by the new map.
            h.trace().clear();
            h.key(eng::kKeyBack);
        }
        // One second outlasts the half-second fade, so the new map is the running screen when it
        // is checked.
        h.advance(1);
        ASSERT_NE(h.screen<Level_Screen>(), nullptr);
        EXPECT_EQ(kittest::hostCalls(h), expected[k].calls);
        EXPECT_EQ(LOAD_ADD, expected[k].loadAdd);
    }
}

class BoardClick : public ::testing::TestWithParam<int> {};

TEST_P(BoardClick, AnnouncesItsLevelAndFadesToIt)
{
    const int n = GetParam();
    GameHarness h(kittest::startAt("Level_Screen"));
    auto* map = openMap(h);
    h.trace().clear();
    tapNode(h, map->board(n));
    EXPECT_EQ(h.effectFiles(), (std::vector<std::string>{eng::format("Level_S%d.mp3", n), "Sparkle_S_7.mp3"}));
    EXPECT_EQ(kittest::sceneSwitches(h), (std::vector<std::string>{std::string(kLevelClass[n]) + "@0.5"}));
    // Read before the fade runs out, while the map is still at hand.
    EXPECT_EQ(map->selectedLevel(), n);
    const double t0 = h.now();
    while (h.engine().director().isTransitioning())
        h.step();
    // Both the start and the end of the fade fall on frame steps, hence twice the tolerance.
    EXPECT_NEAR(h.now() - t0, kFade, 2 * kTol);
    EXPECT_EQ(h.runningScene()->displayName(), kLevelClass[n]);
}

// The range leaves out its end, so this runs boards 1 to 8.
INSTANTIATE_TEST_SUITE_P(Levels, BoardClick, ::testing::Range(1, 9));

TEST(LevelMap, WithSoundOffABoardStillStartsItsLevel)
{
    GameHarness h(kittest::startAt("Level_Screen"));
    auto* map = openMap(h);
    MUSIC = 0;
    h.trace().clear();
    tapNode(h, map->board(4));
    EXPECT_TRUE(h.effectFiles().empty());
    EXPECT_EQ(kittest::sceneSwitches(h), (std::vector<std::string>{"Witch_Talk@0.5"}));
}

TEST(LevelMap, BackButtonAndBackKeyReturnToTheTitle)
{
    struct Case {
        bool button;
        std::vector<std::string> sounds;
    };
    for (const Case& c : {Case{true, {"Tap_5.mp3"}}, Case{false, {}}}) {
        GameHarness h(kittest::startAt("Level_Screen"));
        auto* map = openMap(h);
        h.trace().clear();
        // These go first, on a cleared trace, so a switch caused by one of them cannot be mistaken
        // for the real way back.
        for (int code : {0, 5, 7, 59})
            h.key(code);
        EXPECT_TRUE(kittest::sceneSwitches(h).empty()) << "other keys do nothing";
        if (c.button) {
            tapNode(h, map->backButton());
        } else {
            h.key(eng::kKeyBack);
        }
        EXPECT_EQ(h.effectFiles(), c.sounds);
        EXPECT_EQ(kittest::sceneSwitches(h), (std::vector<std::string>{"HelloWorld@0.5"}));
        h.advance(1);
        EXPECT_NE(h.screen<HelloWorld>(), nullptr);
    }
}

TEST(LevelMap, OpeningStopsTheVoiceOfTheSceneBefore)
{
    GameHarness::Options o = kittest::startAt("Level_Screen");
    // Launching is put off so that the voice globals can be set as an earlier scene would leave
    // them, before the map is created.
    o.launch = false;
    GameHarness h(o);
    VocalSound = 41;
    VocalSoundFlag = 1;
    h.launch();
    EXPECT_EQ(VocalSoundFlag, 0);
    EXPECT_GE(kittest::stopTime(h, 41), 0);
}

TEST(LevelMap, LayoutFollowsTheScreenWidth)
{
    GameHarness h(kittest::startAt("Level_Screen", 1, {1365, 768}));
    auto* map = openMap(h);
    const float sx = map->getSX();
    ASSERT_NEAR(sx, 1365.0f / 1024, 1e-3);
    // Design points on a 1024-wide screen, with slot 0 unused. Only x depends on the window here:
    // board 1 stays 237 - 512 = -275 units from the background's middle, while its y remains 66.
    const eng::Vec2 boards[] = {{},         {237, 66},  {644, 50},  {422, 240}, {115, 325},
                                {290, 528}, {558, 447}, {847, 535}, {935, 260}};
    for (int n = 1; n <= Level_Screen::kLevels; ++n) {
        eng::Button* b = map->board(n);
        EXPECT_NEAR(b->getPositionX(), map->D(boards[n]).x, 1e-3) << "board " << n;
        // The boards stand on the path the background draws: at their design
        // distance from its middle.
        EXPECT_NEAR(b->getPositionX() - map->background()->getPositionX(), boards[n].x - 512, 1e-3) << n;
        EXPECT_FLOAT_EQ(b->getPositionY(), boards[n].y) << "board " << n;
        EXPECT_EQ(b->getAnchorPoint(), eng::Vec2(0.5f, 0)) << "board " << n;
        EXPECT_EQ(b->getLocalZOrder(), 4);
        EXPECT_EQ(kittest::pictureOf(b), eng::format("LS_Board_%d.png", n));
    }
    const eng::Vec2 trees[] = {{}, {99, 82}, {742, 203}, {96, 530}, {573, 566}, {970, 500}};
    for (int t = 1; t <= Level_Screen::kTrees; ++t) {
        EXPECT_EQ(map->tree(t)->getParent(), map->treeWaves(t)) << "a tree waves in its own holder";
        EXPECT_EQ(map->treeWaves(t)->getParent(), map);
        EXPECT_NEAR(map->tree(t)->getPositionX(), map->D(trees[t]).x, 1e-3);
        EXPECT_FLOAT_EQ(map->tree(t)->getPositionY(), trees[t].y);
    }
    EXPECT_EQ(map->water()->getParent(), map->waterWaves());
    // Unlike the boards, the button keeps its share of the width: 60 * 1.333 is about 80.
    EXPECT_NEAR(map->backButton()->getPositionX(), 60 * sx, 1e-3);
    EXPECT_EQ(map->backButton()->getLocalZOrder(), 10);
}

TEST(LevelMap, WaterAndTreesWave)
{
    GameHarness h(kittest::startAt("Level_Screen"));
    auto* map = openMap(h);
    struct Case {
        eng::GridHolder* holder;
        float amplitude;
    };
    std::vector<Case> cases = {{map->waterWaves(), 20}};
    for (int t = 1; t <= Level_Screen::kTrees; ++t)
        cases.push_back({map->treeWaves(t), 10});
    // Added last, water first, then the trees in order.
    const auto& kids = map->getChildren();
    // The sizes are unsigned, so with too few children the index below would wrap around to a huge
    // number.
    ASSERT_GE(kids.size(), cases.size());
    for (size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ(kids[kids.size() - cases.size() + i], cases[i].holder) << i;
    std::vector<float> highest(cases.size(), 0);
    while (h.now() < 6) {
        h.step();
        for (size_t i = 0; i < cases.size(); ++i) {
            // A grid of 10 by 10 cells has 11 vertices each way, so both ends are included.
            for (int x = 0; x <= 10; ++x) {
                for (int y = 0; y <= 10; ++y) {
                    highest[i] = std::max(highest[i], std::abs(cases[i].holder->vertexHeight(x, y)));
                }
            }
        }
    }
    for (size_t i = 0; i < cases.size(); ++i) {
        EXPECT_TRUE(cases[i].holder->hasGrid()) << i;
        EXPECT_EQ(cases[i].holder->gridColumns(), 10);
        EXPECT_EQ(cases[i].holder->gridRows(), 10);
        EXPECT_LE(highest[i], cases[i].amplitude + 1e-3) << i;
        // The sampled frames and vertices need not hit a crest exactly, so passing half the
        // amplitude is enough: over 10 for the water, over 5 for a tree.
        EXPECT_GT(highest[i], cases[i].amplitude * 0.5f) << i;
    }
}

TEST(LevelMap, BoardsPulseOutOfStep)
{
    GameHarness h(kittest::startAt("Level_Screen", 9));
    auto* map = openMap(h);
    const float sx = map->getSX();
    // When each board is smallest in its first pulse: its own d1 in [0.5, 1.5] s.
    std::vector<double> lowAt(Level_Screen::kLevels + 1, -1);
    // Starts far above any real scale so that the first sample counts. The strict comparison below
    // then keeps the earliest frame of the lowest scale.
    std::vector<float> lowest(Level_Screen::kLevels + 1, 1e9f);
    const double t0 = 0; // the map was created at launch
    while (h.now() < t0 + 1.6) {
        h.step();
        for (int n = 1; n <= Level_Screen::kLevels; ++n) {
            const float scale = map->board(n)->getScaleX();
            if (scale < lowest[size_t(n)]) {
                lowest[size_t(n)] = scale;
                lowAt[size_t(n)] = h.now() - t0;
            }
        }
    }
    std::set<long> distinct;
    for (int n = 1; n <= Level_Screen::kLevels; ++n) {
        EXPECT_GE(lowAt[size_t(n)], 0.5 - kTol) << "board " << n;
        EXPECT_LE(lowAt[size_t(n)], 1.5 + 2 * kTol) << "board " << n;
        EXPECT_NEAR(lowest[size_t(n)], 0.9f * sx, 0.01f) << "board " << n;
        // Times are compared in sixtieths of a second: 0.75 s becomes 45. Requiring six different
        // values leaves room for a few boards to coincide by chance.
        distinct.insert(std::lround(lowAt[size_t(n)] * 60));
    }
    EXPECT_GE(distinct.size(), 6u);
}

} // namespace

TEST(LevelMapProgress, FinishedLevelsWearABadgeAndTheFirstUnfinishedGlows)
{
    // Levels 1, 2 and 4 finished (one out of order): badges on 1, 2, 4; the
    // light behind board 3. The flag every level stores says nothing here.
    GameHarness h(kittest::startAt("Fish_Screen"));
    h.advance(0.1);
    auto* level = h.screen<LevelFrame>();
    ASSERT_NE(level, nullptr);
    // Level 1 is finished through the level's own code, which ties the key it stores to the one
    // the map reads; 2 and 4 are written straight to the store.
    level->LEVEL_COMPLETE();
    auto& store = h.engine().settings();
    store.setIntegerForKey("LEVEL_DONE_2_KEY", 1);
    store.setIntegerForKey("LEVEL_DONE_4_KEY", 1);
    kit::switchTo(kit::scenes().levelMap());
    Level_Screen* s = openMap(h);
    ASSERT_NE(s, nullptr);
    for (int n = 1; n <= Level_Screen::kLevels; ++n) {
        const bool done = n == 1 || n == 2 || n == 4;
        ASSERT_EQ(s->badge(n) != nullptr, done) << n;
        if (done) {
            EXPECT_EQ(s->badge(n)->getParent(), s->board(n)) << "it pulses with its board";
        }
    }
    // The first gap counts, not the level after the highest finished one, which would be 5.
    EXPECT_EQ(s->nextLevel(), 3);
    ASSERT_NE(s->nextGlow(), nullptr);
    EXPECT_EQ(s->nextGlow()->getPosition(), s->board(3)->getPosition());
    const uint8_t before = s->nextGlow()->getOpacity();
    // A light whose cycle fitted exactly into this wait would show the same opacity again, so the
    // wait depends on its rhythm.
    h.advance(0.5);
    EXPECT_NE(s->nextGlow()->getOpacity(), before) << "it breathes";

    // All finished: no light.
    for (int n = 1; n <= Level_Screen::kLevels; ++n)
        store.setIntegerForKey("LEVEL_DONE_" + std::to_string(n) + "_KEY", 1);
    // The map is opened afresh after the store changes; nothing here expects an open map to update
    // itself.
    kit::switchTo(kit::scenes().levelMap());
    s = openMap(h);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->nextGlow(), nullptr);
    // Levels count from 1, so 0 can stand for none left.
    EXPECT_EQ(s->nextLevel(), 0);
}
