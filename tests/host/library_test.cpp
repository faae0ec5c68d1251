// The library's boundary seen from inside one process: what the entry points
// do with hostile frame times, with calls from a thread that is not the
// game's, with a long session, and with the audio pull running on a thread
// of its own while frames run (this file is also built for ThreadSanitizer).
#include "engine/base/Trace.h"
#include "engine/core/Engine.h"
#include "engine/director/Director.h"
#include "engine/scene/Node.h"
#include "host/GameEntry.h"
#include "host/Library.h"

#include <atomic>
#include <cmath>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

constexpr float kFrame = 1.0f / 60;
constexpr int kWidth = 1024, kHeight = 768;

class LibraryBoundary : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_dir =
            std::filesystem::temp_directory_path() / ("marel-lib-" + std::to_string(::getpid()) + "-" +
                                                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(m_dir);
    }
    void TearDown() override
    {
        marel_shutdown();
        game::setFirstScene("");
        std::filesystem::remove_all(m_dir);
    }
    void launch(const char* scene)
    {
        game::setFirstScene(scene);
        marel_seed(3);
        ASSERT_EQ(marel_launch(MAREL_TEST_ASSET_DIR, m_dir.c_str(), kWidth, kHeight), 1);
    }
    static void run(double seconds)
    {
        for (int i = 0, n = int(std::lround(seconds / kFrame)); i < n; ++i)
            marel_frame(kFrame);
    }
    static eng::Engine& engine() { return game::Library::current()->engine(); }
    static int nodes(eng::Node* n)
    {
        int count = 1;
        for (eng::Node* c : n->getChildren())
            count += nodes(c);
        return count;
    }
    static int sceneNodes() { return nodes(engine().director().getRunningScene()); }
    std::filesystem::path m_dir;
};

TEST_F(LibraryBoundary, HugeAndNonFiniteFramesNeitherFloodTimersNorStopTheGame)
{
    launch("Fish_Screen"); // fish drift by on repeating timers
    run(3);
    const int before = sceneNodes();
    for (float bad : {1e6f, 1e30f, INFINITY, -INFINITY, NAN, -1.0f})
        marel_frame(bad);
    run(3);
    EXPECT_LE(sceneNodes(), before + before / 2) << "timers fired a backlog of catch-ups";
    // The story goes on: its first line is spoken at 3.4 s of the level.
    run(2);
    EXPECT_NE(engine().director().getRunningScene(), nullptr);
}

TEST_F(LibraryBoundary, ACallFromAnotherThreadIsRefusedWithOneLogLine)
{
    launch("Level_Screen");
    engine().trace().setKeepInMemory(true);
    run(1);
    const auto* scene = engine().director().getRunningScene();
    std::thread other([] {
        for (int i = 0; i < 50; ++i) {
            marel_touch(0, 0, 237, kHeight - 86); // board 1, were it the game's thread
            marel_touch(2, 0, 237, kHeight - 86);
            marel_frame(kFrame);
            marel_key(6);
        }
    });
    other.join();
    run(2);
    EXPECT_EQ(engine().director().getRunningScene(), scene) << "a refused tap switched the scene";
    int refusals = 0;
    for (const auto& e : engine().trace().snapshot())
        if (e.ev == "log" && e.str("text").find("another thread") != std::string::npos) ++refusals;
    EXPECT_EQ(refusals, 1);
}

TEST_F(LibraryBoundary, ALongSessionKeepsNoTraceInMemory)
{
    launch("Level_Screen");
    for (int i = 0; i < 2000; ++i) {
        marel_touch(0, 0, 900, 700);
        marel_touch(2, 0, 900, 700);
        marel_frame(kFrame);
    }
    EXPECT_TRUE(engine().trace().snapshot().empty());
}

TEST_F(LibraryBoundary, TheAudioPullRunsOnItsOwnThreadWhileFramesRun)
{
    launch("Fish_Screen"); // voices, effects and the music from the first seconds
    ASSERT_EQ(marel_audio_open(48000, 2), 1);
    std::atomic<bool> done{false};
    std::atomic<double> energy{0};
    std::thread audio([&] {
        std::vector<float> buffer(size_t(512) * 2);
        double sum = 0;
        while (!done.load()) {
            marel_audio_render(buffer.data(), 512);
            for (float v : buffer)
                sum += double(v) * v;
        }
        energy.store(sum);
    });
    run(6);
    marel_background();
    run(1);
    marel_foreground();
    run(1);
    marel_shutdown(); // while the pull goes on
    done.store(true);
    audio.join();
    EXPECT_GT(energy.load(), 0.0) << "the pull heard nothing";
}

} // namespace
