// Every walkthrough script played through the real `marel --headless` binary,
// checked on the trace it writes: one row of the table per script. A new
// walkthrough is one more row.
#include "kit/Captions.h"
#include "tests/e2e/TraceReader.h"
#include "tests/support/GameHarness.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr double kFrame = 1.0 / 60;
constexpr double kTol = kFrame + 1e-3; // the trace prints two decimals

/// A scene switch: the class, its fade in seconds and when it was asked for.
struct Switch {
    const char* scene;
    double fade;
    double at;
};

/// An event of kind `ev` whose `key` reads `value`, within a frame of `at`.
/// `once`: the trace has no other such event. `stoppedAfter` (effects): the
/// same id is stopped that many seconds later.
struct Timed {
    const char* ev;
    const char* key;
    std::string value;
    double at;
    bool once = false;
    double stoppedAfter = -1;
};

struct Walkthrough {
    const char* name;
    const char* script;         ///< in tools/walkthroughs/
    const char* start;          ///< --start; empty: the game opens on its splash
    double seconds;             ///< --seconds
    std::vector<Switch> scenes; ///< every switch, in order
    std::vector<Timed> events;
};

/// Lines voiced from `file` ("Vocal_L1_%d.mp3") at the given times, each once.
std::vector<Timed> voices(const char* file, std::vector<double> at, std::vector<double> seconds = {})
{
    std::vector<Timed> out;
    for (size_t k = 0; k < at.size(); ++k) {
        char name[64];
        std::snprintf(name, sizeof name, file, int(k + 1));
        out.push_back({"effect", "file", name, at[k], true, k < seconds.size() ? seconds[k] : -1});
    }
    return out;
}

/// The level-complete popup at `at`: the level's sparkle, "well done" and the
/// progress store.
std::vector<Timed> popup(double at, const char* sparkle = "Sparkle_S_1.mp3")
{
    return {{"effect", "file", sparkle, at},
            {"effect", "file", "Well_Done.mp3", at, true},
            {"store", "key", "COMP_LVL_1_KEY", at}};
}

/// The log line of a touch at design (x, y).
Timed touchAt(int x, int y, double at)
{
    return {"log", "text", "x==>" + std::to_string(x) + ".000000,y==>" + std::to_string(y) + ".000000", at, true};
}

std::vector<Timed> join(std::initializer_list<std::vector<Timed>> parts)
{
    std::vector<Timed> out;
    for (const auto& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

std::vector<Switch> levelMapSwitches()
{
    const char* levels[] = {"Fish_Screen", "CleanUp_Screen", "Birthday_Party", "Witch_Talk",
                            "Make_Human",  "Meet_Man",       "Dinner_Screen",  "Kiss_Screen"};
    std::vector<Switch> out = {{"Level_Screen", 0, 0}};
    for (int n = 0; n < 8; ++n) {
        out.push_back({levels[n], 0.5, 1 + 3.0 * n});
        out.push_back({"Level_Screen", 0.5, 3 + 3.0 * n});
    }
    out.push_back({"HelloWorld", 0.5, 25});
    return out;
}

std::vector<Timed> levelMapEvents()
{
    std::vector<Timed> out;
    for (int n = 1; n <= 8; ++n) {
        const double tap = 1 + 3.0 * (n - 1);
        out.push_back({"effect", "file", "Level_S" + std::to_string(n) + ".mp3", tap});
        out.push_back({"effect", "file", "Sparkle_S_7.mp3", tap});
    }
    out.push_back({"effect", "file", "Tap_5.mp3", 25});
    // Openings 2, 5, 8 ask for the AppLovin interstitial, 3, 6, 9 for the full-screen one.
    for (double at : {3, 12, 21})
        out.push_back({"host", "method", "showAppLovinInterstitial", at});
    for (double at : {6, 15, 24})
        out.push_back({"host", "method", "showInterstitial", at});
    return out;
}

const Walkthrough kWalkthroughs[] = {
    {"LevelMap", "level_map.txt", "Level_Screen", 27, levelMapSwitches(), levelMapEvents()},
    {"Level1",
     "level1.txt",
     "Fish_Screen",
     42,
     // The back key at 38 is ignored; home at 40 goes to the map through a 1 s fade.
     {{"Fish_Screen", 0, 0}, {"Level_Screen", 1, 40}},
     join({voices("Vocal_L1_%d.mp3", {4, 7, 10, 15, 19, 24.5, 28}, {2, 2, 4, 3, 4.5, 2.5, 2}),
           popup(37),
           {touchAt(512, 600, 12), {"effect", "file", "Sparkle_S_7.mp3", 40}}})},
    {"Level2",
     "cleanup_screen.txt",
     "CleanUp_Screen",
     30,
     {{"CleanUp_Screen", 0, 0}, {"Level_Screen", 1, 28.5}},
     // One praise sparkle as each of the five tasks ends.
     join({popup(24.333, "Sparkle_S_5.mp3"),
           {{"effect", "file", "Sparkle_S_1.mp3", 2.75},
            {"effect", "file", "Sparkle_S_1.mp3", 5.433},
            {"effect", "file", "Sparkle_S_1.mp3", 10.533},
            {"effect", "file", "Sparkle_S_1.mp3", 15.433},
            {"effect", "file", "Sparkle_S_1.mp3", 22.333}}})},
    {"Level3",
     "birthday_party.txt",
     "Birthday_Party",
     41,
     // The back key at 37 is ignored; home at 39 is the only way out.
     {{"Birthday_Party", 0, 0}, {"Level_Screen", 1, 39}},
     join({voices("Vocal_L3_%d.mp3", {3, 6.5, 9.5, 13, 17, 22, 27}), popup(36), {touchAt(512, 400, 12)}})},
    {"Level4",
     "witch_talk.txt",
     "Witch_Talk",
     41,
     // The back key at 37 is ignored; replay at 39 starts the level again.
     {{"Witch_Talk", 0, 0}, {"Witch_Talk", 1, 39}},
     join({voices("Vocal_L4_%d.mp3", {3, 6, 9, 13, 18, 21, 27}), popup(36), {touchAt(615, 330, 25)}})},
    {"Level5",
     "make_human.txt",
     "Make_Human",
     50,
     {{"Make_Human", 0, 0}, {"Level_Screen", 1, 34.1}},
     join({popup(30.95, "Sparkle_S_5.mp3"),
           {{"effect", "file", "Sparkle_S_1.mp3", 6.7},
            {"effect", "file", "Sparkle_S_1.mp3", 8.45},
            {"effect", "file", "Sparkle_S_1.mp3", 9.95},
            {"effect", "file", "Sparkle_S_1.mp3", 25.283},
            {"effect", "file", "Sparkle_S_1.mp3", 28.95}}})},
    {"Level6",
     "meet_man.txt",
     "Meet_Man",
     58,
     {{"Meet_Man", 0, 0}, {"Level_Screen", 1, 57}},
     join({voices("Vocal_L6_%d.mp3", {15.4, 17.9, 21.9, 26.9, 31.4, 35.9, 40.4, 43.4, 47.9}), popup(52.4)})},
    {"Level7",
     "dinner_screen.txt",
     "Dinner_Screen",
     79,
     {{"Dinner_Screen", 0, 0}, {"Level_Screen", 1, 77}},
     join({voices("Vocal_L7_%d.mp3", {48.15, 50.65, 55.15, 57.65, 62.15, 66.65, 69.15}),
           popup(73.15),
           // The first page's first button and the second page's stand at the same place.
           {{"log", "text", "x==>954.000000,y==>450.000000", 1},
            {"log", "text", "x==>954.000000,y==>450.000000", 18}}})},
    {"LittleChild",
     "little_child.txt",
     "CleanUp_Screen",
     12,
     {{"CleanUp_Screen", 0, 0}},
     // The wrong desk and the drop short answer "not yet"; the mermaid
     // giggles once for two touches half a second apart.
     {{"effect", "file", "Not_Yet.mp3", 1},
      {"effect", "file", "Tap_1.mp3", 2, true},
      {"effect", "file", "Not_Yet.mp3", 2.3},
      {"effect", "file", "Giggle.mp3", 10, true}}},
    {"Level8",
     "kiss_screen.txt",
     "Kiss_Screen",
     42,
     // The taps, the other key and the back key under the popup change nothing;
     // home goes to the map through a 1 s fade.
     {{"Kiss_Screen", 0, 0}, {"Level_Screen", 1, 40}},
     join({voices("Vocal_L8_%d.mp3", {12, 15, 19, 21, 23}, {2, 3, 1, 1, 2}),
           popup(36),
           {touchAt(512, 400, 8), {"effect", "file", "Sparkle_S_7.mp3", 40, true}}})},
};

/// Runs the binary on a walkthrough; fails the test (with its output) when it
/// does not exit 0 or its trace cannot be read.
bool play(const Walkthrough& w, e2e::TraceReader& trace, std::string* output = nullptr)
{
    testsupport::TempDir dir;
    const std::string tracePath = dir.path() + "trace.jsonl", outPath = dir.path() + "out.txt";
    const std::string from = *w.start ? std::string(" --start ") + w.start : std::string();
    const std::string cmd = std::string("'") + MAREL_BIN + "' --headless" + from + " --seconds " +
                            std::to_string(w.seconds) + " --seed 7 --script '" + MAREL_WALKTHROUGHS + w.script +
                            "' --trace '" + tracePath + "' --data-dir '" + dir.path() + "' > '" + outPath + "' 2>&1";
    const int status = std::system(cmd.c_str());
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::ifstream out(outPath);
        ADD_FAILURE() << cmd << "\n" << std::string(std::istreambuf_iterator<char>(out), {});
        return false;
    }
    if (output) {
        std::ifstream out(outPath);
        output->assign(std::istreambuf_iterator<char>(out), {});
    }
    std::string error;
    if (!trace.read(tracePath, error)) {
        ADD_FAILURE() << error;
        return false;
    }
    return true;
}

bool near(const std::vector<double>& times, double t)
{
    for (double x : times)
        if (std::abs(x - t) <= kTol) return true;
    return false;
}

void PrintTo(const Walkthrough& w, std::ostream* os)
{
    *os << w.script;
}

class Walkthroughs : public ::testing::TestWithParam<Walkthrough> {};

TEST_P(Walkthroughs, PlayThroughTheBinaryAsTheStoryGoes)
{
    const Walkthrough& w = GetParam();
    e2e::TraceReader trace;
    ASSERT_TRUE(play(w, trace));

    const auto switches = trace.of("scene");
    ASSERT_EQ(switches.size(), w.scenes.size());
    for (size_t i = 0; i < switches.size(); ++i) {
        SCOPED_TRACE("switch " + std::to_string(i + 1));
        EXPECT_EQ(switches[i].text("class"), w.scenes[i].scene);
        EXPECT_DOUBLE_EQ(switches[i].fields.value("fade", -1.0), w.scenes[i].fade);
        EXPECT_NEAR(switches[i].t, w.scenes[i].at, kTol);
    }

    for (const Timed& e : w.events) {
        SCOPED_TRACE(std::string(e.ev) + " " + e.key + " " + e.value + " at " + std::to_string(e.at));
        const auto at = trace.times(e.ev, e.key, e.value);
        EXPECT_TRUE(near(at, e.at)) << at.size() << " such events, none at that time";
        if (e.once) {
            EXPECT_EQ(at.size(), 1u);
        }
        if (e.stoppedAfter >= 0) {
            std::string id;
            for (const e2e::TraceEvent& played : trace.of(e.ev))
                if (played.text(e.key) == e.value) id = played.text("id");
            ASSERT_FALSE(id.empty());
            EXPECT_TRUE(near(trace.times("effect_stop", "id", id), e.at + e.stoppedAfter)) << "stopped when it ends";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Script, Walkthroughs, ::testing::ValuesIn(kWalkthroughs),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Walkthrough, TheWholeGameInOneRun)
{
    const Walkthrough w{"WholeGame", "whole_game.txt", "", 392, {}, {}};
    e2e::TraceReader r;
    std::string output;
    ASSERT_TRUE(play(w, r, &output));
    EXPECT_EQ(output.find("runtime error"), std::string::npos) << output;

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
    for (const e2e::TraceEvent& e : r.of("scene")) {
        switches.push_back(e.text("class"));
        switchTimes.push_back(e.t);
    }
    EXPECT_EQ(switches, expected);

    // Eight completions, one per level, each before its home.
    int completions = 0;
    for (const e2e::TraceEvent& e : r.of("store"))
        completions += e.text("key") == "COMP_LVL_1_KEY" && e.text("value") == "1";
    EXPECT_EQ(completions, 8);
    EXPECT_EQ(r.times("effect", "file", "Well_Done.mp3").size(), 8u);

    // Every voice line of every level, once each.
    std::map<std::string, int> voiced;
    for (const e2e::TraceEvent& e : r.of("effect"))
        ++voiced[e.text("file")];
    int lines = 0;
    for (const kit::Caption& c : kit::allCaptions()) {
        const std::string voice(c.voice);
        if (voice.rfind("Vocal_L", 0) != 0) continue;
        ++lines;
        EXPECT_EQ(voiced[voice], 1) << voice;
    }
    EXPECT_EQ(lines, 7 + 7 + 7 + 9 + 7 + 5) << "six levels talk";

    // No voice or loop outlives its scene: each is stopped by the next switch.
    for (const e2e::TraceEvent& e : r.of("effect")) {
        const bool voice = e.text("file").rfind("Vocal_L", 0) == 0;
        if (e.text("loop") != "true" && !voice) continue;
        double sceneEnds = 1e9;
        for (double t : switchTimes) {
            if (t > e.t + 1e-9) {
                sceneEnds = t;
                break;
            }
        }
        const auto stops = r.times("effect_stop", "id", e.text("id"));
        const bool stopped = std::any_of(stops.begin(), stops.end(), [&](double t) { return t <= sceneEnds + kTol; });
        EXPECT_TRUE(stopped) << e.text("file") << " at " << e.t;
    }

    // No error: the only log lines are the touch points and the screen size.
    for (const e2e::TraceEvent& e : r.of("log")) {
        const std::string text = e.text("text");
        EXPECT_TRUE(text.rfind("x==>", 0) == 0 || text.rfind("visiablesize", 0) == 0) << text;
    }
}

TEST(TraceReader, RefusesALineThatIsNotATraceEvent)
{
    const char* bad[] = {"{\"t\":1.0,\"ev\":\"flush\"", "[1,2]", "{\"ev\":\"flush\"}", "{\"t\":\"1\",\"ev\":\"x\"}",
                         "{\"t\":1,\"ev\":3}"};
    for (const char* line : bad) {
        SCOPED_TRACE(line);
        testsupport::TempDir dir;
        const std::string path = dir.path() + "t.jsonl";
        std::ofstream(path) << "{\"t\":0.00,\"ev\":\"flush\"}\n" << line << "\n";
        e2e::TraceReader r;
        std::string error;
        EXPECT_FALSE(r.read(path, error));
        EXPECT_NE(error.find("line 2"), std::string::npos) << error;
    }
    testsupport::TempDir dir;
    const std::string path = dir.path() + "t.jsonl";
    std::ofstream(path) << R"({"t":0.02,"ev":"scene","class":"Spash_Screen","fade":0.5})"
                        << "\n"
                        << R"({"t":4.00,"ev":"effect","file":"Vocal_L1_1.mp3","loop":false,"id":7})"
                        << "\n";
    e2e::TraceReader r;
    std::string error;
    ASSERT_TRUE(r.read(path, error)) << error;
    EXPECT_EQ(r.times("effect", "id", "7"), std::vector<double>{4.0});
    EXPECT_EQ(r.of("scene").at(0).text("class"), "Spash_Screen");
    EXPECT_EQ(r.of("effect").at(0).text("loop"), "false");
}

} // namespace
