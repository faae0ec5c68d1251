// The settings store: round trip, damaged files, and kills during flushes.
#include "engine/base/Log.h"
#include "engine/base/Trace.h"
#include "engine/storage/FileOps.h"
#include "engine/storage/RenameNoReplace.h"
#include "engine/storage/Settings.h"
#include "tests/support/GameHarness.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <linux/capability.h>
#include <map>
#include <random>
#include <signal.h>
#include <sstream>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using eng::Settings;

namespace {

// A missing file reads as an empty string, so callers that must tell the two apart check for
// existence separately.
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
        // Written as a subtraction because 2147483648 does not fit an int, so the smallest value
        // cannot be written as a plain negative literal.
        s.setIntegerForKey("NEGATIVE", -2147483647 - 1);
        s.setIntegerForKey("BIG", 2147483647);
        EXPECT_TRUE(s.isDirty());
        ASSERT_TRUE(s.flush());
        EXPECT_FALSE(s.isDirty());
    }
    // A second store on the same path has only the file to go by, so what it returns has been
    // through the disk.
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
    // 22 turns into 32, which is still a well-formed number, so only the checksum can give the
    // damage away.
    flipped[whole.find("22")] = '3';
    // The cases cover different checks: no valid start, nothing at all, a lost or shortened
    // checksum line, a wrong checksum, and bytes after a correct one. The zeros are built with an
    // explicit length, since a literal would end at the first of them.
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
        // Detecting the damage and moving the file happen in the constructor; no flush has taken
        // place yet.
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
        for (int k = 0; k < 40; ++k)
            m["KEY_" + std::to_string(k)] = v * 1000 + k;
        return m;
    };
    {
        Settings s(path);
        for (auto& [k, v] : state(1))
            s.setIntegerForKey(k, v);
        ASSERT_TRUE(s.flush());
    }
    std::mt19937 rng(12345);
    // The rounds share one file, so each child starts from whatever the last kill left behind. The
    // seed repeats the delays of 0.2 to about 20 ms, though not the exact instant at which a kill
    // lands.
    for (int round = 0; round < 40; ++round) {
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        // The child never leaves this loop, so it cannot return into the test framework; only the
        // kill ends it.
        if (child == 0) {
            Settings s(path);
            for (int i = 0;; ++i) {
                for (auto& [k, v] : state(1 + i % 2))
                    s.setIntegerForKey(k, v);
                s.flush();
            }
        }
        ::usleep(useconds_t(200 + rng() % 20000));
        ::kill(child, SIGKILL);
        // The child is waited for before the store is opened, so that no flush is still running
        // while the file is checked.
        int status = 0;
        ::waitpid(child, &status, 0);

        Settings after(path);
        ASSERT_FALSE(after.recoveredFromCorruption()) << "round " << round << ": torn file";
        // Key 0 names the state, and all 40 keys must then belong to it. A missing key would read
        // as 0 and fail the range check that follows.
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
    // A full disk: no file may grow past a few bytes.
    eng::Trace trace;
    Settings s(path, &trace);
    s.setIntegerForKey("K", 2);
    struct rlimit old {};
    ::getrlimit(RLIMIT_FSIZE, &old);
    // Writing past the limit raises SIGXFSZ, which ends the process by default. When it is
    // ignored, the write fails with an error that the store can report.
    auto oldHandler = ::signal(SIGXFSZ, SIG_IGN);
    struct rlimit tiny = old;
    // Only the soft limit is lowered. The hard limit is kept, so the old value can be restored
    // without special rights.
    tiny.rlim_cur = 8;
    ::setrlimit(RLIMIT_FSIZE, &tiny);
    // The result is kept and checked later, because the limit applies to the whole process and
    // would also hit test output written to a file.
    const bool flushed = s.flush();
    ::setrlimit(RLIMIT_FSIZE, &old);
    ::signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(flushed);
    // Staying dirty is what lets the later flush retry the value without another set.
    EXPECT_TRUE(s.isDirty());
    EXPECT_EQ(Settings(path).getIntegerForKey("K"), 1);
    ASSERT_FALSE(trace.events().empty());
    const eng::TraceEvent& e = trace.events().back();
    EXPECT_EQ(e.ev, "flush");
    // Both halves are needed: the field has to be present, and it has to be false.
    EXPECT_TRUE(e.find("ok") && !e.flag("ok")) << e.toJson();
    EXPECT_NE(e.str("reason"), "") << e.toJson();
    // A failed flush has to remove its temporary file, or every failure would leave another one in
    // the player's folder.
    for (const auto& f : std::filesystem::directory_iterator(dir.path()))
        EXPECT_EQ(f.path().filename().string().find(".tmp"), std::string::npos) << "left behind: " << f.path();

    // Room again: the same store flushes, and says so.
    EXPECT_TRUE(s.flush());
    // The exact text also shows that a successful flush carries no reason field.
    EXPECT_EQ(trace.events().back().toJson(), R"({"t":0.00,"ev":"flush","ok":true})");
    EXPECT_EQ(Settings(path).getIntegerForKey("K"), 2);
}

// Watches the calls a flush makes and can fail one kind of them.
class WatchedFileOps : public eng::FileOps {
public:
    // One entry per call, in order, made of the kind of call and the role of its file. The calls
    // are passed on to the real FileOps, so a test sees true effects on disk unless it asks for a
    // failure.
    std::vector<std::string> calls;
    std::string failing; ///< the call that fails with EIO ("" for none)

    int makeTemporary(std::string& pathTemplate) override
    {
        // The descriptor is remembered by its role, as its number differs between runs. Creating
        // the file is not recorded, so the recorded list starts with the first write.
        int fd = FileOps::makeTemporary(pathTemplate);
        m_names[fd] = "tmp";
        return fd;
    }
    ssize_t write(int fd, const void* data, size_t size) override
    {
        // When this kind of call is to fail, nothing reaches the file, and the caller sees -1 with
        // errno set, as from a real system call.
        return record("write", fd) ? FileOps::write(fd, data, size) : -1;
    }
    int sync(int fd) override { return record("sync", fd) ? FileOps::sync(fd) : -1; }
    int close(int fd) override
    {
        // Closing is recorded but never made to fail. The role stays in the map, and a descriptor
        // number used again gets its new role when it is next opened.
        calls.push_back("close " + m_names[fd]);
        return FileOps::close(fd);
    }
    int rename(const std::string& from, const std::string& to) override
    {
        // Only the last part of the target is recorded, so expected lists do not depend on the
        // temporary folder's name.
        calls.push_back("rename tmp to " + std::filesystem::path(to).filename().string());
        if (failing == "rename") return fail();
        return FileOps::rename(from, to);
    }
    int openDirectory(const std::string& path) override
    {
        int fd = FileOps::openDirectory(path);
        m_names[fd] = "dir";
        return fd;
    }

private:
    std::map<int, std::string> m_names;
    bool record(const std::string& call, int fd)
    {
        calls.push_back(call + " " + m_names[fd]);
        // The empty default matches no call name, so nothing fails unless a test sets it.
        if (call != failing) return true;
        fail();
        return false;
    }
    static int fail()
    {
        errno = EIO;
        return -1;
    }
};

TEST(SettingsStore, AFlushSyncsTheNewFileBeforeTheRenameAndTheFolderAfter)
{
    testsupport::TempDir dir;
    // Declared before the store, which is given its address and so has to be destroyed first.
    WatchedFileOps ops;
    Settings s(dir.path() + "settings.dat", nullptr, &ops);
    s.setIntegerForKey("K", 1);
    ASSERT_TRUE(s.flush());
    // The order is what makes a flush durable. If the rename came before the sync, a power cut
    // could leave the new name on a file whose data never reached the disk. Syncing the folder
    // afterwards makes the rename itself last.
    const std::vector<std::string> want{"write tmp", "sync tmp", "close tmp", "rename tmp to settings.dat",
                                        "sync dir",  "close dir"};
    EXPECT_EQ(ops.calls, want);
}

TEST(SettingsStore, AFailedSyncOrRenameIsAFailedFlushAndKeepsTheOldFile)
{
    for (const char* failing : {"sync", "rename"}) {
        SCOPED_TRACE(failing);
        testsupport::TempDir dir;
        const std::string path = dir.path() + "settings.dat";
        {
            Settings first(path);
            first.setIntegerForKey("K", 1);
            ASSERT_TRUE(first.flush());
        }
        const std::string before = readFile(path);
        WatchedFileOps ops;
        // A failing "sync" stops the flush at the temporary file, before any rename; a failing
        // "rename" stops it when that file is already complete. The old file has to survive both.
        ops.failing = failing;
        eng::Trace trace;
        Settings s(path, &trace, &ops);
        s.setIntegerForKey("K", 2);
        eng::setLogToStderr(false);
        EXPECT_FALSE(s.flush());
        eng::setLogToStderr(true);
        EXPECT_TRUE(s.isDirty());
        EXPECT_EQ(readFile(path), before);
        // The reason must be the error of the call that failed, so errno has to be saved before
        // closing or removing the temporary file can change it.
        EXPECT_EQ(trace.events().back().str("reason"), std::strerror(EIO)) << trace.events().back().toJson();
        for (const auto& f : std::filesystem::directory_iterator(dir.path()))
            EXPECT_EQ(f.path().filename().string().find(".tmp"), std::string::npos) << "left behind: " << f.path();
    }
}

// Runs `fn` on a thread without the powers that let root read any file, so a
// file without read permission cannot be read even by root.
void withoutOverridingFilePermissions(const std::function<void()>& fn)
{
    // Linux keeps capabilities per thread, so they are dropped on a thread that ends with the call
    // while the rest of the test process keeps its own.
    std::thread t([&] {
        if (::geteuid() == 0) {
            __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
            // Version 3 of this interface splits the capabilities over two 32-bit blocks, hence
            // two elements. The 0 in the header means the calling thread.
            __user_cap_data_struct data[2]{};
            ASSERT_EQ(::syscall(SYS_capget, &header, data), 0);
            // The quotient picks the block and the remainder the bit: CAP_DAC_OVERRIDE is 1 and
            // CAP_DAC_READ_SEARCH is 2, so both are cleared in block 0, with masks 0x2 and 0x4.
            for (int cap : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH})
                data[cap / 32].effective &= ~(1u << (cap % 32));
            // An ASSERT in here returns from the lambda, so `fn` does not run at all if the powers
            // could not be dropped.
            ASSERT_EQ(::syscall(SYS_capset, &header, data), 0) << std::strerror(errno);
        }
        fn();
    });
    // Joining before returning keeps the references captured by the lambda valid.
    t.join();
}

TEST(SettingsStore, AFileThatCannotBeReadIsNeverWrittenOver)
{
    testsupport::TempDir dir;
    const std::string path = dir.path() + "settings.dat";
    const std::string progress = Settings::serialize({{"COMP_LVL_1_KEY", 1}, {"ONE_TIME_LOAD_KEY", 1}});
    writeFile(path, progress);
    ::chmod(path.c_str(), 0);
    withoutOverridingFilePermissions([&] {
        eng::Trace trace;
        Settings s(path, &trace);
        EXPECT_EQ(s.getIntegerForKey("ONE_TIME_LOAD_KEY"), 0) << "defaults in memory";
        EXPECT_TRUE(s.isReadOnly());
        // Unreadable is not the same as damaged: the contents may be good, so the file is neither
        // moved aside nor replaced, and the store becomes read-only.
        EXPECT_FALSE(s.recoveredFromCorruption());
        s.setIntegerForKey("ONE_TIME_LOAD_KEY", 1);
        s.setIntegerForKey("COMP_LVL_1_KEY", 0);
        // The flush must fail although the folder itself is writable, because renaming a new file
        // into place would destroy progress nobody has read.
        EXPECT_FALSE(s.flush());
        EXPECT_EQ(s.getIntegerForKey("COMP_LVL_1_KEY"), 0) << "the game plays on with what it has";
        ASSERT_FALSE(trace.events().empty());
        EXPECT_FALSE(trace.events().back().flag("ok"));
    });
    ::chmod(path.c_str(), 0644);
    EXPECT_EQ(readFile(path), progress) << "the player's progress is untouched";
    EXPECT_FALSE(std::filesystem::exists(path + ".corrupt"));
}

TEST(SettingsStore, SomethingOtherThanAFileNamedLikeTheStoreIsSetAside)
{
    struct Case {
        const char* what;
        std::function<void(const std::string&)> make;
    };
    const Case cases[] = {
        {"a FIFO (would block a plain open for ever)",
         [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); }},
        {"a folder", [](const std::string& p) { std::filesystem::create_directory(p); }},
        {"far too large to be a store", [](const std::string& p) { writeFile(p, std::string(3 << 20, '7')); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::TempDir dir;
        const std::string path = dir.path() + "settings.dat";
        c.make(path);
        // The type is taken without opening the path, as opening a FIFO to read would block.
        // Finding the same type under the .corrupt name shows that the thing itself was moved.
        const auto kind = std::filesystem::symlink_status(path).type();
        Settings s(path);
        EXPECT_TRUE(s.recoveredFromCorruption());
        EXPECT_EQ(std::filesystem::symlink_status(path + ".corrupt").type(), kind) << "kept, not deleted";
        s.setIntegerForKey("A_KEY", 3);
        // Moving the odd entry away frees the name, so the flush can put a regular file there.
        ASSERT_TRUE(s.flush());
        EXPECT_TRUE(std::filesystem::is_regular_file(path));
        EXPECT_EQ(Settings(path).getIntegerForKey("A_KEY"), 3);
    }
}

TEST(SettingsStore, DamagedFilesGoToAFreeNameNeverOverAnOlderOne)
{
    testsupport::TempDir dir;
    const std::string path = dir.path() + "settings.dat";
    // Index 0 is the plain ".corrupt" name and later ones get a number: aside(1) ends in
    // ".corrupt-1".
    auto aside = [&](int i) { return path + ".corrupt" + (i ? "-" + std::to_string(i) : std::string()); };
    // Indexes 0 to 999 are taken, so the first free name is number 1000. The store has to go on
    // searching that far and may not reuse a name or give up.
    for (int i = 0; i < 1000; ++i)
        writeFile(aside(i), "old damage " + std::to_string(i));
    writeFile(path, "new damage");

    Settings s(path);
    EXPECT_TRUE(s.recoveredFromCorruption());
    EXPECT_EQ(readFile(aside(1000)), "new damage");
    for (int i = 0; i < 1000; ++i)
        ASSERT_EQ(readFile(aside(i)), "old damage " + std::to_string(i)) << aside(i);
}

// Three processes share one data folder (three windows of the game) and
// flush their own keys as fast as they can: the file is whole after every
// flush, and nobody's last value is lost.
TEST(SettingsStore, ProcessesSharingAFolderKeepEachOthersKeysWhole)
{
    testsupport::TempDir dir;
    const std::string path = dir.path() + "settings.dat";
    constexpr int kWriters = 3, kFlushes = 60;
    std::vector<pid_t> kids;
    for (int w = 0; w < kWriters; ++w) {
        pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        // The child leaves through _exit, so it neither runs the remaining tests nor repeats the
        // exit work of the process it was copied from.
        if (pid == 0) {
            Settings s(path);
            const std::string key = "WRITER_" + std::to_string(w);
            // Collects failures as bits for the exit status: 1 for a flush that failed, 2 for a
            // file that was read as damaged, 3 for both.
            int bad = 0;
            for (int i = 1; i <= kFlushes; ++i) {
                // Each writer sets only its own key, so the others' progress survives only if a
                // flush merges in what the file holds at that moment.
                s.setIntegerForKey(key, i);
                if (!s.flush()) bad |= 1;
                // Opens a separate store to judge the bytes on disk while the other writers may be
                // flushing.
                if (Settings(path).recoveredFromCorruption()) bad |= 2;
            }
            ::_exit(bad);
        }
        kids.push_back(pid);
    }
    for (pid_t pid : kids) {
        int status = 0;
        ::waitpid(pid, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    }
    Settings after(path);
    EXPECT_FALSE(after.recoveredFromCorruption());
    // The last value of each writer is 60. A lower number would mean that another process wrote an
    // older copy of that key back.
    for (int w = 0; w < kWriters; ++w)
        EXPECT_EQ(after.getIntegerForKey("WRITER_" + std::to_string(w)), kFlushes) << w;
    EXPECT_FALSE(std::filesystem::exists(path + ".corrupt"));
}

} // namespace

namespace {

size_t logLinesWith(const eng::Trace& trace, const std::string& text)
{
    size_t n = 0;
    // Each event adds 0 or 1, so a line that holds the text twice still counts once.
    for (const auto& e : trace.events())
        n += e.ev == "log" && e.str("text").find(text) != std::string::npos;
    return n;
}

// Log lines into a trace of the test's own for as long as it lives.
struct LogCapture {
    eng::Trace trace;
    // The trace member is constructed before this body hands out its address, and the destructor
    // body unhooks it before the member is destroyed. The destructor clears the hooks instead of
    // restoring earlier ones, so captures must not be nested.
    LogCapture()
    {
        eng::setLogTrace(&trace);
        eng::setLogToStderr(false);
    }
    ~LogCapture()
    {
        eng::setLogTrace(nullptr);
        eng::setLogToStderr(true);
    }
    // The log holds the address of this object's own trace, and a copy's destructor would switch
    // the log back too early.
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;
};

} // namespace

// Another process saves progress between this one's read and its flush:
// a default fills only a key the file still lacks.
TEST(SettingsStore, SeededDefaultsNeverOverwriteWhatAnotherWriterSaved)
{
    testsupport::TempDir dir;
    const std::string path = dir.path() + "settings.dat";
    Settings launcher(path);
    EXPECT_EQ(launcher.getIntegerForKey("COMP_LVL_1_KEY"), 0);
    launcher.setIntegerForKey("ONE_TIME_LOAD_KEY", 1);
    // A seeded value is settled only at the flush: it is written if the file lacks the key by
    // then, while a value that was set is written in any case.
    launcher.seedIntegerForKey("COMP_LVL_1_KEY", 0);
    launcher.seedIntegerForKey("COMP_LVL_2_KEY", 0);
    {
        // Saves after the launcher has read the empty folder, so the launcher's copy in memory is
        // out of date when it flushes.
        Settings completer(path);
        completer.setIntegerForKey("COMP_LVL_1_KEY", 1);
        ASSERT_TRUE(completer.flush());
    }
    ASSERT_TRUE(launcher.flush());
    Settings disk(path);
    EXPECT_EQ(disk.getIntegerForKey("COMP_LVL_1_KEY"), 1);
    EXPECT_EQ(disk.getIntegerForKey("ONE_TIME_LOAD_KEY"), 1);
    // A missing key also reads as 0, so only hasKey can show that the default was really written.
    EXPECT_TRUE(disk.hasKey("COMP_LVL_2_KEY"));
    EXPECT_EQ(launcher.getIntegerForKey("COMP_LVL_1_KEY"), 1) << "reads back what was saved";
    // A value set on purpose still wins over the file.
    launcher.setIntegerForKey("COMP_LVL_1_KEY", 7);
    ASSERT_TRUE(launcher.flush());
    EXPECT_EQ(Settings(path).getIntegerForKey("COMP_LVL_1_KEY"), 7);
}

// The lock is opened without following links, so a link there makes no file
// elsewhere; a lock that cannot be had is said once and the store still saves.
TEST(SettingsStore, ALockThatCannotBeHadIsSaidOnceAndMakesNothingElsewhere)
{
    testsupport::TempDir dir;
    const std::string path = dir.path() + "settings.dat";
    const std::string outside = dir.path() + "elsewhere";
    // The link points to a name that does not exist. An open that followed it and was allowed to
    // create files would make "elsewhere", which is what the later check looks for.
    ASSERT_EQ(::symlink(outside.c_str(), (path + ".lock").c_str()), 0);
    LogCapture logs;
    Settings s(path);
    for (int i = 0; i < 3; ++i) {
        s.setIntegerForKey("K", i);
        // Losing the lock costs only the protection against other writers; the value is saved all
        // the same.
        EXPECT_TRUE(s.flush());
    }
    EXPECT_FALSE(std::filesystem::exists(outside));
    EXPECT_EQ(Settings(path).getIntegerForKey("K"), 2);
    EXPECT_EQ(logLinesWith(logs.trace, "cannot lock"), 1u);
}

// The writer never writes a store the reader would refuse as too large.
TEST(SettingsStore, AStoreNeverGrowsPastWhatTheReaderTakes)
{
    testsupport::TempDir dir;
    const std::string path = dir.path() + "settings.dat";
    std::map<std::string, int32_t> big;
    // Fewer bytes to spare than one more long key takes (header and checksum
    // lines are 30 bytes).
    for (size_t i = 0, bytes = 30;; ++i) {
        // The first key is 4 + 200 + 1 = 205 characters, and its line takes 3 more for the space,
        // the digit 0 and the newline.
        const std::string key = "KEY_" + std::string(200, 'k') + std::to_string(i);
        // Stops once another entry would come within 20 bytes of the limit, so the room left is
        // smaller than one such line plus 20, about 230 bytes. The 256-letter key added later
        // needs 259 and cannot fit.
        if (bytes + key.size() + 3 > Settings::kMaxFileBytes - 20) break;
        big[key] = 0;
        bytes += key.size() + 3; // "KEY 0\n"
    }
    writeFile(path, Settings::serialize(big));
    const std::string before = readFile(path);
    ASSERT_LE(before.size(), Settings::kMaxFileBytes);
    ASSERT_EQ(Settings(path).values().size(), big.size()) << "the reader takes a store just under the limit";

    LogCapture logs;
    Settings s(path);
    s.setIntegerForKey(std::string(256, 'Z'), 1);
    EXPECT_FALSE(s.flush());
    // Repeated on purpose: a game that tries to save again and again must not fill the log with
    // the same line.
    EXPECT_FALSE(s.flush());
    EXPECT_EQ(readFile(path), before);
    EXPECT_EQ(logLinesWith(logs.trace, "cannot write"), 1u) << "the same failure is said once";
}

// Without the kernel's no-replace rename (Android's and the web's C
// libraries): a link and an unlink, which never take an existing name.
TEST(SettingsStore, RenamingByLinkNeverReplacesAFile)
{
    testsupport::TempDir dir;
    const std::string a = dir.path() + "a", b = dir.path() + "b", c = dir.path() + "c";
    writeFile(a, "damaged");
    writeFile(b, "older");
    EXPECT_FALSE(eng::renameNoReplaceByLink(a.c_str(), b.c_str()));
    // Read straight after the call, since the file reads below may change errno.
    EXPECT_EQ(errno, EEXIST);
    EXPECT_EQ(readFile(a), "damaged");
    EXPECT_EQ(readFile(b), "older");
    // The link is made before the old name is removed, so at every moment the data has at least
    // one name.
    EXPECT_TRUE(eng::renameNoReplaceByLink(a.c_str(), c.c_str()));
    EXPECT_FALSE(std::filesystem::exists(a));
    EXPECT_EQ(readFile(c), "damaged");
}
