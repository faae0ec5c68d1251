// The `marel` command line: flags, scripts, trace, data directory.
#include "engine/platform/headless/Script.h"
#include "host/Cli.h"
#include "tests/support/GameHarness.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>

namespace {

// What one run of the program left behind. `code` is the exit status, or -1 when the pipe could
// not be opened or the shell did not exit normally.
struct MarelRun {
    int code;
    std::string output;
};

// Runs the binary through the shell and waits for it to end. `args` goes into the command
// unquoted, so a space splits an argument and shell characters take effect; paths passed in must
// hold neither.
MarelRun runMarel(const std::string& args)
{
    // popen reads only standard output, so standard error is folded in for the tests to see
    // messages from both.
    std::string cmd = std::string(MAREL_BINARY) + " " + args + " 2>&1";
    MarelRun r{-1, {}};
    std::FILE* p = ::popen(cmd.c_str(), "r");
    if (!p) return r;
    char buf[512];
    // A line longer than 511 characters comes in pieces that join up again in `output`. Reading to
    // the end before pclose keeps the child from being cut off while it still writes.
    while (std::fgets(buf, sizeof buf, p))
        r.output += buf;
    int status = ::pclose(p);
    // pclose gives a wait status, not the exit code itself, so it is unpacked before tests compare
    // it with 0 or 2.
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

// The file's lines without their line ends. A file that cannot be opened gives an empty list, just
// as an empty one does.
std::vector<std::string> lines(const std::string& path)
{
    std::ifstream in(path);
    std::vector<std::string> out;
    for (std::string l; std::getline(in, l);)
        out.push_back(l);
    return out;
}

TEST(Cli, BadFlagsAndValuesExitTwoNamingThem)
{
    struct Case {
        const char* args;
        const char* named;
    };
    // Each second string must appear in the output. In the last case the screenshot is due at 5 s
    // but the run ends at 2 s; the expected text includes the closing quote, so it ties the reason
    // to the quoted argument.
    const Case cases[] = {
        {"--headless --bogus", "--bogus"},
        {"--headless --seconds", "--seconds"},
        {"--headless --seconds -3", "-3"},
        {"--headless --seconds abc", "abc"},
        {"--headless --size 100", "100"},
        {"--headless --size 0x768", "0x768"},
        {"--headless --seed 99999999999", "99999999999"},
        {"--headless --screenshot shot.png", "shot.png"},
        {"--headless --start Nowhere_Screen", "Nowhere_Screen"},
        {"--headless --seconds 2 --screenshot 5:late.png", "5:late.png\" is due after the run ends"},
    };
    for (const Case& c : cases) {
        MarelRun r = runMarel(c.args);
        EXPECT_EQ(r.code, 2) << c.args;
        EXPECT_NE(r.output.find(c.named), std::string::npos) << c.args << " -> " << r.output;
    }
}

TEST(Cli, BadScriptLinesAreNamed)
{
    struct Case {
        const char* line;
        const char* why;
    };
    // 1e39 is beyond what a float can hold, while -2e6 fits one easily and is still refused, so
    // the accepted range is narrower than the type's.
    const Case cases[] = {
        {"1.0 tap 10", "expected x and y"},
        {"x tap 1 2", "bad time"},
        {"1.0 jump 1 2", "unknown command"},
        {"1.0 key", "expected one key"},
        {"1.0 key banana", "bad key code"},
        {"-1 tap 1 2", "bad time"},
        {"1.0 tap 1 nan", "bad coordinate"},
        {"2 background now", "unexpected words"},
        {"1.0 tap 1e39 5", "coordinate out of range"},
        {"1.0 move 5 -2e6", "coordinate out of range"},
    };
    for (const Case& c : cases) {
        std::vector<eng::ScriptEvent> ev;
        std::string err;
        // The comment and the good tap come first, so the bad line is the third: comment lines
        // count in the numbering.
        std::string text = std::string("# demo\n0.5 tap 1 2\n") + c.line + "\n";
        EXPECT_FALSE(eng::parseScript(text, ev, err)) << c.line;
        EXPECT_NE(err.find("line 3"), std::string::npos) << err;
        EXPECT_NE(err.find(c.why), std::string::npos) << err;
    }
    {
        // A long bad line is quoted by its first 80 characters only.
        const std::string longLine = "1 jump " + std::string(73, 'a') + std::string(400, 'b');
        // "1 jump " is 7 characters and the 73 a's make 80, so the cut falls just before the first
        // b.
        std::vector<eng::ScriptEvent> ev;
        std::string err;
        EXPECT_FALSE(eng::parseScript(longLine, ev, err));
        EXPECT_NE(err.find("\"" + longLine.substr(0, 80) + "\"..."), std::string::npos) << err;
        // Any b fails this, even one in the message's own wording.
        EXPECT_EQ(err.find('b'), std::string::npos) << err;
    }
    std::vector<eng::ScriptEvent> ev;
    std::string err;
    // Events come out ordered by time, not by place in the text: the tap at 1 precedes the key at
    // 2. The blank line and the trailing comment add no event.
    ASSERT_TRUE(eng::parseScript("2 key back\n1 tap 5 6 # later lines may come first\n\n3 background\n", ev, err));
    ASSERT_EQ(ev.size(), 3u);
    EXPECT_EQ(ev[0].kind, eng::ScriptEvent::Kind::Tap);
    EXPECT_EQ(ev[1].key, 6);

    testsupport::TempDir dir;
    // The unnamed stream closes at the end of the statement, so the text is on disk before the
    // program starts.
    std::ofstream(dir.path() + "bad.txt") << "1 tap 1 2\n2 wobble\n";
    MarelRun r = runMarel("--headless --seconds 1 --data-dir " + dir.path() + " --script " + dir.path() + "bad.txt");
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.output.find("line 2"), std::string::npos) << r.output;
}

// Paths that name the wrong kind of thing get a message and status 2; a data
// folder that does not exist yet is made, parents and all.
TEST(Cli, ScriptAndDataDirPaths)
{
    testsupport::TempDir dir;
    // Opening a fifo to read blocks until a writer comes, so a run that opened it without checking
    // its kind first would hang here.
    ASSERT_EQ(::mkfifo((dir.path() + "fifo.txt").c_str(), 0644), 0);
    std::ofstream(dir.path() + "plain") << "x";
    struct Case {
        std::string args;
        int code;
        const char* said;
    };
    const Case cases[] = {
        {"--script " + dir.path(), 2, "is not a file"},
        {"--script " + dir.path() + "fifo.txt", 2, "is not a file"},
        {"--script " + dir.path() + "absent.txt", 2, "cannot read script"},
        {"--data-dir " + dir.path() + "plain/sub", 2, "cannot use data directory"},
        {"--data-dir " + dir.path() + "new/deeper/data", 0, "ran 1.00 s"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        // Cases about the data folder bring their own flag; the script cases get a folder inside
        // the temporary one.
        const std::string dataDir = c.args.rfind("--data-dir", 0) == 0 ? "" : " --data-dir " + dir.path() + "d";
        MarelRun r = runMarel("--headless --seconds 1" + dataDir + " " + c.args);
        EXPECT_EQ(r.code, c.code) << r.output;
        EXPECT_NE(r.output.find(c.said), std::string::npos) << r.output;
    }
    EXPECT_TRUE(std::filesystem::exists(dir.path() + "new/deeper/data/settings.dat"));
}

TEST(Cli, FirstRunThenSecondRunOnTheSameDataDir)
{
    testsupport::TempDir dir;
    const std::string t1 = dir.path() + "t1.jsonl", t2 = dir.path() + "t2.jsonl";
    // Both runs share the `data` folder but write separate traces, so the second starts from what
    // the first stored.
    MarelRun r1 = runMarel("--headless --seconds 2 --data-dir " + dir.path() + "data --trace " + t1);
    ASSERT_EQ(r1.code, 0) << r1.output;
    EXPECT_NE(r1.output.find(t1), std::string::npos) << "says where the trace went";
    auto first = lines(t1);
    int stores = 0, flushes = 0;
    bool music = false, scene = false;
    for (const auto& l : first) {
        stores += l.find("\"ev\":\"store\"") != std::string::npos;
        flushes += l.find("\"ev\":\"flush\"") != std::string::npos;
        music = music || l.find(R"("ev":"music","op":"play","file":"BG.mp3","loop":true)") != std::string::npos;
        scene = scene || l.find(R"("ev":"scene","class":"Spash_Screen")") != std::string::npos;
    }
    EXPECT_EQ(stores, 12);
    EXPECT_EQ(flushes, 12);
    EXPECT_TRUE(music);
    EXPECT_TRUE(scene);
    EXPECT_EQ(first.front(), R"({"t":0.00,"ev":"store","key":"ONE_TIME_LOAD_KEY","value":1})");
    EXPECT_EQ(first[1], R"({"t":0.00,"ev":"flush","ok":true})");

    MarelRun r2 = runMarel("--headless --seconds 2 --data-dir " + dir.path() + "data --trace " + t2);
    ASSERT_EQ(r2.code, 0) << r2.output;
    // The settings are already there, so the second launch must neither store nor flush anything.
    for (const auto& l : lines(t2)) {
        EXPECT_EQ(l.find("\"ev\":\"store\""), std::string::npos) << l;
        EXPECT_EQ(l.find("\"ev\":\"flush\""), std::string::npos) << l;
    }
}

TEST(Cli, ACorruptSettingsFileGivesOneLogLineAndANormalLaunch)
{
    testsupport::TempDir dir;
    std::ofstream(dir.path() + "settings.dat") << "garbage\x01\x02";
    const std::string t = dir.path() + "t.jsonl";
    MarelRun r = runMarel("--headless --seconds 1 --data-dir " + dir.path() + " --trace " + t);
    ASSERT_EQ(r.code, 0) << r.output;
    int damaged = 0;
    bool scene = false;
    for (const auto& l : lines(t)) {
        damaged += l.find("damaged") != std::string::npos;
        scene = scene || l.find("\"ev\":\"scene\"") != std::string::npos;
    }
    // One mention exactly: the damage is reported, but not repeated. The scene line shows that the
    // launch went on.
    EXPECT_EQ(damaged, 1);
    EXPECT_TRUE(scene);
}

TEST(Cli, StartRunsTheNamedSceneAndScriptsDriveInput)
{
    testsupport::TempDir dir;
    std::ofstream(dir.path() + "s.txt") << "# leave the level with the back key\n1.0 key back\n";
    const std::string t = dir.path() + "t.jsonl";
    MarelRun r = runMarel("--headless --seconds 3 --start Witch_Talk --seed 3 --data-dir " + dir.path() + " --script " +
                          dir.path() + "s.txt --trace " + t);
    ASSERT_EQ(r.code, 0) << r.output;
    std::vector<std::string> scenes;
    for (const auto& l : lines(t))
        if (l.find("\"ev\":\"scene\"") != std::string::npos) scenes.push_back(l);
    // The named start scene and the one the back key leads to, with nothing in between. The second
    // is stamped 1.00, the same time as the script's key.
    ASSERT_EQ(scenes.size(), 2u);
    EXPECT_NE(scenes[0].find(R"("class":"Witch_Talk","fade":0)"), std::string::npos) << scenes[0];
    EXPECT_NE(scenes[1].find(R"("t":1.00,"ev":"scene","class":"Level_Screen","fade":0.5)"), std::string::npos)
        << scenes[1];
}

} // namespace
