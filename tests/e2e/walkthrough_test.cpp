// The walkthrough scripts played through the real `marel --headless` binary,
// checked on the trace it writes.
#include "kit/Captions.h"
#include "tests/support/GameHarness.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <regex>
#include <string>
#include <vector>

namespace {

constexpr double kFrame = 1.0 / 60;
constexpr double kTol = kFrame + 1e-3; // the trace prints two decimals

// One trace line: its fields as text ("t", "ev", "file", "class" ...).
using Event = std::map<std::string, std::string>;

std::vector<Event> readTrace(const std::string& path)
{
    static const std::regex field(R"re("([a-z_]+)":("([^"]*)"|[-0-9.eE+]+|true|false))re");
    std::vector<Event> out;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) {
        Event e;
        for (auto it = std::sregex_iterator(line.begin(), line.end(), field); it != std::sregex_iterator(); ++it)
            e[(*it)[1]] = (*it)[3].matched ? (*it)[3].str() : (*it)[2].str();
        out.push_back(std::move(e));
    }
    return out;
}

struct Played {
    int rc = -1;
    std::vector<Event> trace;
    std::string dir;
    std::string output; ///< what the run printed

    std::vector<Event> of(const std::string& ev) const
    {
        std::vector<Event> out;
        for (const Event& e : trace)
            if (e.at("ev") == ev) out.push_back(e);
        return out;
    }
    /// Times of events of kind `ev` whose `key` is `value`.
    std::vector<double> times(const std::string& ev, const std::string& key, const std::string& value) const
    {
        std::vector<double> out;
        for (const Event& e : of(ev))
            if (e.count(key) && e.at(key) == value) out.push_back(std::stod(e.at("t")));
        return out;
    }
};

Played play(const std::string& start, double seconds, const std::string& script)
{
    testsupport::TempDir dir;
    const std::string trace = dir.path() + "trace.jsonl";
    // No start scene: the game opens on its splash, as a player sees it.
    const std::string from = start.empty() ? std::string() : " --start " + start;
    const std::string cmd = std::string("'") + MAREL_BIN + "' --headless" + from + " --seconds " +
                            std::to_string(seconds) + " --seed 7 --script '" + MAREL_WALKTHROUGHS + script +
                            "' --trace '" + trace + "' --data-dir '" + dir.path() + "' > '" + dir.path() +
                            "out.txt' 2>&1";
    Played r;
    r.dir = dir.path();
    const int status = std::system(cmd.c_str());
    r.rc = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.trace = readTrace(trace);
    if (r.rc != 0) {
        std::ifstream out(dir.path() + "out.txt");
        std::string text((std::istreambuf_iterator<char>(out)), std::istreambuf_iterator<char>());
        ADD_FAILURE() << cmd << "\n" << text;
    }
    std::ifstream out(dir.path() + "out.txt");
    r.output.assign((std::istreambuf_iterator<char>(out)), std::istreambuf_iterator<char>());
    return r;
}

bool near(const std::vector<double>& times, double t)
{
    for (double x : times)
        if (std::abs(x - t) <= kTol) return true;
    return false;
}

TEST(Walkthrough, LevelMapEveryBoardAndBack)
{
    const Played r = play("Level_Screen", 27, "level_map.txt");
    ASSERT_EQ(r.rc, 0);
    const char* classes[] = {"Fish_Screen", "CleanUp_Screen", "Birthday_Party", "Witch_Talk",
                             "Make_Human",  "Meet_Man",       "Dinner_Screen",  "Kiss_Screen"};
    std::vector<std::string> switches;
    for (const Event& e : r.of("scene"))
        switches.push_back(e.at("class") + "@" + e.at("fade"));
    std::vector<std::string> expected = {"Level_Screen@0"};
    for (int n = 1; n <= 8; ++n) {
        SCOPED_TRACE(classes[n - 1]);
        const double tap = 1 + 3.0 * (n - 1);
        EXPECT_TRUE(near(r.times("effect", "file", "Level_S" + std::to_string(n) + ".mp3"), tap));
        EXPECT_TRUE(near(r.times("effect", "file", "Sparkle_S_7.mp3"), tap));
        EXPECT_TRUE(near(r.times("scene", "class", classes[n - 1]), tap));
        EXPECT_TRUE(near(r.times("scene", "class", "Level_Screen"), tap + 2));
        expected.push_back(std::string(classes[n - 1]) + "@0.5");
        expected.push_back("Level_Screen@0.5");
    }
    expected.push_back("HelloWorld@0.5");
    EXPECT_EQ(switches, expected);
    EXPECT_TRUE(near(r.times("effect", "file", "Tap_5.mp3"), 25));

    // Openings 2, 5, 8 ask for the AppLovin interstitial, 3, 6, 9 for the full-screen one.
    std::vector<std::pair<std::string, double>> calls;
    for (const Event& e : r.of("host"))
        calls.push_back({e.at("method"), std::stod(e.at("t"))});
    const std::vector<std::pair<std::string, double>> cadence = {
        {"showAppLovinInterstitial", 3}, {"showInterstitial", 6},          {"showAppLovinInterstitial", 12},
        {"showInterstitial", 15},        {"showAppLovinInterstitial", 21}, {"showInterstitial", 24}};
    ASSERT_EQ(calls.size(), cadence.size());
    for (size_t i = 0; i < calls.size(); ++i) {
        EXPECT_EQ(calls[i].first, cadence[i].first) << i;
        EXPECT_NEAR(calls[i].second, cadence[i].second, kTol) << i;
    }
}

TEST(Walkthrough, LevelOneFromItsFirstFrameToItsPopup)
{
    const Played r = play("Fish_Screen", 42, "level1.txt");
    ASSERT_EQ(r.rc, 0);
    const double lines[] = {4, 7, 10, 15, 19, 24.5, 28};
    const double seconds[] = {2, 2, 4, 3, 4.5, 2.5, 2};
    for (int k = 1; k <= 7; ++k) {
        SCOPED_TRACE(k);
        const auto at = r.times("effect", "file", "Vocal_L1_" + std::to_string(k) + ".mp3");
        ASSERT_EQ(at.size(), 1u);
        EXPECT_NEAR(at[0], lines[k - 1], kTol);
        // Its voice is stopped when the line ends.
        std::string id;
        for (const Event& e : r.of("effect"))
            if (e.at("file") == "Vocal_L1_" + std::to_string(k) + ".mp3") id = e.at("id");
        EXPECT_TRUE(near(r.times("effect_stop", "id", id), lines[k - 1] + seconds[k - 1]));
    }
    EXPECT_TRUE(near(r.times("effect", "file", "Sparkle_S_1.mp3"), 37));
    EXPECT_TRUE(near(r.times("effect", "file", "Well_Done.mp3"), 37));
    EXPECT_TRUE(near(r.times("store", "key", "COMP_LVL_1_KEY"), 37));
    EXPECT_TRUE(near(r.times("log", "text", "x==>512.000000,y==>600.000000"), 12));

    // The back key at 38 is ignored; home at 40 goes to the map through a 1 s fade.
    std::vector<std::string> switches;
    for (const Event& e : r.of("scene"))
        switches.push_back(e.at("class") + "@" + e.at("fade"));
    EXPECT_EQ(switches, (std::vector<std::string>{"Fish_Screen@0", "Level_Screen@1"}));
    EXPECT_TRUE(near(r.times("scene", "class", "Level_Screen"), 40));
    EXPECT_TRUE(near(r.times("effect", "file", "Sparkle_S_7.mp3"), 40));
}

TEST(Walkthrough, TheWholeGameInOneRun)
{
    const Played r = play("", 392, "whole_game.txt");
    ASSERT_EQ(r.rc, 0);
    EXPECT_EQ(r.output.find("runtime error"), std::string::npos) << r.output;

    // Splash, title, map, then each level from its board and home to the map;
    // the map's back button ends on the title.
    const char* levels[] = {"Fish_Screen", "CleanUp_Screen", "Birthday_Party", "Witch_Talk",
                            "Make_Human",  "Meet_Man",       "Dinner_Screen",  "Kiss_Screen"};
    std::vector<std::string> expected = {"Spash_Screen", "HelloWorld", "Level_Screen"};
    for (const char* level : levels) {
        expected.push_back(level);
        expected.push_back("Level_Screen");
    }
    expected.push_back("HelloWorld");
    std::vector<std::string> switches;
    std::vector<double> switchTimes;
    for (const Event& e : r.of("scene")) {
        switches.push_back(e.at("class"));
        switchTimes.push_back(std::stod(e.at("t")));
    }
    EXPECT_EQ(switches, expected);

    // Eight completions, one per level, each before its home.
    int completions = 0;
    for (const Event& e : r.of("store"))
        completions += e.at("key") == "COMP_LVL_1_KEY" && e.at("value") == "1";
    EXPECT_EQ(completions, 8);
    EXPECT_EQ(r.times("effect", "file", "Well_Done.mp3").size(), 8u);

    // Every voice line of every level, once each.
    std::map<std::string, int> voiced;
    for (const Event& e : r.of("effect"))
        ++voiced[e.at("file")];
    int lines = 0;
    for (const kit::Caption& c : kit::allCaptions()) {
        const std::string voice(c.voice);
        if (voice.rfind("Vocal_L", 0) != 0) continue;
        ++lines;
        EXPECT_EQ(voiced[voice], 1) << voice;
    }
    EXPECT_EQ(lines, 7 + 7 + 7 + 9 + 7 + 5) << "six levels talk";

    // No voice or loop outlives its scene: each is stopped by the next switch.
    for (const Event& e : r.of("effect")) {
        const bool voice = e.at("file").rfind("Vocal_L", 0) == 0;
        if (e.at("loop") != "true" && !voice) continue;
        const double at = std::stod(e.at("t"));
        double sceneEnds = 1e9;
        for (double t : switchTimes)
            if (t > at + 1e-9) {
                sceneEnds = t;
                break;
            }
        const auto stops = r.times("effect_stop", "id", e.at("id"));
        const bool stopped = std::any_of(stops.begin(), stops.end(), [&](double t) { return t <= sceneEnds + kTol; });
        EXPECT_TRUE(stopped) << e.at("file") << " at " << at;
    }

    // No error: the only log lines are the touch points and the screen size.
    for (const Event& e : r.of("log")) {
        const std::string& text = e.at("text");
        EXPECT_TRUE(text.rfind("x==>", 0) == 0 || text.rfind("visiablesize", 0) == 0) << text;
    }
}

} // namespace
