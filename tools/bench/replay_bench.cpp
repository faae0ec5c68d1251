// The real game replayed for `make bench`: every scene's walkthrough
// (tools/walkthroughs/*.txt) and the launch (splash into the title) run
// headless through the offscreen GL renderer, at 64 × 48 (where rasterising
// costs nothing, so what is left is our own CPU work and the driver's) and at
// 1024 × 768, and once more with no renderer (game logic alone). One table
// row a scene, then a line saying which goals hold.
//
// Each pass is a process of its own (this program run again with --child),
// so a pass starts from a fresh GL driver as the game does, its peak RSS is
// its own, and the 64 × 48 pass can ask llvmpipe for a single raster thread:
// that frame is one 64 × 64 tile, so further threads could never get work and
// would only be woken for nothing at every flush (what they cost is the
// driver's, not the game's; nothing drawn changes). The whole game
// (whole_game.txt) is replayed like every scene; its 1024 × 768 pass, with
// screenshots, gives the peak RSS of the whole game.
//
// Draw calls come from the renderer itself; when the GL call counter
// (libmarel_glcount.so) is preloaded, its count of the same frames must
// agree. Timings are wall-clock and CPU time of this process; nothing here
// changes what the game does (it keeps its virtual clock).
#include "app/AppDelegate.h"
#include "engine/audio/recording/RecordingAudioEngine.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/platform/egl/OffscreenGles2Renderer.h"
#include "engine/platform/headless/HeadlessHost.h"
#include "engine/platform/headless/Script.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Node.h"
#include "host/Game.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <dlfcn.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr double kFrameBudgetMs = 1000.0 / 60;
constexpr double kLaunchSeconds = 12; ///< splash, then the title for a while
constexpr int kFramesPerSecond = 60;
/// Frames after a switch completes that still count as switch frames (the
/// incoming scene's first draws).
constexpr int kSwitchTailFrames = 2;

// Goals.
constexpr double kFirstFrameGoalMs = 300;
constexpr double kLogicGoalShare = 0.05;
constexpr int kDrawGoal = 25;
constexpr double kDrawRatioGoal = 0.3;
constexpr double kCpuGoalMs = kFrameBudgetMs * 0.05;
constexpr double kFillGoal = 4;
constexpr double kSwitchGoalMs = 50;
constexpr double kRssGoalMb = 120;

struct Walk {
    std::string name;  ///< file stem, or "launch"
    std::string start; ///< scene class; "" = the normal first scene
    std::string script;
    double seconds = 0;
};

struct Frame {
    int draws = 0, quads = 0;
    long long glDraws = -1;
    double fill = -1; ///< pixels filled / window pixels
    double cpuMs = 0, wallMs = 0;
    bool switching = false;
};

struct Pass {
    std::vector<Frame> frames;
    double firstFrameMs = 0;
    double heldPixelBytes = -1; ///< decoded pixels held at the end
    double rssMb = 0;           ///< peak RSS of the pass's process
};

/// What a child process sends back ahead of its frames.
struct PassHeader {
    double firstFrameMs = 0;
    double heldPixelBytes = -1;
    uint64_t frames = 0;
};

enum class PassKind { Small, Big, Logic };
const char* nameOf(PassKind k)
{
    return k == PassKind::Small ? "small" : k == PassKind::Big ? "big" : "logic";
}
/// Raster threads asked of llvmpipe for the 64 × 48 pass (see the top).
constexpr const char* kSmallPassThreads = "1";
/// The walkthrough whose big pass measures the whole game's memory.
constexpr const char* kWholeGame = "whole_game";

double cpuNowMs()
{
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}

using Wall = std::chrono::steady_clock;
double msSince(Wall::time_point t0)
{
    return std::chrono::duration<double, std::milli>(Wall::now() - t0).count();
}

using GlCounter = unsigned long long (*)();
GlCounter glCounter()
{
    static GlCounter fn = reinterpret_cast<GlCounter>(dlsym(RTLD_DEFAULT, "marel_gl_draw_calls"));
    return fn;
}

template <class R> double fillOf(const R& r)
{
    if constexpr (requires { r.pixelsFilledLastFrame(); }) {
        return r.pixelsFilledLastFrame();
    } else {
        return -1;
    }
}

template <class C> double heldBytes(const C& c)
{
    if constexpr (requires { c.decodedBytes(); }) {
        return double(c.decodedBytes());
    } else {
        return -1;
    }
}

std::vector<Walk> findWalks(const std::string& dir)
{
    std::vector<Walk> out{{"launch", "", "", kLaunchSeconds}};
    std::vector<fs::path> files;
    for (const auto& e : fs::directory_iterator(dir))
        if (e.path().extension() == ".txt") files.push_back(e.path());
    std::sort(files.begin(), files.end());
    // "--start SCENE --seconds S", or "--seconds S" alone for a run from
    // the splash (the whole game).
    const std::regex run(R"((?:--start\s+(\S+)\s+)?--seconds\s+([0-9.]+))");
    for (const auto& f : files) {
        std::ifstream in(f);
        std::stringstream ss;
        ss << in.rdbuf();
        std::smatch m;
        std::string text = ss.str();
        if (!std::regex_search(text, m, run)) {
            std::fprintf(stderr, "marel_replay: %s names no --seconds; skipped\n", f.c_str());
            continue;
        }
        out.push_back({f.stem().string(), m[1].matched ? m[1].str() : "", text, std::stod(m[2])});
    }
    return out;
}

/// Frames slower than this (wall ms) are listed on stderr; 0: none.
double g_reportSlowMs = 0;
/// Frames filling more than this many windows are listed on stderr; 0: none.
double g_reportFill = 0;
/// Each new peak of resident memory is listed on stderr (scene and time).
bool g_reportPeaks = false;

/// Resident memory of this process now, in MB.
double residentMb()
{
    long pages = 0, resident = 0;
    std::ifstream statm("/proc/self/statm");
    if (!(statm >> pages >> resident)) return 0;
    return double(resident) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

/// How a scene holds a picture.
struct HeldBy {
    bool fromStart = false; ///< already in its first frame alone on screen
};
/// Picture name -> the scenes that hold it, filled by a logic pass when set.
using PicturesByScene = std::map<std::string, std::map<std::string, HeldBy>>;
PicturesByScene* g_heldBy = nullptr;

Pass runPass(const Walk& w, eng::Size window, bool gl, const std::string& shotDir)
{
    Pass pass;
    std::vector<eng::ScriptEvent> script;
    std::string error;
    if (!w.script.empty() && !eng::parseScript(w.script, script, error)) {
        std::fprintf(stderr, "marel_replay: %s: %s\n", w.name.c_str(), error.c_str());
        return pass;
    }
    fs::path data = fs::temp_directory_path() / ("marel-replay-" + std::to_string(getpid()));
    fs::remove_all(data);
    fs::create_directories(data);

    auto t0 = Wall::now();
    eng::HeadlessHost::Options ho;
    ho.window = window;
    ho.engine.assetDirs = {game::builtinAssetDir()};
    ho.engine.writablePath = data.string() + "/";
    ho.engine.seed = 7;
    ho.engine.audio = std::make_unique<eng::RecordingAudioEngine>();
    if (gl) {
        std::string why;
        ho.engine.renderer = eng::makeOffscreenGles2Renderer(window, &why);
        if (!ho.engine.renderer) {
            std::fprintf(stderr, "marel_replay: no offscreen GL context (%s)\n", why.c_str());
            return pass;
        }
    }
    {
        eng::HeadlessHost host(std::move(ho));
        host.engine().trace().setKeepInMemory(false);
        host.queue(script);
        // Screenshots are taken here, after each frame's timing: writing a
        // PNG is the benchmark's work, not the game's (one landing on a
        // switch frame would otherwise count against it).
        std::vector<std::pair<double, std::string>> shots;
        if (!shotDir.empty()) {
            for (double f : {0.3, 0.6, 0.95}) {
                double t = std::floor(w.seconds * f * 10) / 10;
                char name[64];
                std::snprintf(name, sizeof name, "%s-%05.1f.png", w.name.c_str(), t);
                shots.emplace_back(t, shotDir + "/" + name);
            }
        }
        size_t nextShot = 0;
        AppDelegate app(w.start.empty() ? AppDelegate::SceneFactory([] { return game::createFirstScene(); })
                                        : game::findScene(w.start));
        host.launch(app);
        eng::Director& director = host.engine().director();
        eng::Renderer& renderer = host.engine().renderer();
        renderer.setCountsFill(true); // the table's fill column
        const int frames = int(std::lround(w.seconds * kFramesPerSecond));
        const double windowPixels = double(window.width) * double(window.height);
        int tail = 0;
        const eng::Scene* steadyScene = nullptr;
        for (int i = 0; i < frames; ++i) {
            eng::Scene* before = director.getRunningScene();
            bool wasSwitching = director.isTransitioning();
            unsigned long long g0 = glCounter() ? glCounter()() : 0;
            double c0 = cpuNowMs();
            auto w0 = Wall::now();
            host.step();
            Frame f;
            f.wallMs = msSince(w0);
            f.cpuMs = cpuNowMs() - c0;
            if (i == 0) pass.firstFrameMs = msSince(t0);
            for (; nextShot < shots.size() && shots[nextShot].first <= host.now() + 1e-9; ++nextShot)
                host.screenshot(shots[nextShot].second);
            f.draws = renderer.drawCallsLastFrame();
            f.quads = renderer.quadsLastFrame();
            if (glCounter()) f.glDraws = (long long)(glCounter()() - g0);
            double fill = fillOf(renderer);
            f.fill = fill < 0 ? -1 : fill / windowPixels;
            bool switched = director.getRunningScene() != before || wasSwitching || director.isTransitioning();
            if (switched) tail = kSwitchTailFrames + 1;
            f.switching = i > 0 && tail > 0;
            if (tail > 0) --tail;
            if (g_reportSlowMs > 0 && f.wallMs > g_reportSlowMs) {
                eng::Scene* now = director.getRunningScene();
                std::fprintf(stderr,
                             "slow frame: %s %gx%g t=%.2f s %.1f ms (cpu %.1f, ended at %.3f, %d draws, %d quads, fill "
                             "%.1f) in %s%s\n",
                             w.name.c_str(), window.width, window.height, host.now(), f.wallMs, f.cpuMs,
                             std::chrono::duration<double>(Wall::now().time_since_epoch()).count(), f.draws, f.quads,
                             f.fill, now ? now->displayName().c_str() : "-", f.switching ? " (switch)" : "");
            }
            if (g_reportFill > 0 && f.fill > g_reportFill) {
                eng::Scene* now = director.getRunningScene();
                std::fprintf(stderr, "full frame: %s %gx%g t=%.2f s fills %.2f windows, %d quads in %s%s\n",
                             w.name.c_str(), window.width, window.height, host.now(), f.fill, f.quads,
                             now ? now->displayName().c_str() : "-", f.switching ? " (switch)" : "");
            }
            pass.frames.push_back(f);
            if (g_reportPeaks) {
                static double peak = 0;
                eng::Scene* now = director.getRunningScene();
                if (double mb = residentMb(); mb > peak + 0.5) {
                    peak = mb;
                    std::fprintf(stderr, "resident peak: %s %gx%g t=%.2f s %.1f MB in %s%s\n", w.name.c_str(),
                                 window.width, window.height, host.now(), mb, now ? now->displayName().c_str() : "-",
                                 f.switching ? " (switch)" : "");
                }
            }
            // What a scene holds while it runs alone (a fade shows two);
            // what it did not hold in its first such frame it took later.
            if (eng::Scene* now = director.getRunningScene(); g_heldBy && now && !director.isTransitioning()) {
                const bool first = now != steadyScene;
                steadyScene = now;
                for (const std::string& pic : host.engine().textures().picturesInUse()) {
                    HeldBy& h = (*g_heldBy)[pic][now->displayName()];
                    if (first) h.fromStart = true;
                }
            }
        }
        pass.heldPixelBytes = heldBytes(host.engine().textures());
        for (const auto& e : host.errors())
            std::fprintf(stderr, "marel_replay: %s\n", e.c_str());
    }
    fs::remove_all(data);
    return pass;
}

double median(std::vector<double> v)
{
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

/// The highest average of `ms` over consecutive virtual seconds.
double busiestSecond(const std::vector<Frame>& frames)
{
    double best = 0;
    for (size_t s = 0; s + kFramesPerSecond <= frames.size(); s += kFramesPerSecond) {
        double sum = 0;
        for (size_t i = s; i < s + kFramesPerSecond; ++i)
            sum += frames[i].cpuMs;
        best = std::max(best, sum / kFramesPerSecond);
    }
    return best;
}

template <class F> std::vector<double> column(const std::vector<Frame>& frames, F f)
{
    std::vector<double> out;
    out.reserve(frames.size());
    for (const Frame& fr : frames)
        out.push_back(double(f(fr)));
    return out;
}

double maxOf(const std::vector<double>& v)
{
    return v.empty() ? 0 : *std::max_element(v.begin(), v.end());
}

/// Replays every walk without a renderer and writes, for each picture some
/// scene holds, the scenes that hold it: the asset build packs the pictures
/// of the same scenes onto the same atlas pages.
int writePicturesByScene(const std::vector<Walk>& walks, const std::string& out)
{
    PicturesByScene held;
    g_heldBy = &held;
    for (const Walk& w : walks)
        runPass(w, {1024, 768}, false, "");
    g_heldBy = nullptr;
    std::ofstream f(out + ".tmp");
    f << "# Which scenes hold each picture while they run, from replaying every walkthrough\n"
         "# (marel_replay --pictures-by-scene): picture, then each scene that holds it, marked\n"
         "# \":later\" where the scene only takes it after its first frame (a choice shown).\n"
         "# The asset build packs pictures held by the same scenes onto the same atlas\n"
         "# pages. Regenerate with `make atlas-scenes`.\n";
    for (const auto& [pic, scenes] : held) {
        f << pic;
        for (const auto& [scene, how] : scenes)
            f << ' ' << scene << (how.fromStart ? "" : ":later");
        f << '\n';
    }
    f.close();
    if (!f || held.empty() || std::rename((out + ".tmp").c_str(), out.c_str()) != 0) {
        std::fprintf(stderr, "marel_replay: cannot write %s\n", out.c_str());
        return 1;
    }
    return 0;
}

/// The same run in this process, written to `fd` for the parent.
int runChild(const Walk& w, PassKind kind, const std::string& shots, int fd)
{
    Pass p = kind == PassKind::Small ? runPass(w, {64, 48}, true, "")
             : kind == PassKind::Big ? runPass(w, {1024, 768}, true, shots)
                                     : runPass(w, {1024, 768}, false, "");
    PassHeader h{p.firstFrameMs, p.heldPixelBytes, p.frames.size()};
    auto put = [fd](const void* data, size_t n) {
        const auto* b = static_cast<const char*>(data);
        while (n > 0) {
            ssize_t k = ::write(fd, b, n);
            if (k <= 0) return false;
            b += k;
            n -= size_t(k);
        }
        return true;
    };
    bool ok = put(&h, sizeof h) && put(p.frames.data(), p.frames.size() * sizeof(Frame));
    ::close(fd);
    return ok && !p.frames.empty() ? 0 : 1;
}

/// Runs one pass in a child process (this program again) and reads what it
/// measured; the child's peak RSS comes from the kernel.
Pass spawnPass(const std::string& self, const Walk& w, PassKind kind, const std::string& dir, const std::string& shots)
{
    Pass pass;
    int fds[2];
    if (pipe(fds) != 0) return pass;
    std::vector<std::string> args = {self, "--child", nameOf(kind), "--only", w.name, "--walkthroughs", dir};
    if (kind == PassKind::Big && !shots.empty()) args.insert(args.end(), {"--shots", shots});
    if (g_reportSlowMs > 0) args.insert(args.end(), {"--slow", std::to_string(g_reportSlowMs)});
    if (g_reportPeaks) args.emplace_back("--peaks");
    if (g_reportFill > 0) args.insert(args.end(), {"--fill-over", std::to_string(g_reportFill)});
    std::fflush(nullptr);
    pid_t pid = fork();
    if (pid < 0) {
        ::close(fds[0]);
        ::close(fds[1]);
        return pass;
    }
    if (pid == 0) {
        ::close(fds[0]);
        if (fds[1] != 3) {
            dup2(fds[1], 3);
            ::close(fds[1]);
        }
        if (kind == PassKind::Small) setenv("LP_NUM_THREADS", kSmallPassThreads, 1);
        std::vector<char*> argv;
        argv.reserve(args.size() + 1);
        for (std::string& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        execv(self.c_str(), argv.data());
        _exit(127);
    }
    ::close(fds[1]);
    std::string bytes;
    char buf[1 << 16];
    for (ssize_t k; (k = ::read(fds[0], buf, sizeof buf)) != 0;) {
        if (k < 0) {
            if (errno == EINTR) continue;
            break;
        }
        bytes.append(buf, size_t(k));
    }
    ::close(fds[0]);
    int status = 0;
    rusage ru{};
    while (wait4(pid, &status, 0, &ru) < 0 && errno == EINTR) {
    }
    PassHeader h;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || bytes.size() < sizeof h) {
        std::fprintf(stderr, "marel_replay: the %s pass of %s failed\n", nameOf(kind), w.name.c_str());
        return pass;
    }
    std::memcpy(&h, bytes.data(), sizeof h);
    if (bytes.size() != sizeof h + h.frames * sizeof(Frame)) {
        std::fprintf(stderr, "marel_replay: the %s pass of %s sent a short result\n", nameOf(kind), w.name.c_str());
        return pass;
    }
    pass.frames.resize(h.frames);
    std::memcpy(pass.frames.data(), bytes.data() + sizeof h, h.frames * sizeof(Frame));
    pass.firstFrameMs = h.firstFrameMs;
    pass.heldPixelBytes = h.heldPixelBytes;
    pass.rssMb = double(ru.ru_maxrss) / 1024;
    return pass;
}

} // namespace

int main(int argc, char** argv) // NOLINT(bugprone-exception-escape): a throw ends the run, as it should
{
    std::string dir = "tools/walkthroughs", shots, only, child, profile, byScene;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--walkthroughs" && i + 1 < argc) {
            dir = argv[++i];
        } else if (a == "--shots" && i + 1 < argc) {
            shots = argv[++i];
        } else if (a == "--only" && i + 1 < argc) {
            only = argv[++i];
        } else if (a == "--slow" && i + 1 < argc) {
            g_reportSlowMs = std::atof(argv[++i]);
        } else if (a == "--fill-over" && i + 1 < argc) {
            g_reportFill = std::atof(argv[++i]);
        } else if (a == "--peaks") {
            g_reportPeaks = true;
        } else if (a == "--pictures-by-scene" && i + 1 < argc) {
            byScene = argv[++i];
        } else if ((a == "--child" || a == "--pass") && i + 1 < argc) {
            (a == "--child" ? child : profile) = argv[++i];
        } else {
            std::fprintf(
                stderr,
                "usage: marel_replay [--walkthroughs DIR] [--shots DIR] [--only NAME] [--slow MS] [--fill-over N]\n"
                "                    [--peaks]  (each new peak of resident memory, with scene and time)\n"
                "                    [--pass small|big|logic]  (one pass in this process, for a "
                "profiler)\n"
                "                    [--pictures-by-scene FILE]  (which scenes hold each picture)\n");
            return 2;
        }
    }
    auto kindOf = [](const std::string& k, PassKind& out) {
        if (k == "small") return out = PassKind::Small, true;
        if (k == "big") return out = PassKind::Big, true;
        if (k == "logic") return out = PassKind::Logic, true;
        return false;
    };
    if (!shots.empty()) fs::create_directories(shots);
    eng::setLogToStderr(false); // the game's own log lines would bury the table
    game::registerRoutes();
    std::vector<Walk> walks = findWalks(dir);
    if (!only.empty()) {
        walks.erase(std::remove_if(walks.begin(), walks.end(), [&](const Walk& w) { return w.name != only; }),
                    walks.end());
    }
    if (!byScene.empty()) return writePicturesByScene(walks, byScene);
    if (!child.empty() || !profile.empty()) {
        PassKind kind{};
        if (!kindOf(child.empty() ? profile : child, kind) || walks.size() != 1) {
            std::fprintf(stderr, "marel_replay: a single pass needs --only NAME and small, big or logic\n");
            return 2;
        }
        if (!child.empty()) return runChild(walks[0], kind, shots, 3);
        Pass p = kind == PassKind::Small ? runPass(walks[0], {64, 48}, true, "")
                 : kind == PassKind::Big ? runPass(walks[0], {1024, 768}, true, shots)
                                         : runPass(walks[0], {1024, 768}, false, "");
        std::printf("%s %s: cpu med %.2f ms, busiest second %.2f ms, slowest frame %.1f ms\n", walks[0].name.c_str(),
                    nameOf(kind), median(column(p.frames, [](const Frame& f) { return f.cpuMs; })),
                    busiestSecond(p.frames), maxOf(column(p.frames, [](const Frame& f) { return f.wallMs; })));
        return 0;
    }
    std::string self = fs::read_symlink("/proc/self/exe").string();

    std::printf("The 64x48 pass runs with LP_NUM_THREADS=%s (one tile a frame); the others as the game runs.\n",
                kSmallPassThreads);
    std::printf("%-15s %9s %9s %6s %11s %13s %13s %8s %7s %7s %7s %6s\n", "scene", "draws", "per-pic", "ratio",
                "fill x win", "cpu 64x48", "cpu 1024x768", "switch", "logic", "first", "GL cnt", "RSS");
    std::printf("%-15s %9s %9s %6s %11s %13s %13s %8s %7s %7s %7s %6s\n", "", "med/max", "med/max", "all", "med/max",
                "med/busiest", "med/busiest", "max ms", "med %", "ms", "agrees", "MB");
    bool okFirst = true, okLogic = true, okDraws = true, okRatio = true, okCpu = true, okFill = true, okSwitch = true,
         okAgree = glCounter() != nullptr, okHeld = true;
    double wholeGameRss = -1;
    for (const Walk& w : walks) {
        Pass small = spawnPass(self, w, PassKind::Small, dir, "");
        Pass big = spawnPass(self, w, PassKind::Big, dir, shots);
        Pass logic = spawnPass(self, w, PassKind::Logic, dir, "");
        if (small.frames.empty() || big.frames.empty() || logic.frames.empty()) {
            std::printf("%-15s did not run\n", w.name.c_str());
            okDraws = false;
            continue;
        }
        if (w.name == kWholeGame) wholeGameRss = big.rssMb;
        auto draws = column(big.frames, [](const Frame& f) { return f.draws; });
        auto quads = column(big.frames, [](const Frame& f) { return f.quads; });
        double drawSum = 0, quadSum = 0;
        for (const Frame& f : big.frames)
            drawSum += f.draws, quadSum += f.quads;
        double ratio = quadSum > 0 ? drawSum / quadSum : 0;
        auto fill = column(big.frames, [](const Frame& f) { return f.fill; });
        double switchMs = 0;
        for (const Frame& f : big.frames)
            if (f.switching) switchMs = std::max(switchMs, f.wallMs);
        bool agrees = glCounter() != nullptr;
        for (const Pass* p : {&small, &big}) {
            for (const Frame& f : p->frames)
                agrees = agrees && f.glDraws == f.draws;
        }
        double smallMed = median(column(small.frames, [](const Frame& f) { return f.cpuMs; }));
        double bigMed = median(column(big.frames, [](const Frame& f) { return f.cpuMs; }));
        double logicMed = median(column(logic.frames, [](const Frame& f) { return f.cpuMs; }));
        double logicShare = busiestSecond(logic.frames) / kFrameBudgetMs;
        char fillText[32] = "n/a";
        if (median(fill) >= 0) std::snprintf(fillText, sizeof fillText, "%.1f/%.1f", median(fill), maxOf(fill));
        std::printf(
            "%-15s %4.0f/%-4.0f %4.0f/%-4.0f %6.2f %11s %6.2f/%-6.2f %6.2f/%-6.2f %8.1f %7.2f %7.0f %7s %6.0f\n",
            w.name.c_str(), median(draws), maxOf(draws), median(quads), maxOf(quads), ratio, fillText, smallMed,
            busiestSecond(small.frames), bigMed, busiestSecond(big.frames), switchMs, 100 * logicMed / kFrameBudgetMs,
            big.firstFrameMs, agrees ? "yes" : "NO", big.rssMb);
        okFirst = okFirst && big.firstFrameMs <= kFirstFrameGoalMs;
        okLogic = okLogic && logicShare <= kLogicGoalShare;
        okDraws = okDraws && maxOf(draws) <= kDrawGoal;
        okRatio = okRatio && ratio <= kDrawRatioGoal;
        okCpu = okCpu && smallMed <= kCpuGoalMs;
        okFill = okFill && median(fill) >= 0 && maxOf(fill) <= kFillGoal;
        okSwitch = okSwitch && switchMs <= kSwitchGoalMs;
        okAgree = okAgree && agrees;
        okHeld = okHeld && big.heldPixelBytes == 0;
    }
    double rssMb = wholeGameRss;
    if (rssMb >= 0) {
        std::printf("peak RSS of the whole game (%s.txt, GL at 1024x768 with screenshots): %.0f MB\n", kWholeGame,
                    rssMb);
    } else {
        std::printf("peak RSS of the whole game: not measured (%s did not run)\n", kWholeGame);
    }
    auto mark = [](bool ok) { return ok ? "holds" : "FAILS"; };
    std::printf("goals: first frame <= %.0f ms %s; logic <= 5%% %s; draws <= %d %s; draws <= %.1f x per-picture %s; "
                "CPU at 64x48 <= %.2f ms %s; fill <= %.0f x window %s; switch frames <= %.0f ms %s; "
                "peak RSS <= %.0f MB %s; no decoded pixels held %s; GL counter agrees %s\n",
                kFirstFrameGoalMs, mark(okFirst), mark(okLogic), kDrawGoal, mark(okDraws), kDrawRatioGoal,
                mark(okRatio), kCpuGoalMs, mark(okCpu), kFillGoal, mark(okFill), kSwitchGoalMs, mark(okSwitch),
                kRssGoalMb, rssMb >= 0 ? mark(rssMb <= kRssGoalMb) : "not measured", mark(okHeld), mark(okAgree));
    // A goal that FAILS fails the run, so `make bench` says so in its status
    // too (the whole game's RSS counts only where it was measured).
    const bool allHold = okFirst && okLogic && okDraws && okRatio && okCpu && okFill && okSwitch &&
                         (rssMb < 0 || rssMb <= kRssGoalMb) && okHeld && okAgree;
    return allHold ? 0 : 1;
}
