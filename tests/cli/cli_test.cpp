// The `marel` command line: flags, scripts, trace, data directory.
#include "engine/platform/headless/Script.h"
#include "engine/storage/Settings.h"
#include "host/Cli.h"
#include "host/Game.h"
#include "tests/support/GameHarness.h"

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <sstream>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

// Most of these tests start the built program through a shell and judge it from outside: its exit
// status, its merged output, the trace it wrote and the files it left on disk. A few call the
// script parser or the asset lookup directly. Each run that should store something gets a folder
// inside a fresh temporary one, so cases do not see the user's own settings. Traces hold one JSON
// event per line, which the tests read back and search as plain text. Within a test, order matters
// where one run or check builds on what an earlier one left behind.
struct MarelRun {
    // The exit status, or -1 when the shell could not be started or did not exit normally.
    int code;
    std::string output;
};

/// `prefix` goes before the program: "cd DIR &&", "env -u HOME", "setpriv ...".
MarelRun runMarel(const std::string& args, const std::string& prefix = "")
{
    // The shell splits this string and nothing in it is quoted, so paths passed in must hold no
    // spaces or shell characters. The redirection puts error messages into the same output the
    // tests search.
    std::string cmd = prefix + " " + std::string(MAREL_BINARY) + " " + args + " 2>&1";
    MarelRun r{-1, {}};
    std::FILE* p = ::popen(cmd.c_str(), "r");
    if (!p) return r;
    char buf[512];
    // A line longer than 511 characters arrives in pieces, and appending joins them again. Reading
    // to the end before closing keeps the program from blocking on a full pipe.
    while (std::fgets(buf, sizeof buf, p))
        r.output += buf;
    // pclose waits for the shell and returns a wait status, not an exit code, so it has to be
    // decoded.
    int status = ::pclose(p);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

// A file that does not exist gives an empty list, so a trace can be polled before it is made. A
// last line without a newline is still returned, which lets a cut-off event be noticed.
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
        // Text the output must contain: the offending flag or value, or the rule it broke.
        const char* named;
    };
    // The seed has eleven digits, more than 32 bits can hold. The late screenshot is well formed
    // by itself and fails only against the run length: due at 5 s in a run of 2 s.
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
        // A window plays until it is closed: the flags of a headless run are refused.
        {"--seconds 2", "--seconds goes with --headless"},
        {"--trace t.jsonl", "--trace goes with --headless"},
        {"--size 800x600 --screenshot 1:a.png", "--screenshot goes with --headless"},
        {"--script s.txt", "--script goes with --headless"},
        {"--audio-out a.wav", "--audio-out goes with --headless"},
    };
    for (const Case& c : cases) {
        MarelRun r = runMarel(c.args);
        EXPECT_EQ(r.code, 2) << c.args;
        EXPECT_NE(r.output.find(c.named), std::string::npos) << c.args << " -> " << r.output;
    }
}

// The parser is called directly for each kind of error, then the program is run once to show that
// the message and status 2 reach the command line.
TEST(Cli, BadScriptLinesAreNamed)
{
    struct Case {
        const char* line;
        const char* why;
    };
    // 1e39 is beyond the largest float (about 3.4e38), while -2e6 would fit one and is still out
    // of range, so the accepted range is narrower than the type. A nan is refused as a bad
    // coordinate, not as one out of range.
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
        std::string text = std::string("# demo\n0.5 tap 1 2\n") + c.line + "\n";
        EXPECT_FALSE(eng::parseScript(text, ev, err)) << c.line;
        EXPECT_NE(err.find("line 3"), std::string::npos) << err;
        EXPECT_NE(err.find(c.why), std::string::npos) << err;
    }
    {
        // A long bad line is quoted by its first 80 characters only.
        const std::string longLine = "1 jump " + std::string(73, 'a') + std::string(400, 'b');
        std::vector<eng::ScriptEvent> ev;
        std::string err;
        EXPECT_FALSE(eng::parseScript(longLine, ev, err));
        EXPECT_NE(err.find("\"" + longLine.substr(0, 80) + "\"..."), std::string::npos) << err;
        // "1 jump " has 7 characters and the a's add 73, so the quoted part ends exactly before
        // the first b. The check also relies on the rest of the message having no letter b, as
        // "unknown command" has none.
        EXPECT_EQ(err.find('b'), std::string::npos) << err;
    }
    std::vector<eng::ScriptEvent> ev;
    std::string err;
    // The key at 2 s is written before the tap at 1 s, so the order checked below shows that
    // events come back sorted by time. The blank line and the trailing comment add no events.
    ASSERT_TRUE(eng::parseScript("2 key back\n1 tap 5 6 # later lines may come first\n\n3 background\n", ev, err));
    ASSERT_EQ(ev.size(), 3u);
    EXPECT_EQ(ev[0].kind, eng::ScriptEvent::Kind::Tap);
    // The key name "back" is turned into key code 6.
    EXPECT_EQ(ev[1].key, 6);

    testsupport::TempDir dir;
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
    // Opening a fifo to read waits for a writer, and none ever comes here. The program has to look
    // at the file's type first, or this case would hang.
    ASSERT_EQ(::mkfifo((dir.path() + "fifo.txt").c_str(), 0644), 0);
    // A plain file used as a parent: no folder can be made beneath it.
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
        // Script cases get a data folder of their own, so that only the script can fail; the cases
        // that test --data-dir must not have the flag given twice.
        const std::string dataDir = c.args.rfind("--data-dir", 0) == 0 ? "" : " --data-dir " + dir.path() + "d";
        MarelRun r = runMarel("--headless --seconds 1" + dataDir + " " + c.args);
        EXPECT_EQ(r.code, c.code) << r.output;
        EXPECT_NE(r.output.find(c.said), std::string::npos) << r.output;
    }
    // The last case made this folder, and the store in it shows that the run really used it.
    EXPECT_TRUE(std::filesystem::exists(dir.path() + "new/deeper/data/settings.dat"));
}

TEST(Cli, FirstRunThenSecondRunOnTheSameDataDir)
{
    testsupport::TempDir dir;
    const std::string t1 = dir.path() + "t1.jsonl", t2 = dir.path() + "t2.jsonl";
    // The folder starts out absent, so this run has to seed the settings. The second run below
    // must get the same folder, because it tests that the seeded values are found again.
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
    EXPECT_EQ(flushes, 1) << "the first run seeds in one flush";
    EXPECT_TRUE(music);
    EXPECT_TRUE(scene);
    // Guards the access to index 12 below.
    ASSERT_GT(first.size(), 12u);
    EXPECT_EQ(first.front(), R"({"t":0.00,"ev":"store","key":"ONE_TIME_LOAD_KEY","value":1})");
    // The twelve stores fill indexes 0 to 11, so the flush comes straight after them, before any
    // other event.
    EXPECT_EQ(first[12], R"({"t":0.00,"ev":"flush","ok":true})");

    MarelRun r2 = runMarel("--headless --seconds 2 --data-dir " + dir.path() + "data --trace " + t2);
    ASSERT_EQ(r2.code, 0) << r2.output;
    // With the settings already on disk, a launch neither seeds nor writes them again.
    for (const auto& l : lines(t2)) {
        EXPECT_EQ(l.find("\"ev\":\"store\""), std::string::npos) << l;
        EXPECT_EQ(l.find("\"ev\":\"flush\""), std::string::npos) << l;
    }
}

TEST(Cli, ACorruptSettingsFileGivesOneLogLineAndANormalLaunch)
{
    testsupport::TempDir dir;
    // Written straight into the data folder before the launch, so the program meets a file it
    // cannot parse in place of no file.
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
    // Exactly one: the damage must be reported, but not again on later reads.
    EXPECT_EQ(damaged, 1);
    EXPECT_TRUE(scene);
}

TEST(Cli, StartRunsTheNamedSceneAndScriptsDriveInput)
{
    testsupport::TempDir dir;
    // The script's comment line is skipped, and the key falls at 1.0 s, the time the second scene
    // must carry in the trace.
    std::ofstream(dir.path() + "s.txt") << "# leave the level with the back key\n1.0 key back\n";
    const std::string t = dir.path() + "t.jsonl";
    MarelRun r = runMarel("--headless --seconds 3 --start Witch_Talk --seed 3 --data-dir " + dir.path() + " --script " +
                          dir.path() + "s.txt --trace " + t);
    ASSERT_EQ(r.code, 0) << r.output;
    std::vector<std::string> scenes;
    for (const auto& l : lines(t))
        if (l.find("\"ev\":\"scene\"") != std::string::npos) scenes.push_back(l);
    // Exactly two scenes means that --start replaces the usual first scene and does not merely
    // follow it.
    ASSERT_EQ(scenes.size(), 2u);
    EXPECT_NE(scenes[0].find(R"("class":"Witch_Talk","fade":0)"), std::string::npos) << scenes[0];
    EXPECT_NE(scenes[1].find(R"("t":1.00,"ev":"scene","class":"Level_Screen","fade":0.5)"), std::string::npos)
        << scenes[1];
}

size_t count(const std::string& text, const std::string& what)
{
    size_t n = 0;
    // The search moves on by one character, so overlapping matches count too: "aa" is found twice
    // in "aaa".
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

bool isCharDevice(const std::string& path)
{
    // lstat does not follow links, so a link that points to a device does not count as one.
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 && S_ISCHR(st.st_mode);
}

bool isSymlink(const std::string& path)
{
    // With stat the link would be followed and its target reported, so this could never be true.
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

/// A small tmpfs filled to the last byte: a real full disk. Unmounted when done.
class FullDisk {
public:
    // The folder name must end in a slash, since file names are appended to it directly.
    explicit FullDisk(const std::string& dir) : m_dir(dir)
    {
        std::filesystem::create_directories(dir);
        // Mounting needs privileges. Without them the object stays unmounted, and the test that
        // uses it skips its full-disk case.
        if (::mount("tmpfs", dir.c_str(), "tmpfs", 0, "size=64k") != 0) return;
        m_mounted = true;
        // Made while there is still room, before the filler takes it all.
        std::filesystem::create_directories(dir + "data");
        std::FILE* f = std::fopen((dir + "filler").c_str(), "wb");
        static const char block[4096] = {};
        // Writes until a block no longer fits whole. At 4096 bytes a block, 64k is used up after
        // at most sixteen; a filler that could not be opened ends the loop at once.
        while (f && std::fwrite(block, 1, sizeof block, f) == sizeof block) {
        }
        if (f) std::fclose(f);
    }
    ~FullDisk()
    {
        // Detaching works even while something still has a file open there. The flag check keeps
        // it from unmounting a file system this object did not mount.
        if (m_mounted) ::umount2(m_dir.c_str(), MNT_DETACH);
    }
    // A copy would unmount the same folder a second time.
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;
    bool mounted() const { return m_mounted; }

private:
    std::string m_dir;
    bool m_mounted = false;
};

// Whatever cannot be used (the data folder, the trace, a screenshot's path)
// ends the run with a message naming it and a status that says so, and
// nothing the game did not make is removed or written through.
TEST(Cli, EveryFailureSaysSo)
{
    testsupport::TempDir dir;
    const std::string& d = dir.path();
    // File names on Linux are usually limited to 255 bytes, so 300 is too long for a single one.
    const std::string longName = d + std::string(300, 'a');
    // The link points to its own name, so resolving it never ends and the system reports too many
    // symbolic links.
    ASSERT_EQ(::symlink("loop", (d + "loop").c_str()), 0);
    ASSERT_EQ(::symlink("/dev/full", (d + "full-link.png").c_str()), 0);
    // Major 1, minor 7 is the device number of /dev/full. Making a device node needs privileges,
    // so the case that uses it runs only if this worked.
    const bool ownDevice = ::mknod((d + "full.png").c_str(), S_IFCHR | 0666, ::makedev(1, 7)) == 0;
    // Nearly a megabyte of someone else's keys: the seeded keys would take
    // the store past what the reader accepts.
    std::map<std::string, int32_t> big;
    // Fewer bytes to spare than the twelve seeded lines take (header and
    // checksum lines are 30 bytes).
    for (size_t i = 0, bytes = 30;; ++i) {
        // The prefix and the k's make 112 characters, so a key with a four-digit number takes 119
        // bytes as a stored line: 116 for the key, 3 for the space, the zero and the newline.
        const std::string key = "FOREIGN_KEY_" + std::string(100, 'k') + std::to_string(i);
        // Stopping here leaves at least 20 bytes free but less than one more line beyond that, 138
        // at most.
        if (bytes + key.size() + 3 > eng::Settings::kMaxFileBytes - 20) break;
        big[key] = 0;
        bytes += key.size() + 3; // "KEY 0\n"
    }
    std::filesystem::create_directories(d + "big");
    // The game's own writer makes the text, so the file is valid and only its size can be the
    // trouble. The text is kept to compare with the file after the run.
    const std::string bigStore = eng::Settings::serialize(big);
    std::ofstream(d + "big/settings.dat") << bigStore;
    // Declared after the temporary folder, so it is unmounted before that folder's own destructor
    // runs.
    FullDisk full(d + "full/");
    // Folders another user cannot enter or write, for the cases run as nobody.
    const bool asNobody = ::geteuid() == 0 && ::access("/usr/bin/setpriv", X_OK) == 0;
    // Supplementary groups are dropped too, as they could still grant access that the new user and
    // group lack.
    const std::string nobody = "setpriv --reuid=nobody --regid=nogroup --clear-groups";
    ::chmod(d.c_str(), 0755);
    // With mode 0700 only the owner can enter this one; the 0755 folder below can be entered and
    // read by others but not written.
    std::filesystem::create_directories(d + "locked");
    std::filesystem::create_directories(d + "ro");
    ::chmod((d + "locked").c_str(), 0700);
    ::chmod((d + "ro").c_str(), 0755);

    struct Case {
        const char* what;
        // False where this machine lacks the rights or tools the case needs.
        bool runs;
        std::string prefix, args;
        int code;
        std::vector<std::string> said;
        // Text that must not appear; empty means there is nothing to check.
        std::string notSaid;
    };
    // A usable data folder, so that in the trace and screenshot cases only the path under test can
    // fail.
    const std::string ok = " --data-dir " + d + "ok";
    // Status 2 goes with a run that cannot be set up, such as a data folder that cannot be made;
    // status 1 goes with a run whose settings, trace or screenshot could not be saved.
    const Case cases[] = {
        {"a name too long", true, "", "--data-dir " + longName, 2, {"cannot use data directory", "too long"}, ""},
        {"a loop of links", true, "", "--data-dir " + d + "loop/sub", 2, {"loop/sub", "symbolic links"}, ""},
        {"a default folder too long", true, "env -u XDG_DATA_HOME HOME=" + longName, "", 2, {"too long"}, ""},
        {"no home at all", true, "cd " + d + " && env -u HOME -u XDG_DATA_HOME", "", 2, {"no data directory"}, ""},
        {"a parent nobody may enter",
         asNobody,
         nobody,
         "--data-dir " + d + "locked/data",
         2,
         {"locked/data", "Permission denied"},
         ""},
        {"a folder nobody may write",
         asNobody,
         nobody,
         "--data-dir " + d + "ro",
         1,
         {"settings not saved", "Permission denied"},
         ""},
        {"a store that would outgrow the reader",
         true,
         "",
         "--data-dir " + d + "big",
         1,
         {"settings not saved", "more than the 1048576"},
         ""},
        {"a full disk",
         full.mounted(),
         "",
         "--data-dir " + d + "full/data --trace " + d + "full/t.jsonl",
         1,
         {"settings not saved", "cannot write trace \"" + d + "full/t.jsonl\" (No space left on device)"},
         "trace in"},
        {"a full device for the trace",
         true,
         "",
         "--trace /dev/full" + ok,
         1,
         {"cannot write trace \"/dev/full\" (No space left on device)"},
         "trace in"},
        {"a folder for the trace", true, "", "--trace " + d + ok, 2, {"cannot write trace", "Is a directory"}, ""},
        {"a screenshot onto a link",
         true,
         "",
         "--screenshot 0.5:" + d + "full-link.png" + ok,
         1,
         {"full-link.png is not a regular file"},
         ""},
        {"a screenshot onto a device",
         ownDevice,
         "",
         "--screenshot 0.5:" + d + "full.png" + ok,
         1,
         {"full.png is not a regular file"},
         ""},
        {"a screenshot into no folder",
         true,
         "",
         "--screenshot 0.5:" + d + "none/s.png" + ok,
         1,
         {"none/s.png", "No such file or directory"},
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (!c.runs) {
            // Printed so that a skipped case shows in the log and does not look like one that
            // passed.
            std::printf("[   NOTE   ] not tried here: %s\n", c.what);
            continue;
        }
        MarelRun r = runMarel("--headless --seconds 1 " + c.args, c.prefix);
        EXPECT_EQ(r.code, c.code) << r.output;
        for (const auto& s : c.said)
            EXPECT_NE(r.output.find(s), std::string::npos) << s << " in:\n" << r.output;
        if (!c.notSaid.empty()) {
            EXPECT_EQ(r.output.find(c.notSaid), std::string::npos) << r.output;
        }
        // A store that cannot be saved is said once, however often it is tried.
        EXPECT_LE(count(r.output, "Settings: cannot write"), 1u) << r.output;
    }
    // The case without a home ran with this folder as its current one, so a store made under a
    // relative path would show up here.
    EXPECT_FALSE(std::filesystem::exists(d + "marel")) << "nothing goes into the current folder";
    // Saving a picture by replacing whatever has that name would have left a regular file in the
    // link's place.
    EXPECT_TRUE(isSymlink(d + "full-link.png"));
    if (ownDevice) {
        EXPECT_TRUE(isCharDevice(d + "full.png"));
    }
    EXPECT_TRUE(isCharDevice("/dev/full"));
    std::ifstream in(d + "big/settings.dat", std::ios::binary);
    // A byte-for-byte comparison: the refused save must not have shortened or partly rewritten the
    // file.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), bigStore) << "the old store stays whole";
}

// XDG_DATA_HOME counts only as an absolute path; otherwise the store goes
// under HOME, never into the current folder.
TEST(Cli, TheDefaultDataFolderFollowsTheXdgRules)
{
    testsupport::TempDir dir;
    const std::string& d = dir.path();
    // Running inside the temporary folder means that a relative "rel", if it were used, would
    // appear where the check below looks.
    MarelRun r = runMarel("--headless --seconds 1", "cd " + d + " && XDG_DATA_HOME=rel HOME=" + d + "home");
    ASSERT_EQ(r.code, 0) << r.output;
    EXPECT_TRUE(std::filesystem::exists(d + "home/.local/share/marel/settings.dat"));
    EXPECT_FALSE(std::filesystem::exists(d + "rel"));
    // Now both variables name usable folders, and the absolute XDG_DATA_HOME must win over HOME.
    r = runMarel("--headless --seconds 1", "HOME=" + d + "home XDG_DATA_HOME=" + d + "xdg");
    ASSERT_EQ(r.code, 0) << r.output;
    EXPECT_TRUE(std::filesystem::exists(d + "xdg/marel/settings.dat"));
}

// An installed program (bin/marel beside share/marel/) finds its assets
// through its own path, links resolved, wherever it was installed or moved.
TEST(Cli, TheInstalledProgramFindsItsAssetsBesideIt)
{
    testsupport::TempDir dir;
    const std::string& d = dir.path();
    std::filesystem::create_directories(d + "usr/bin");
    // Only the path is looked at, so any file will do; it is never run.
    std::ofstream(d + "usr/bin/marel") << "program";
    ASSERT_EQ(::symlink((d + "usr/bin/marel").c_str(), (d + "marel-link").c_str()), 0);
    // Has to be checked before the share folder is made below.
    EXPECT_EQ(game::installedAssetDir(d + "usr/bin/marel"), "") << "no share/marel: not an installed tree";
    std::filesystem::create_directories(d + "usr/share/marel");
    // The temporary folder may itself be reached through a link, so the expected path is resolved
    // in the same way as the result.
    const std::string want = std::filesystem::canonical(d + "usr/share/marel").string();
    EXPECT_EQ(game::installedAssetDir(d + "usr/bin/marel"), want);
    // There is no share/marel to be found from the link's own place; the answer comes only from
    // following it to the program.
    EXPECT_EQ(game::installedAssetDir(d + "marel-link"), want);
    EXPECT_EQ(game::installedAssetDir(d + "gone/marel"), "");
}

// A program whose asset folder is gone (a cleaned build tree) stops and says
// which folder it wanted, in place of playing placeholders to the end.
TEST(Cli, AMissingAssetFolderIsNamed)
{
    testsupport::TempDir dir;
    const std::string gone = dir.path() + "cleaned/assets";
    MarelRun r = runMarel("--headless --seconds 1 --data-dir " + dir.path() + "data", "MAREL_ASSET_DIR=" + gone);
    EXPECT_EQ(r.code, 2) << r.output;
    EXPECT_NE(r.output.find("\"" + gone + "\" is missing"), std::string::npos) << r.output;
    // A first launch writes the settings at once, so their absence shows that the run stopped
    // before that.
    EXPECT_FALSE(std::filesystem::exists(dir.path() + "data/settings.dat")) << "nothing was played";
}

// A run stopped from outside, even by SIGKILL, leaves every event it traced
// in the file: nothing waits in a buffer.
TEST(Cli, AKilledRunLeavesItsTraceSoFar)
{
    testsupport::TempDir dir;
    const std::string trace = dir.path() + "t.jsonl", store = dir.path() + "settings.dat";
    // The child is forked directly because the test needs its process id to kill it, and runMarel
    // returns only once the program has ended.
    pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        // Keeps the program's output out of the test log. The run is set to last a day, so it
        // cannot end by itself before the kill.
        std::freopen("/dev/null", "w", stdout);
        std::freopen("/dev/null", "w", stderr);
        ::execl(MAREL_BINARY, MAREL_BINARY, "--headless", "--seconds", "86400", "--data-dir", dir.path().c_str(),
                "--trace", trace.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    // The store is written at launch, between its "store" events and the
    // "flush" event: killed once that is traced, in the middle of the frames.
    for (int i = 0; i < 600 && (!std::filesystem::exists(store) || lines(trace).size() < 13); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ::kill(pid, SIGKILL);
    // Reaping the child makes sure it is gone before the trace is read, so the file can no longer
    // grow.
    int status = 0;
    ::waitpid(pid, &status, 0);
    // Tells a launch that never happened within the wait, 600 polls of 50 ms or at least 30 s,
    // from a trace that lost events.
    ASSERT_TRUE(std::filesystem::exists(store)) << "the run never launched";
    auto got = lines(trace);
    // Twelve store events and the flush make thirteen.
    ASSERT_GE(got.size(), 13u);
    EXPECT_EQ(got.front(), R"({"t":0.00,"ev":"store","key":"ONE_TIME_LOAD_KEY","value":1})");
    // Each event is a whole JSON object, so a line cut off by the kill would not end in a closing
    // brace.
    for (const auto& l : got)
        EXPECT_EQ(l.back(), '}') << "no line is cut short: " << l;
}

} // namespace
