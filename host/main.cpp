// `marel`: the game on the desktop (a window) or headless (virtual clock,
// scripted input, trace, offscreen screenshots, the mix as a WAV file). Both
// are hosts of the game library's entry points.
#include "host/Cli.h"
#include "host/Game.h"
#if MAREL_DESKTOP
#include "host/desktop/WindowHost.h"
#endif
#include "host/headless/HeadlessRun.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {
constexpr int kExitBadUsage = 2;
}

int main(int argc, char** argv)
{
    std::vector<std::string> args(argv + 1, argv + argc);
    game::CliOptions o;
    std::string error;
    if (!game::parseCli(args, o, error)) {
        std::fprintf(stderr, "marel: %s\n%s", error.c_str(), game::cliUsage());
        return kExitBadUsage;
    }
    if (o.help) {
        std::printf("%s", game::cliUsage());
        return 0;
    }
    // Without its pictures the game would play placeholder squares and end
    // as if all were well: say where they were looked for instead.
    if (std::string why; !game::checkAssetDir(game::builtinAssetDir(), why)) {
        std::fprintf(stderr, "marel: %s\n", why.c_str());
        return kExitBadUsage;
    }
    if (o.headless) return game::runHeadless(o);
#if MAREL_DESKTOP
    // No data folder is made for a window that cannot be shown.
    if (std::string why; !game::haveDisplay(why)) {
        std::fprintf(stderr, "marel: %s\n", why.c_str());
        return 1;
    }
#endif
    std::string dataDir;
    if (std::string why; !game::resolveDataDir(o, dataDir, why)) {
        std::fprintf(stderr, "marel: %s\n", why.c_str());
        return kExitBadUsage;
    }
#if MAREL_DESKTOP
    return game::runWindow(o, dataDir);
#else
    std::fprintf(stderr, "marel: this build has no window; run with --headless\n");
    return kExitBadUsage;
#endif
}
