// libgame's C entry points drive the same game as the headless host: touches
// in window pixels reach the buttons, frames in the background leave the game
// where it was, and what the child did reaches the settings file.
#include "engine/storage/Settings.h"
#include "host/GameEntry.h"
#include "tests/support/GameHarness.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

constexpr float kFrame = 1.0f / 60;
// A 4:3 window shows the design 1:1; touches are in window pixels, y down.
constexpr int kWidth = 1024, kHeight = 768;

void run(double seconds)
{
    for (int i = 0, n = int(std::lround(seconds / kFrame)); i < n; ++i)
        marel_frame(kFrame);
}

void tap(float designX, float designY)
{
    marel_touch(0, 0, designX, kHeight - designY);
    marel_frame(kFrame);
    marel_touch(2, 0, designX, kHeight - designY);
    marel_frame(kFrame);
}

TEST(LibGame, LaunchRunFramesTakeInputAndShutDown)
{
    testsupport::TempDir dir;
    ASSERT_EQ(marel_launch(testsupport::assetDir().c_str(), dir.path().c_str(), kWidth, kHeight), 1);
    EXPECT_EQ(marel_launch(testsupport::assetDir().c_str(), dir.path().c_str(), kWidth, kHeight), 0)
        << "a second launch is refused";

    // The splash hands over to the title at 8 s of game time; a stay in the
    // background on the way is paused time.
    run(4);
    marel_background();
    run(30);
    marel_foreground();
    marel_touch(9, 0, 0, 0); // unknown phase: ignored
    run(4.5 + 3);
    // Play (design 400, 230), then the first board of the map (237, 86):
    // level 1 plays by itself to its popup at 37 s, which stores the progress.
    tap(400, 230);
    run(2);
    tap(237, 86);
    run(40);
    marel_key(6); // ignored once the popup is up
    marel_shutdown();
    marel_shutdown();

    eng::Settings disk(dir.path() + "settings.dat");
    EXPECT_EQ(disk.getIntegerForKey("ONE_TIME_LOAD_KEY"), 1);
    EXPECT_EQ(disk.getIntegerForKey("COMP_LVL_1_KEY"), 1) << "the taps did not lead through level 1";
}

TEST(LibGame, BackgroundFramesDoNotMoveTheGame)
{
    testsupport::TempDir dir;
    ASSERT_EQ(marel_launch(testsupport::assetDir().c_str(), dir.path().c_str(), kWidth, kHeight), 1);
    // In the background from the first frame: no amount of frames reaches the
    // title, so the taps where its buttons would be do nothing.
    marel_background();
    run(20);
    tap(400, 230);
    run(2);
    tap(237, 86);
    run(40);
    marel_shutdown();
    eng::Settings disk(dir.path() + "settings.dat");
    EXPECT_EQ(disk.getIntegerForKey("COMP_LVL_1_KEY"), 0);
}

} // namespace
