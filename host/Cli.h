#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace eng {
class Settings;
class Trace;
} // namespace eng

namespace game {

/// The command line of `marel`.
struct CliOptions {
    bool headless = false;
    bool help = false;
    double seconds = 10;                               ///< headless run length (virtual)
    std::string script;                                ///< input script file
    std::string trace;                                 ///< JSON-lines trace output
    std::vector<std::pair<double, std::string>> shots; ///< time : PNG path
    std::vector<std::string> shotFlags;                ///< each --screenshot value as given
    int width = 1024, height = 768;                    ///< window pixels
    bool sizeGiven = false;                            ///< --size was on the command line
    std::optional<uint32_t> seed;
    std::string dataDir;  ///< "" = the user's data directory
    std::string start;    ///< scene class to start in place of the splash
    std::string audioOut; ///< headless: the run's mix as a WAV file
};

/// False with `error` naming the bad flag or value (a screenshot due after
/// the run ends is one).
bool parseCli(const std::vector<std::string>& args, CliOptions& out, std::string& error);

/// Reads the script file whole. False with `error` when it is missing,
/// unreadable or not a regular file (a folder, a FIFO).
bool readScriptFile(const std::string& path, std::string& text, std::string& error);

/// Makes the data directory, with its parents, if it is not there yet.
/// False with `error` naming it when it cannot be made, cannot be looked at
/// (a name too long, a loop of links, a parent that cannot be searched) or is
/// not a directory.
bool prepareDataDir(const std::string& dir, std::string& error);

/// The data directory of this run (--data-dir, else the user's), made ready
/// by prepareDataDir(). False with `error` when there is none to use.
bool resolveDataDir(const CliOptions& o, std::string& dir, std::string& error);

/// The end of a headless run: saves the settings if they changed and closes
/// the trace file (at `tracePath`, "" for none). Adds one message to `errors`
/// for each that failed (the store could not be saved, the trace could not
/// take every event).
void finishRun(eng::Settings& settings, eng::Trace& trace, const std::string& tracePath,
               std::vector<std::string>& errors);

/// `text` in double quotes, cut to its first 80 characters (error messages
/// never repeat more of a bad value or line).
std::string shortQuote(const std::string& text);

const char* cliUsage();

} // namespace game
