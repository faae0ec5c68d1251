// The real game replayed for `make bench`: every scene's walkthrough
// (tools/walkthroughs/*.txt) and the launch (splash into the title) run
// headless through the offscreen GL renderer, at 64 × 48 (where rasterising
// costs nothing, so what is left is our own CPU work and the driver's) and at
// 1024 × 768, and once more with no renderer (game logic alone). One table
// row a scene, then a line saying which goals hold.
//
// Draw calls come from the renderer itself; when the GL call counter
// (libmarel_glcount.so) is preloaded, its count of the same frames must
// agree. Timings are wall-clock and CPU time of this process; nothing here
// changes what the game does (it keeps its virtual clock).
#include "app/AppDelegate.h"
#include "engine/audio/recording/RecordingAudioEngine.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/platform/headless/HeadlessHost.h"
#include "engine/platform/headless/Script.h"
#include "engine/platform/sdl/SdlHost.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Node.h"
#include "host/Game.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <dlfcn.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <sys/resource.h>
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
};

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
    const std::regex run(R"(--start\s+(\S+)\s+--seconds\s+([0-9.]+))");
    for (const auto& f : files) {
        std::ifstream in(f);
        std::stringstream ss;
        ss << in.rdbuf();
        std::smatch m;
        std::string text = ss.str();
        if (!std::regex_search(text, m, run)) {
            std::fprintf(stderr, "marel_replay: %s names no --start and --seconds; skipped\n", f.c_str());
            continue;
        }
        out.push_back({f.stem().string(), m[1], text, std::stod(m[2])});
    }
    return out;
}

/// Frames slower than this (wall ms) are listed on stderr; 0: none.
double g_reportSlowMs = 0;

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
        if (!shotDir.empty()) {
            for (double f : {0.3, 0.6, 0.95}) {
                double t = std::floor(w.seconds * f * 10) / 10;
                char name[64];
                std::snprintf(name, sizeof name, "%s-%05.1f.png", w.name.c_str(), t);
                host.queueScreenshot(t, shotDir + "/" + name);
            }
        }
        AppDelegate app(w.start.empty() ? AppDelegate::SceneFactory([] { return game::createFirstScene(); })
                                        : game::findScene(w.start));
        host.launch(app);
        eng::Director& director = host.engine().director();
        eng::Renderer& renderer = host.engine().renderer();
        const int frames = int(std::lround(w.seconds * kFramesPerSecond));
        const double windowPixels = double(window.width) * double(window.height);
        int tail = 0;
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
                std::fprintf(stderr, "slow frame: %s %gx%g t=%.2f s %.1f ms in %s%s\n", w.name.c_str(), window.width,
                             window.height, host.now(), f.wallMs, now ? now->displayName().c_str() : "-",
                             f.switching ? " (switch)" : "");
            }
            pass.frames.push_back(f);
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

} // namespace

int main(int argc, char** argv) // NOLINT(bugprone-exception-escape): a throw ends the run, as it should
{
    std::string dir = "tools/walkthroughs", shots, only;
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
        } else {
            std::fprintf(stderr, "usage: marel_replay [--walkthroughs DIR] [--shots DIR] [--only NAME] [--slow MS]\n");
            return 2;
        }
    }
    if (!shots.empty()) fs::create_directories(shots);
    eng::setLogToStderr(false); // the game's own log lines would bury the table
    game::registerRoutes();
    std::vector<Walk> walks = findWalks(dir);
    if (!only.empty()) {
        walks.erase(std::remove_if(walks.begin(), walks.end(), [&](const Walk& w) { return w.name != only; }),
                    walks.end());
    }

    std::printf("%-15s %9s %9s %6s %11s %13s %13s %8s %7s %7s %7s\n", "scene", "draws", "per-pic", "ratio",
                "fill x win", "cpu 64x48", "cpu 1024x768", "switch", "logic", "first", "GL cnt");
    std::printf("%-15s %9s %9s %6s %11s %13s %13s %8s %7s %7s %7s\n", "", "med/max", "med/max", "all", "med/max",
                "med/busiest", "med/busiest", "max ms", "med %", "ms", "agrees");
    bool okFirst = true, okLogic = true, okDraws = true, okRatio = true, okCpu = true, okFill = true, okSwitch = true,
         okAgree = glCounter() != nullptr, okHeld = true;
    for (const Walk& w : walks) {
        Pass small = runPass(w, {64, 48}, true, "");
        Pass big = runPass(w, {1024, 768}, true, shots);
        Pass logic = runPass(w, {1024, 768}, false, "");
        if (small.frames.empty() || big.frames.empty()) {
            std::printf("%-15s did not run\n", w.name.c_str());
            okDraws = false;
            continue;
        }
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
        std::printf("%-15s %4.0f/%-4.0f %4.0f/%-4.0f %6.2f %11s %6.2f/%-6.2f %6.2f/%-6.2f %8.1f %7.2f %7.0f %7s\n",
                    w.name.c_str(), median(draws), maxOf(draws), median(quads), maxOf(quads), ratio, fillText, smallMed,
                    busiestSecond(small.frames), bigMed, busiestSecond(big.frames), switchMs,
                    100 * logicMed / kFrameBudgetMs, big.firstFrameMs, agrees ? "yes" : "NO");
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
    rusage ru{};
    getrusage(RUSAGE_SELF, &ru);
    double rssMb = double(ru.ru_maxrss) / 1024;
    std::printf("peak RSS of the whole run: %.0f MB\n", rssMb);
    auto mark = [](bool ok) { return ok ? "holds" : "FAILS"; };
    std::printf("goals: first frame <= %.0f ms %s; logic <= 5%% %s; draws <= %d %s; draws <= %.1f x per-picture %s; "
                "CPU at 64x48 <= %.2f ms %s; fill <= %.0f x window %s; switch frames <= %.0f ms %s; "
                "peak RSS <= %.0f MB %s; no decoded pixels held %s; GL counter agrees %s\n",
                kFirstFrameGoalMs, mark(okFirst), mark(okLogic), kDrawGoal, mark(okDraws), kDrawRatioGoal,
                mark(okRatio), kCpuGoalMs, mark(okCpu), kFillGoal, mark(okFill), kSwitchGoalMs, mark(okSwitch),
                kRssGoalMb, mark(rssMb <= kRssGoalMb), mark(okHeld), mark(okAgree));
    return 0;
}
