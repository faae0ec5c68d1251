// `marel_soak`: the game under a long stream of random input, kills in the
// middle of settings flushes, and thousands of scene switches, in the
// AddressSanitizer build. Prints a table of its figures; exits 1 when any
// figure is out of bounds (a crash ends it through the sanitizers).
//
//   marel_soak [--seed N] [--events N] [--kills N] [--switches N]
#include "app/AppDelegate.h"
#include "app/Globals.h"
#include "engine/audio/recording/RecordingAudioEngine.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/platform/headless/HeadlessHost.h"
#include "engine/storage/Settings.h"
#include "host/Game.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <random>
#include <signal.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// Freed memory is held back by AddressSanitizer to catch late uses; keep that
// small here so that the resident size shows what the game itself keeps.
// NOLINTNEXTLINE(bugprone-reserved-identifier): the sanitizer runtime looks this name up
extern "C" __attribute__((used, visibility("default"))) const char* __asan_default_options()
{
    return "quarantine_size_mb=8:detect_leaks=1";
}

namespace {

constexpr int kKeyBack = 6;
// Events of one session before the game starts over at the next scene.
constexpr long kEventsPerSession = 2000;
// The warm-up share of the scene switches, before resident size is measured.
constexpr double kWarmUpShare = 0.3;
constexpr double kRssLimitMb = 2.0;
constexpr int kStoreKeys = 12;

struct Options {
    uint32_t seed = 1;
    long events = 1000000;
    long kills = 1000;
    long switches = 10000;
};

bool parseArgs(int argc, char** argv, Options& o)
{
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (i + 1 >= argc) return false;
        char* end = nullptr;
        long v = std::strtol(argv[++i], &end, 10);
        if (*end != '\0' || v < 0) return false;
        if (a == "--seed") {
            o.seed = uint32_t(v);
        } else if (a == "--events") {
            o.events = v;
        } else if (a == "--kills") {
            o.kills = v;
        } else if (a == "--switches") {
            o.switches = v;
        } else {
            return false;
        }
    }
    return true;
}

double rssMb()
{
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return double(resident) * double(::sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// One headless game, started at `scene`, with its data in `dataDir`.
struct Session {
    std::unique_ptr<eng::HeadlessHost> host;
    std::unique_ptr<AppDelegate> app;

    Session(const std::string& dataDir, const game::SceneFactory& scene, uint32_t seed)
    {
        game::resetGlobals();
        eng::HeadlessHost::Options ho;
        ho.engine.assetDirs = {game::builtinAssetDir()};
        ho.engine.writablePath = dataDir;
        ho.engine.seed = seed;
        ho.engine.audio = std::make_unique<eng::RecordingAudioEngine>();
        host = std::make_unique<eng::HeadlessHost>(std::move(ho));
        host->engine().trace().setKeepInMemory(false);
        game::registerRoutes();
        app = std::make_unique<AppDelegate>(scene);
        host->launch(*app);
    }
    ~Session()
    {
        host.reset();
        app.reset();
    }
};

// Taps, drags, back keys and trips to the background, at random places and
// moments, spread over sessions that start at every scene in turn.
long randomInput(const Options& o, const std::string& dataDir, std::map<std::string, long>& perScene)
{
    std::mt19937 rng(o.seed);
    auto uniform = [&](double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng); };
    const auto& scenes = game::sceneTable();
    // Short runs still start at every scene.
    const long perSession = std::max(1L, std::min(kEventsPerSession, o.events / long(scenes.size())));
    long done = 0;
    for (size_t s = 0; done < o.events; ++s) {
        const auto& entry = scenes[s % scenes.size()];
        Session game(dataDir, entry.create, uint32_t(rng()));
        eng::HeadlessHost& h = *game.host;
        const long goal = std::min(o.events, done + perSession);
        bool away = false;
        for (; done < goal; ++done) {
            ++perScene[entry.name];
            const eng::Vec2 p{float(uniform(-50, 1074)), float(uniform(-50, 818))};
            const double pick = uniform(0, 1);
            if (away) {
                h.foreground();
                away = false;
            } else if (pick < 0.35) {
                h.tap(p);
            } else if (pick < 0.50) {
                h.down(p);
            } else if (pick < 0.75) {
                h.move(p);
            } else if (pick < 0.90) {
                h.up(p);
            } else if (pick < 0.95) {
                h.key(kKeyBack);
            } else if (pick < 0.97) {
                h.key(int(uniform(0, 200)));
            } else {
                h.background();
                away = true;
            }
            const int frames = int(uniform(0, 3));
            for (int f = 0; f < frames; ++f)
                h.step();
        }
        if (away) h.foreground();
    }
    return done;
}

// A writer that flushes the whole store over and over, each time with every
// key set to the next number, until it is killed.
[[noreturn]] void flushForever(const std::string& path, int32_t from)
{
    eng::Settings s(path);
    for (int32_t v = from;; ++v) {
        for (int k = 1; k <= kStoreKeys; ++k)
            s.setIntegerForKey("COMP_LVL_" + std::to_string(k) + "_KEY", v);
        s.flush();
    }
}

struct KillFigures {
    long kills = 0, torn = 0, mixed = 0, backwards = 0, unchanged = 0, advanced = 0;
};

// SIGKILL at random moments of a flushing writer; after each, a fresh start
// must read the store whole: one flush's values, never older than before.
KillFigures killDuringFlushes(const Options& o, const std::string& dataDir)
{
    KillFigures f;
    const std::string path = dataDir + "kill-store.dat";
    std::mt19937 rng(o.seed ^ 0x9e3779b9u);
    int32_t last = 0;
    for (long i = 0; i < o.kills; ++i) {
        pid_t child = ::fork();
        if (child < 0) break;
        if (child == 0) flushForever(path, last + 1);
        ::usleep(useconds_t(500 + rng() % 20000));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ++f.kills;

        eng::Settings after(path);
        if (after.recoveredFromCorruption() || after.isReadOnly()) {
            ++f.torn;
            continue;
        }
        const int32_t v = after.getIntegerForKey("COMP_LVL_1_KEY");
        bool same = true;
        for (int k = 2; k <= kStoreKeys; ++k)
            same = same && after.getIntegerForKey("COMP_LVL_" + std::to_string(k) + "_KEY") == v;
        if (!same) ++f.mixed;
        if (v < last) ++f.backwards;
        (v == last ? f.unchanged : f.advanced) += 1;
        last = v;
    }
    return f;
}

struct SwitchFigures {
    long switches = 0;
    double warmMb = 0, endMb = 0, peakMb = 0;
};

// Scene after scene, every screen of the game in turn, a few frames each.
SwitchFigures sceneSwitches(const Options& o, const std::string& dataDir)
{
    SwitchFigures f;
    const auto& scenes = game::sceneTable();
    Session game(dataDir, scenes[0].create, o.seed);
    eng::HeadlessHost& h = *game.host;
    const long warmUp = long(double(o.switches) * kWarmUpShare);
    for (long i = 0; i < o.switches; ++i) {
        const auto& entry = scenes[size_t(i) % scenes.size()];
        h.engine().director().replaceScene(entry.create(), 0);
        for (int k = 0; k < 3; ++k)
            h.step();
        ++f.switches;
        if (i + 1 == warmUp) f.warmMb = rssMb();
        if (i + 1 > warmUp) f.peakMb = std::max(f.peakMb, rssMb());
    }
    f.endMb = rssMb();
    if (warmUp == 0) f.warmMb = f.endMb;
    return f;
}

} // namespace

int main(int argc, char** argv)
{
    Options o;
    if (!parseArgs(argc, argv, o)) {
        std::fprintf(stderr, "usage: marel_soak [--seed N] [--events N] [--kills N] [--switches N]\n");
        return 2;
    }
    eng::setLogToStderr(false);
    const std::string dataDir =
        (std::filesystem::temp_directory_path() / ("marel-soak-" + std::to_string(::getpid()))).string() + "/";
    std::filesystem::create_directories(dataDir);

    std::map<std::string, long> perScene;
    const long events = randomInput(o, dataDir, perScene);
    const KillFigures kills = killDuringFlushes(o, dataDir);
    const SwitchFigures sw = sceneSwitches(o, dataDir);
    std::error_code ignored;
    std::filesystem::remove_all(dataDir, ignored);

    const double growth = std::max(sw.endMb, sw.peakMb) - sw.warmMb;
    const size_t sceneCount = game::sceneTable().size();
    const bool inputOk = events == o.events && (o.events < long(sceneCount) || perScene.size() == sceneCount);
    const bool killsOk = kills.kills == o.kills && kills.torn == 0 && kills.mixed == 0 && kills.backwards == 0;
    const bool rssOk = growth <= kRssLimitMb;

    std::printf("marel soak, seed %u\n", o.seed);
    std::printf("%-22s %10s  %s\n", "phase", "count", "figures");
    std::printf("%-22s %10ld  %zu scenes started, no crash  %s\n", "random input", events, perScene.size(),
                inputOk ? "ok" : "FAILED");
    for (const auto& [scene, n] : perScene)
        std::printf("%-22s %10ld  from %s\n", "", n, scene.c_str());
    std::printf("%-22s %10ld  torn %ld, mixed %ld, older %ld; old store %ld, new store %ld  %s\n",
                "SIGKILL during flush", kills.kills, kills.torn, kills.mixed, kills.backwards, kills.unchanged,
                kills.advanced, killsOk ? "ok" : "FAILED");
    std::printf("%-22s %10ld  RSS after warm-up %.1f MB, peak %.1f MB, end %.1f MB, growth %.2f MB (limit %.0f)  %s\n",
                "scene switches", sw.switches, sw.warmMb, sw.peakMb, sw.endMb, growth, kRssLimitMb,
                rssOk ? "ok" : "FAILED");
    return inputOk && killsOk && rssOk ? 0 : 1;
}
