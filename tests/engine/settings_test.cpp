// The settings store: round trip, damaged files, and kills during flushes.
#include "engine/storage/Settings.h"
#include "tests/support/GameHarness.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

using eng::Settings;

namespace {

std::string readFile(const std::string& p)
{
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

void writeFile(const std::string& p, const std::string& data)
{
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << data;
}

TEST(SettingsStore, AbsentKeysReadZeroAndValuesSurviveAFlush)
{
    testsupport::TempDir dir;
    const std::string path = dir.path() + "settings.dat";
    {
        Settings s(path);
        EXPECT_EQ(s.getIntegerForKey("COMP_LVL_1_KEY"), 0);
        s.setIntegerForKey("COMP_LVL_1_KEY", 1);
        s.setIntegerForKey("NEGATIVE", -2147483647 - 1);
        s.setIntegerForKey("BIG", 2147483647);
        EXPECT_TRUE(s.isDirty());
        ASSERT_TRUE(s.flush());
        EXPECT_FALSE(s.isDirty());
    }
    Settings again(path);
    EXPECT_FALSE(again.recoveredFromCorruption());
    EXPECT_EQ(again.getIntegerForKey("COMP_LVL_1_KEY"), 1);
    EXPECT_EQ(again.getIntegerForKey("NEGATIVE"), -2147483647 - 1);
    EXPECT_EQ(again.getIntegerForKey("BIG"), 2147483647);
    EXPECT_EQ(again.getIntegerForKey("ABSENT"), 0);
}

TEST(SettingsStore, DamagedFilesAreSetAsideAndReadAsEmpty)
{
    std::map<std::string, int32_t> good{{"A_KEY", 1}, {"B_KEY", 22}};
    const std::string whole = Settings::serialize(good);
    struct Case {
        const char* what;
        std::string bytes;
    };
    std::string flipped = whole;
    flipped[whole.find("22")] = '3';
    const Case cases[] = {
        {"garbage", "\x01\x02 not a settings file at all"},
        {"empty file", ""},
        {"cut in the middle", whole.substr(0, whole.size() / 2)},
        {"cut before the checksum line ends", whole.substr(0, whole.size() - 3)},
        {"a changed digit", flipped},
        {"trailing junk", whole + "X"},
        {"binary zeros", std::string(64, '\0')},
    };
    for (const Case& c : cases) {
        testsupport::TempDir dir;
        const std::string path = dir.path() + "settings.dat";
        writeFile(path, c.bytes);
        Settings s(path);
        EXPECT_TRUE(s.recoveredFromCorruption()) << c.what;
        EXPECT_EQ(s.getIntegerForKey("A_KEY"), 0) << c.what;
        EXPECT_FALSE(std::filesystem::exists(path)) << c.what;
        EXPECT_EQ(readFile(path + ".corrupt"), c.bytes) << c.what << ": the damaged file is kept, unchanged";
        // The store still works and writes a good file.
        s.setIntegerForKey("A_KEY", 5);
        ASSERT_TRUE(s.flush()) << c.what;
        EXPECT_EQ(Settings(path).getIntegerForKey("A_KEY"), 5) << c.what;
    }
}

TEST(SettingsStore, AKillAtAnyInstantOfAFlushLeavesAWholeFile)
{
    testsupport::TempDir dir;
    const std::string path = dir.path() + "settings.dat";
    // Two states with every key different, so a torn mix would show.
    auto state = [](int v) {
        std::map<std::string, int32_t> m;
        for (int k = 0; k < 40; ++k) m["KEY_" + std::to_string(k)] = v * 1000 + k;
        return m;
    };
    {
        Settings s(path);
        for (auto& [k, v] : state(1)) s.setIntegerForKey(k, v);
        ASSERT_TRUE(s.flush());
    }
    std::mt19937 rng(12345);
    for (int round = 0; round < 40; ++round) {
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            Settings s(path);
            for (int i = 0;; ++i) {
                for (auto& [k, v] : state(1 + i % 2)) s.setIntegerForKey(k, v);
                s.flush();
            }
        }
        ::usleep(useconds_t(200 + rng() % 20000));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);

        Settings after(path);
        ASSERT_FALSE(after.recoveredFromCorruption()) << "round " << round << ": torn file";
        const int v = after.getIntegerForKey("KEY_0") / 1000;
        ASSERT_TRUE(v == 1 || v == 2) << "round " << round;
        EXPECT_EQ(after.values(), state(v)) << "round " << round << ": a mix of two flushes";
    }
}

TEST(SettingsStore, AFlushThatCannotWriteSaysSoAndKeepsTheOldFile)
{
    testsupport::TempDir dir;
    const std::string path = dir.path() + "settings.dat";
    {
        Settings s(path);
        s.setIntegerForKey("K", 1);
        ASSERT_TRUE(s.flush());
    }
    // A directory where the temporary file must go makes the write fail.
    std::filesystem::create_directory(path + ".tmp");
    Settings s(path);
    s.setIntegerForKey("K", 2);
    EXPECT_FALSE(s.flush());
    EXPECT_EQ(Settings(path).getIntegerForKey("K"), 1);
}

} // namespace
