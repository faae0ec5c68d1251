// libgame's C entry points drive the same game as the headless host.
#include "engine/storage/Settings.h"
#include "host/GameEntry.h"
#include "tests/support/GameHarness.h"

#include <gtest/gtest.h>

namespace {

TEST(LibGame, LaunchRunFramesTakeInputAndShutDown)
{
    testsupport::TempDir dir;
    ASSERT_EQ(marel_launch(testsupport::assetDir().c_str(), dir.path().c_str(), 1280, 720), 1);
    EXPECT_EQ(marel_launch(testsupport::assetDir().c_str(), dir.path().c_str(), 1280, 720), 0)
        << "a second launch is refused";
    for (int i = 0; i < 120; ++i) marel_frame(1.0f / 60);
    marel_touch(0, 0, 640, 360);
    marel_touch(2, 0, 640, 360);
    marel_key(6);
    marel_background();
    marel_frame(1.0f / 60);
    marel_foreground();
    marel_touch(9, 0, 0, 0); // unknown phase: ignored
    marel_shutdown();
    marel_shutdown();
    // The first run's progress integers reached the disk.
    eng::Settings disk(dir.path() + "settings.dat");
    EXPECT_EQ(disk.getIntegerForKey("ONE_TIME_LOAD_KEY"), 1);
    EXPECT_TRUE(disk.hasKey("COMP_LVL_10_KEY"));
}

} // namespace
