/*
 * Turns the command line into CliOptions and handles the script, data directory and closing steps
 * of a run. parseCli() fills the options flag by flag, then checks the rules that span several
 * flags. resolveDataDir() takes the directory from those options, or the default one, and has
 * prepareDataDir() create it. Failures come back as false with a message in `error`, where
 * shortQuote() limits the quoted text; finishRun() instead collects its messages in a list.
 */
#include "host/Cli.h"

#include "engine/base/Log.h"
#include "engine/base/Number.h"
#include "engine/base/Trace.h"
#include "engine/storage/Settings.h"
#include "host/Game.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace game {

namespace {
constexpr double kMaxSeconds = 24 * 3600;
constexpr int kMaxWindow = 8192;
constexpr size_t kMaxQuoted = 80;
// A script is a few hundred lines; anything far larger is not one.
constexpr off_t kMaxScriptBytes = 16 << 20;

template <class T> bool toNumber(const std::string& s, T& v)
{
    auto n = eng::parseNumber<T>(s);
    if (n) v = *n;
    return n.has_value();
}
} // namespace

std::string shortQuote(const std::string& text)
{
    // The limit counts bytes: 80 are quoted whole, while 81 lose the last one and gain dots after
    // the closing quote.
    if (text.size() <= kMaxQuoted) return "\"" + text + "\"";
    return "\"" + text.substr(0, kMaxQuoted) + "\"...";
}

bool readScriptFile(const std::string& path, std::string& text, std::string& error)
{
    text.clear();
    // Without blocking, so that a FIFO cannot stall the run before the check.
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        error = "cannot read script " + shortQuote(path) + " (" + std::strerror(errno) + ")";
        return false;
    }
    struct stat st {};
    // Asks the open descriptor, not the path, so the file checked is the one read even if the path
    // is replaced meanwhile.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        error = "script " + shortQuote(path) + " is not a file";
        return false;
    }
    if (st.st_size > kMaxScriptBytes) {
        ::close(fd);
        error = "script " + shortQuote(path) + " is too large to be a script";
        return false;
    }
    char buf[8192];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        // A signal can interrupt a read before any data arrives; that is no failure, so the read
        // is tried again.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            // The message is built before close(), which may change errno.
            error = "cannot read script " + shortQuote(path) + " (" + std::strerror(errno) + ")";
            ::close(fd);
            return false;
        }
        if (n == 0) break;
        text.append(buf, size_t(n));
    }
    ::close(fd);
    return true;
}

bool prepareDataDir(const std::string& dir, std::string& error)
{
    // Only calls that report errors: a name the file system refuses must
    // end in a message, never in an exception.
    std::error_code ec;
    // ec is left unread: stat() below decides, and it accepts a directory that already existed.
    std::filesystem::create_directories(dir, ec);
    struct stat st {};
    if (::stat(dir.c_str(), &st) != 0) {
        error = "cannot use data directory " + shortQuote(dir) + " (" + std::strerror(errno) + ")";
        return false;
    }
    if (!S_ISDIR(st.st_mode)) {
        error = "cannot use data directory " + shortQuote(dir) + " (not a directory)";
        return false;
    }
    return true;
}

bool resolveDataDir(const CliOptions& o, std::string& dir, std::string& error)
{
    dir = o.dataDir;
    // defaultDataDir() runs only without --data-dir and sets `error` itself when it fails.
    if (dir.empty() && !defaultDataDir(dir, error)) return false;
    return prepareDataDir(dir, error);
}

void finishRun(eng::Settings& settings, eng::Trace& trace, const std::string& tracePath,
               std::vector<std::string>& errors)
{
    // The store's own log line says why it failed; this one counts it.
    if (settings.isDirty() && !settings.flush())
        errors.push_back("settings not saved to " + shortQuote(settings.path()));
    // Reached whether or not the settings were saved, so one failure does not hide the other.
    if (!trace.closeFile())
        errors.push_back("cannot write trace " + shortQuote(tracePath) + " (" + trace.fileError() + ")");
}

const char* cliUsage()
{
    return "usage: marel [--headless] [--seconds S] [--script FILE] [--trace FILE]\n"
           "             [--screenshot T:FILE.png]... [--size WxH] [--seed N]\n"
           "             [--data-dir DIR] [--start SCENE] [--audio-out FILE.wav]\n";
}

// On failure `o` keeps whatever was read up to the bad flag. A flag given twice takes its last
// value, except --screenshot, which adds a picture each time.
bool parseCli(const std::vector<std::string>& args, CliOptions& o, std::string& error)
{
    // The flags only a headless run can honour (a window runs until it is
    // closed, takes its input from the player, and plays its sound aloud).
    std::string headlessOnly;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Advances i past the value, so the loop does not read it as a flag. The next argument is
        // taken as it stands, even with leading dashes.
        auto value = [&](std::string& v) {
            if (i + 1 >= args.size()) {
                error = "option " + shortQuote(a) + " needs a value";
                return false;
            }
            v = args[++i];
            return true;
        };
        std::string v;
        // Only the first such flag is kept, for the message after the loop; --headless may still
        // follow.
        if (headlessOnly.empty() &&
            (a == "--seconds" || a == "--script" || a == "--trace" || a == "--screenshot" || a == "--audio-out"))
            headlessOnly = a;
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--seconds") {
            if (!value(v)) return false;
            if (!toNumber(v, o.seconds) || o.seconds < 0 || o.seconds > kMaxSeconds) {
                error = "bad value for --seconds: " + shortQuote(v);
                return false;
            }
        } else if (a == "--script") {
            if (!value(o.script)) return false;
        } else if (a == "--trace") {
            if (!value(o.trace)) return false;
        } else if (a == "--screenshot") {
            if (!value(v)) return false;
            // Splits at the first colon: 1.5:a:b.png is time 1.5 and path a:b.png. An empty path
            // is refused.
            auto colon = v.find(':');
            double t = 0;
            if (colon == std::string::npos || colon + 1 >= v.size() || !toNumber(v.substr(0, colon), t) || t < 0) {
                error = "bad value for --screenshot (want T:file.png): " + shortQuote(v);
                return false;
            }
            o.shots.emplace_back(t, v.substr(colon + 1));
            // Kept in step with o.shots, so index k below finds the text as typed.
            o.shotFlags.push_back(v);
        } else if (a == "--size") {
            if (!value(v)) return false;
            auto x = v.find('x');
            // Read wide and narrowed only after the range check; 4294967297 would otherwise become
            // width 1.
            unsigned long long w = 0, h = 0;
            if (x == std::string::npos || !toNumber(v.substr(0, x), w) || !toNumber(v.substr(x + 1), h) || w < 1 ||
                h < 1 || w > kMaxWindow || h > kMaxWindow) {
                error = "bad value for --size (want WxH): " + shortQuote(v);
                return false;
            }
            o.width = int(w);
            o.height = int(h);
            o.sizeGiven = true;
        } else if (a == "--seed") {
            if (!value(v)) return false;
            unsigned long long s = 0;
            // 4294967296 is refused here instead of wrapping to seed 0.
            if (!toNumber(v, s) || s > 0xFFFFFFFFull) {
                error = "bad value for --seed: " + shortQuote(v);
                return false;
            }
            o.seed = uint32_t(s);
        } else if (a == "--data-dir") {
            if (!value(o.dataDir)) return false;
            // An empty name would look like no flag at all and silently select the default
            // directory.
            if (o.dataDir.empty()) {
                error = "--data-dir needs a directory";
                return false;
            }
        } else if (a == "--audio-out") {
            if (!value(o.audioOut)) return false;
            // Empty is also the value of an option not given, so it cannot stand for a file.
            if (o.audioOut.empty()) {
                error = "--audio-out needs a file";
                return false;
            }
        } else if (a == "--start") {
            if (!value(o.start)) return false;
            if (!hasScene(o.start)) {
                error = "unknown scene for --start: " + shortQuote(o.start);
                return false;
            }
        } else {
            error = "unknown option " + shortQuote(a);
            return false;
        }
    }
    // Tested after the loop, so the flags may come in any order; --help lifts the rule.
    if (!headlessOnly.empty() && !o.headless && !o.help) {
        error = headlessOnly + " goes with --headless (a window plays until it is closed, with the player's input " +
                "and its sound aloud)";
        return false;
    }
    // A run ends at --seconds: a picture due later would silently never be taken.
    for (size_t k = 0; k < o.shots.size(); ++k) {
        // Also after the loop, as --seconds may follow --screenshot. With the default of 10, a
        // picture at 10 passes and one at 12 fails.
        if (o.shots[k].first > o.seconds) {
            error = "--screenshot " + shortQuote(o.shotFlags[k]) + " is due after the run ends at --seconds " +
                    eng::format("%g", o.seconds);
            return false;
        }
    }
    return true;
}

} // namespace game
