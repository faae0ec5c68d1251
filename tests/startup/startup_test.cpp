// Launch, first-run seeding, the progress store, background and foreground.
#include "app/Globals.h"
#include "engine/director/GLView.h"
#include "engine/files/FileUtils.h"
#include "engine/storage/Settings.h"
#include "tests/support/GameHarness.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>

using testsupport::GameHarness;

namespace {

// The order matters: the first-run test compares the i-th store with kKeys[i] and expects 1 for
// the first two keys and 0 for the ten after them.
const char* const kKeys[] = {"ONE_TIME_LOAD_KEY", "TORNADO_LOAD_KEY", "COMP_LVL_1_KEY", "COMP_LVL_2_KEY",
                             "COMP_LVL_3_KEY",    "COMP_LVL_4_KEY",   "COMP_LVL_5_KEY", "COMP_LVL_6_KEY",
                             "COMP_LVL_7_KEY",    "COMP_LVL_8_KEY",   "COMP_LVL_9_KEY", "COMP_LVL_10_KEY"};

// Keeps the settings writes in trace order. The pointers refer to events in the harness's trace,
// so read them before the harness runs on, its trace is cleared or it is destroyed. The cast is
// needed because trace() is not const; nothing is changed through it.
std::vector<const eng::TraceEvent*> storeAndFlush(const GameHarness& h)
{
    std::vector<const eng::TraceEvent*> out;
    for (const auto& e : const_cast<GameHarness&>(h).trace().events())
        if (e.ev == "store" || e.ev == "flush") out.push_back(&e);
    return out;
}

// `dir` must end with '/', as TempDir::path() does. Call this before building a harness, whose
// constructor launches the game by default. The stream is a temporary, so the file is closed when
// the statement ends.
void writeStore(const std::string& dir, const std::map<std::string, int32_t>& values)
{
    std::ofstream(dir + "settings.dat") << eng::Settings::serialize(values);
}

TEST(Startup, FirstRunSeedsTwelveIntegersInOneFlush)
{
    GameHarness h;
    auto writes = storeAndFlush(h);
    // Twelve stores and one flush; with the flush found last, no store was left unflushed. ASSERT
    // stops here on a wrong size, before the indexing below.
    ASSERT_EQ(writes.size(), 13u);
    for (size_t i = 0; i < 12; ++i) {
        EXPECT_EQ(writes[i]->ev, "store");
        EXPECT_EQ(writes[i]->str("key"), kKeys[i]);
        EXPECT_EQ(writes[i]->integer("value"), i < 2 ? 1 : 0) << kKeys[i];
    }
    EXPECT_EQ(writes[12]->ev, "flush");
    EXPECT_TRUE(writes[12]->flag("ok"));
    EXPECT_EQ(ONE_TIME_LOAD, 1);
    EXPECT_EQ(TORNADO_LOAD, 1);
    EXPECT_EQ(COMP_LVL_1, 0);
    EXPECT_EQ(COMP_LVL_10, 0);
    // The file on disk holds them too.
    eng::Settings disk(h.dataDir() + "settings.dat");
    // Presence is checked because a level key missing from the store also loads as 0, so the
    // integers above cannot show that it was written.
    for (const char* k : kKeys)
        EXPECT_TRUE(disk.hasKey(k)) << k;
}

TEST(Startup, LaterRunsWriteNothingAndLoadTheStore)
{
    // Declared before the harness and so destroyed after it: the directory outlives the game using
    // it.
    testsupport::TempDir dir;
    writeStore(dir.path(),
               {{"ONE_TIME_LOAD_KEY", 1}, {"TORNADO_LOAD_KEY", 1}, {"COMP_LVL_1_KEY", 1}, {"COMP_LVL_7_KEY", 1}});
    GameHarness::Options o;
    o.dataDir = dir.path();
    GameHarness h(o);
    // A second of frames gives a late write the chance to show up.
    h.advance(1.0);
    EXPECT_TRUE(storeAndFlush(h).empty());
    EXPECT_EQ(COMP_LVL_1, 1);
    EXPECT_EQ(COMP_LVL_7, 1);
    // A key missing from a store that has the first-run marker loads as 0.
    EXPECT_EQ(COMP_LVL_2, 0);
}

TEST(Startup, MissingTornadoKeyLoadsZero)
{
    testsupport::TempDir dir;
    writeStore(dir.path(), {{"ONE_TIME_LOAD_KEY", 1}});
    GameHarness::Options o;
    o.dataDir = dir.path();
    GameHarness h(o);
    // Seeding would have made this 1, so 0 shows that the marker alone is enough to skip it.
    EXPECT_EQ(TORNADO_LOAD, 0);
    EXPECT_TRUE(storeAndFlush(h).empty());
}

// Seeding fills only what is absent: progress already in the file (saved by
// another copy of the game) is never overwritten by a default.
TEST(Startup, SeedingKeepsProgressAlreadyInTheFile)
{
    testsupport::TempDir dir;
    // Without ONE_TIME_LOAD_KEY this counts as a first run. The 5 differs from both the seeded 1
    // and the 0 of a missing key, so it can only have come from this file.
    writeStore(dir.path(), {{"COMP_LVL_1_KEY", 1}, {"TORNADO_LOAD_KEY", 5}});
    GameHarness::Options o;
    o.dataDir = dir.path();
    GameHarness h(o);
    EXPECT_EQ(ONE_TIME_LOAD, 1);
    EXPECT_EQ(COMP_LVL_1, 1);
    EXPECT_EQ(TORNADO_LOAD, 5);
    // Reads the file afresh, so the checks below see what reached the disk and not just the game's
    // integers.
    eng::Settings disk(dir.path() + "settings.dat");
    EXPECT_EQ(disk.getIntegerForKey("COMP_LVL_1_KEY"), 1);
    EXPECT_EQ(disk.getIntegerForKey("ONE_TIME_LOAD_KEY"), 1);
    EXPECT_TRUE(disk.hasKey("COMP_LVL_10_KEY"));
}

TEST(Startup, ADamagedStoreIsSetAsideLoggedOnceAndSeededAgain)
{
    testsupport::TempDir dir;
    std::ofstream(dir.path() + "settings.dat") << "MAREL-SETTINGS 1\nCOMP_LVL_1_KEY 1\nEND 000";
    GameHarness::Options o;
    o.dataDir = dir.path();
    GameHarness h(o);
    h.advance(0.5);
    int lines = 0;
    for (const auto& e : h.events("log"))
        if (e.str("text").find("damaged") != std::string::npos) ++lines;
    EXPECT_EQ(lines, 1);
    // Seeding skips keys that are present, so a full 13 means not even the level 1 entry of the
    // damaged file was taken over.
    EXPECT_EQ(storeAndFlush(h).size(), 13u) << "a first run again";
    std::ifstream aside(dir.path() + "settings.dat.corrupt");
    EXPECT_TRUE(aside.good()) << "the damaged file is kept";
    EXPECT_NE(h.runningScene(), nullptr);
}

TEST(Startup, ViewMusicSearchPathAndFirstScene)
{
    GameHarness h;
    auto ctx = eng::GLView::getGLContextAttrs();
    EXPECT_EQ((std::vector<int>{ctx.redBits, ctx.greenBits, ctx.blueBits, ctx.alphaBits, ctx.depthBits, ctx.stencilBits,
                                ctx.multisamplingCount}),
              (std::vector<int>{8, 8, 8, 8, 24, 8, 0}));
    auto& d = h.engine().director();
    EXPECT_EQ(d.getOpenGLView()->getTitle(), "Marel");
    EXPECT_FALSE(d.isDisplayStats());
    // The tolerance is tight enough to tell 1/60 as a float (about 0.0166666675) from 1/60 as a
    // double (about 0.0166666667), which would fail.
    EXPECT_NEAR(d.getAnimationInterval(), 0.016666668, 1e-9);
    EXPECT_EQ(d.getOpenGLView()->getResolutionPolicy(), eng::ResolutionPolicy::FIXED_HEIGHT);
    EXPECT_EQ(d.getOpenGLView()->getDesignResolutionSize(), eng::Size(1024, 768));

    auto music = h.events("music");
    ASSERT_EQ(music.size(), 1u);
    EXPECT_EQ(music[0].str("op"), "play");
    EXPECT_EQ(music[0].str("file"), "BG.mp3");
    EXPECT_TRUE(music[0].flag("loop"));

    const auto& paths = h.engine().files().getSearchPaths();
    // With a single path, the check for last place would prove nothing.
    ASSERT_GE(paths.size(), 2u);
    EXPECT_EQ(paths.back(), h.dataDir() + "Archive/") << "added after the built-in locations";

    auto scenes = h.events("scene");
    ASSERT_EQ(scenes.size(), 1u);
    EXPECT_EQ(scenes[0].str("class"), "Spash_Screen");
}

TEST(Startup, AnArchiveFileIsFoundButNeverShadowsABuiltInOne)
{
    testsupport::TempDir dir;
    // The directory has to exist before the picture is written into it, and both before the
    // harness launches.
    std::filesystem::create_directories(dir.path() + "Archive");
    testsupport::writeFixturePng(dir.path() + "Archive/Extra_Only.png", 3, 3);
    GameHarness::Options o;
    o.dataDir = dir.path();
    GameHarness h(o);
    EXPECT_EQ(h.engine().files().fullPathForFilename("Extra_Only.png"), dir.path() + "Archive/Extra_Only.png");
}

struct AwayCase {
    const char* what;
    int music;
    bool expectAudio;
};

TEST(Startup, BackgroundAndForeground)
{
    const AwayCase cases[] = {{"sound on", 1, true}, {"sound off", 0, false}};
    for (const AwayCase& c : cases) {
        GameHarness h;
        h.advance(0.5);
        // Set after the harness is built, because a new harness puts the process-wide integers
        // back to their starting values.
        MUSIC = c.music;
        // Drops the launch's own music event, leaving only what going away and coming back cause.
        h.trace().clear();
        h.background();
        EXPECT_FALSE(h.engine().director().isAnimating()) << c.what;
        h.foreground();
        EXPECT_TRUE(h.engine().director().isAnimating()) << c.what;
        std::vector<std::string> ops;
        // Reads the whole trace instead of h.events(), which returns one kind at a time and would
        // lose the order between music and effects.
        for (const auto& e : h.trace().events())
            if (e.ev == "music" || e.ev == "effects") ops.push_back(e.ev + ":" + e.str("op"));
        if (c.expectAudio) {
            EXPECT_EQ(ops, (std::vector<std::string>{"music:pause", "effects:pause", "music:resume", "effects:resume"}))
                << c.what;
        } else {
            EXPECT_TRUE(ops.empty()) << c.what;
        }
    }
}

TEST(Startup, NothingMovesWhileInTheBackground)
{
    GameHarness h;
    h.advance(1.0);
    h.background();
    h.advance(20.0); // the splash would have moved on after 8 s
    auto scenes = h.events("scene");
    EXPECT_EQ(scenes.size(), 1u);
    h.foreground();
    // Only foreground time counts: 1 s before and 8 s now make 9 s, past the splash's 8 s, so
    // exactly one more scene appears.
    h.advance(8.0);
    EXPECT_EQ(h.events("scene").size(), 2u);
}

} // namespace
