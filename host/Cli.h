#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace game {

/// The command line of `marel`.
struct CliOptions {
    bool headless = false;
    bool help = false;
    double seconds = 10;                                   ///< headless run length (virtual)
    std::string script;                                    ///< input script file
    std::string trace;                                     ///< JSON-lines trace output
    std::vector<std::pair<double, std::string>> shots;    ///< time : PNG path
    int width = 1024, height = 768;                        ///< window pixels
    std::optional<uint32_t> seed;
    std::string dataDir;                                   ///< "" = the user's data directory
    std::string start;                                     ///< scene class to start in place of the splash
};

/// False with `error` naming the bad flag or value.
bool parseCli(const std::vector<std::string>& args, CliOptions& out, std::string& error);

const char* cliUsage();

} // namespace game
