/*
 * Plays the game to a set length of virtual time, with no window and no waiting, and turns what
 * happened into messages and an exit status. Script, data folder, drawing context and audio file
 * are made ready first, then the library is launched and handed to a stepper that owns the clock.
 * Each step delivers input, runs a frame, takes screenshots and writes sound. Signal handlers only
 * leave a number in a shared atomic, which the stepper checks between frames. Problems during the
 * run are collected as text and printed after it.
 */
#include "host/headless/HeadlessRun.h"

#include "engine/audio/mix/WavWriter.h"
#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/director/Director.h"
#if MAREL_DESKTOP
#include "engine/platform/egl/EglContext.h"
#endif
#include "engine/platform/headless/Script.h"
#include "engine/render/Renderer.h"
#include "engine/render/gles2/Gles2Renderer.h"
#include "engine/scene/Sprite.h"
#include "host/Game.h"
#include "host/GameEntry.h"
#include "host/Library.h"

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstdio>
#include <vector>

namespace game {

namespace {

// Status 2 is for whatever stops the run before its first frame, a failed launch included; status
// 1 is for a run that took place but could not deliver all its output.
constexpr int kExitBadUsage = 2;
constexpr int kExitFailure = 1;
constexpr double kTick = 1.0 / 60;
// Slack for comparing times: adding 1/60 again and again gathers rounding error, and without it a
// frame, an input or a shot due exactly on a tick could slip by one.
constexpr double kTimeEpsilon = 1e-9;
/// The mix written by --audio-out: CD rate, stereo, one tick's worth of
/// frames (735) after every frame.
constexpr int kAudioRate = 44100, kAudioChannels = 2;
constexpr int kAudioFramesPerTick = 735;

// Zero means no signal yet. If several arrive, the last one stored gives the exit status.
std::atomic<int> g_stopSignal{0};

void onStopSignal(int signo)
{
    g_stopSignal.store(signo);
}

/// The virtual clock and everything queued on it: script input in design
/// coordinates (converted to window pixels, the way a real touch travels)
/// and screenshots, handed to the library in the order the headless engine
/// host always used: input due, then the frame, then the shots due.
class VirtualRun {
public:
    // The sort is stable because events may share a time: a press and a release both at 1.0 must
    // keep the order they have in the script. deliverDue relies on the sorted list.
    VirtualRun(Library& lib, std::vector<eng::ScriptEvent> script, bool drawOnlyShotFrames)
        : m_lib(lib), m_script(std::move(script)), m_drawOnlyShotFrames(drawOnlyShotFrames)
    {
        std::stable_sort(m_script.begin(), m_script.end(),
                         [](const eng::ScriptEvent& a, const eng::ScriptEvent& b) { return a.time < b.time; });
    }

    double now() const { return m_now; }
    void queueShot(double t, std::string path) { m_shots.push_back({t, std::move(path)}); }
    // The writer is borrowed, so it must outlive the stepping; null means no sound is written.
    void setAudioOut(eng::WavWriter* wav) { m_wav = wav; }
    const std::vector<std::string>& errors() const { return m_errors; }
    const std::vector<std::string>& written() const { return m_written; }

    /// Frames until `seconds` of virtual time have passed or a stop signal
    /// came; false when stopped.
    bool advance(double seconds)
    {
        const double end = m_now + seconds;
        // Only whole ticks are run: 0.05 s gives three frames, while 0.04 s gives two and leaves
        // the clock at about 0.033.
        while (m_now + kTick <= end + kTimeEpsilon) {
            if (g_stopSignal.load()) return false;
            step();
        }
        // Input due at the very end comes after the last frame: in a one-second run an event at
        // 1.0 is still handed over here, though no frame follows it.
        deliverDue();
        return true;
    }

private:
    struct Shot {
        double t;
        std::string path;
    };
    Library& m_lib;
    std::vector<eng::ScriptEvent> m_script;
    size_t m_next = 0;
    std::vector<Shot> m_shots;
    bool m_drawOnlyShotFrames;
    eng::WavWriter* m_wav = nullptr;
    std::vector<float> m_audio;
    double m_now = 0;
    std::vector<std::string> m_errors, m_written;

    // Input is delivered at the old time and the clock moves before the frame, so an event at 0
    // reaches the game ahead of the first frame, and whatever that frame traces is stamped 1/60.
    void step()
    {
        deliverDue();
        m_now += kTick;
        // Asked after the clock has moved, with the same test takeDueShots uses, so a frame about
        // to be captured is drawn. A shot at 0.5 s makes the 30th frame a drawn one.
        if (m_drawOnlyShotFrames) m_lib.engine().director().setDrawSkipped(!shotDue());
        m_lib.frame(float(kTick));
        takeDueShots();
        if (m_wav) {
            m_audio.resize(size_t(kAudioFramesPerTick) * kAudioChannels);
            m_lib.audioRender(m_audio.data(), kAudioFramesPerTick);
            if (!m_wav->write(m_audio.data(), kAudioFramesPerTick)) {
                m_errors.push_back("audio out: " + m_wav->error());
                // Dropping the writer after the first failure keeps the run going and reports the
                // error once, not once per frame.
                m_wav = nullptr;
            }
        }
    }

    // Phases are 0 for down, 1 for move and 2 for up, as deliverDue passes them. With no running
    // scene the point is used as the script gave it.
    void touch(int phase, eng::Vec2 design)
    {
        // A script's points are where the pictures are at 1024 x 768: the
        // running screen says where those pictures stand on this window.
        eng::Vec2 placed = design;
        if (eng::Scene* scene = m_lib.engine().director().getRunningScene()) scene->mapDesignPoint(design, placed);
        eng::Vec2 p = m_lib.designToWindow(placed);
        m_lib.touch(phase, 0, p.x, p.y);
    }

    void deliverDue()
    {
        using Kind = eng::ScriptEvent::Kind;
        while (m_next < m_script.size() && m_script[m_next].time <= m_now + kTimeEpsilon) {
            const eng::ScriptEvent& ev = m_script[m_next++];
            switch (ev.kind) {
            // Both halves of a tap go out before the next frame, with no frame between them.
            case Kind::Tap:
                touch(0, ev.point);
                touch(2, ev.point);
                break;
            case Kind::Down:
                touch(0, ev.point);
                break;
            case Kind::Move:
                touch(1, ev.point);
                break;
            case Kind::Up:
                touch(2, ev.point);
                break;
            case Kind::Key:
                m_lib.key(ev.key);
                break;
            case Kind::Background:
                m_lib.background();
                break;
            case Kind::Foreground:
                m_lib.foreground();
                break;
            }
        }
    }

    bool shotDue() const
    {
        return std::any_of(m_shots.begin(), m_shots.end(),
                           [this](const Shot& s) { return s.t <= m_now + kTimeEpsilon; });
    }

    // A shot leaves the queue whether or not it could be written, so a failure is reported once.
    // Shots due together show the same frame, and one asked for at time 0 shows the first frame.
    void takeDueShots()
    {
        for (auto it = m_shots.begin(); it != m_shots.end();) {
            if (it->t <= m_now + kTimeEpsilon) {
                screenshot(it->path);
                it = m_shots.erase(it);
            } else {
                ++it;
            }
        }
    }

    void screenshot(const std::string& path)
    {
        eng::Renderer& renderer = m_lib.engine().renderer();
        int w = 0, h = 0;
        std::vector<uint8_t> row;
        // Reading a single row is a probe that tells a renderer without pixels from a file that
        // cannot be written, so each gets its own message.
        if (!renderer.readPixelRows(0, 1, w, h, row)) {
            m_errors.push_back("screenshot " + path + ": this renderer has no pixels (no GL context)");
            return;
        }
        if (!eng::writeFramePng(renderer, path)) {
            m_errors.push_back("screenshot " + path + ": cannot write the file");
            return;
        }
        m_written.push_back(path);
    }
};

} // namespace

int runHeadless(const CliOptions& o)
{
    // From the start, so that a signal during the launch ends the run at its
    // first frame like any other.
    struct sigaction stop {};
    stop.sa_handler = onStopSignal;
    sigemptyset(&stop.sa_mask);
    sigaction(SIGINT, &stop, nullptr);
    sigaction(SIGTERM, &stop, nullptr);

    std::vector<eng::ScriptEvent> script;
    if (!o.script.empty()) {
        std::string text, error;
        if (!readScriptFile(o.script, text, error)) {
            std::fprintf(stderr, "marel: %s\n", error.c_str());
            return kExitBadUsage;
        }
        if (!eng::parseScript(text, script, error)) {
            std::fprintf(stderr, "marel: %s: %s\n", shortQuote(o.script).c_str(), error.c_str());
            return kExitBadUsage;
        }
    }
    std::string dataDir;
    if (std::string error; !resolveDataDir(o, dataDir, error)) {
        std::fprintf(stderr, "marel: %s\n", error.c_str());
        return kExitBadUsage;
    }

    // Screenshots need pixels: a context of our own, current before launch,
    // whose window-sized pbuffer the library draws into as into any host's
    // surface, so that what a shot shows is what a host's screen shows.
#if MAREL_DESKTOP
    std::unique_ptr<eng::EglContext> context;
    // A failed context does not end the run: the game still plays, and each shot that comes due
    // adds its own error. Being declared before the library, the context is also destroyed after
    // it.
    if (!o.shots.empty()) {
        std::string why;
        context = eng::EglContext::create(o.width, o.height, true, &why);
        if (!context) std::fprintf(stderr, "marel: no offscreen GL context (%s); screenshots will fail\n", why.c_str());
    }
#else
    if (!o.shots.empty())
        std::fprintf(stderr, "marel: this build has no offscreen GL context; screenshots will fail\n");
#endif

    eng::WavWriter wav;
    if (!o.audioOut.empty() && !wav.open(o.audioOut, kAudioRate, kAudioChannels)) {
        std::fprintf(stderr, "marel: cannot write the audio \"%s\" (%s)\n", o.audioOut.c_str(), wav.error().c_str());
        return kExitBadUsage;
    }

    // The trace clock captures this pointer by reference, so it reads 0 during the launch and
    // follows the virtual clock once the pointer is set below.
    VirtualRun* run = nullptr;
    std::string traceRefused;
    Library::Options lo;
    lo.assetDir = builtinAssetDir();
    lo.dataDir = dataDir;
    lo.width = o.width;
    lo.height = o.height;
    lo.seed = o.seed;
    lo.start = o.start;
    lo.beforeLaunch = [&](eng::Engine& engine) {
        engine.trace().setClock([&run] { return run ? run->now() : 0.0; });
        engine.director().setDrawsFewFrames(true);
        if (!o.trace.empty() && !engine.trace().openFile(o.trace)) {
            // Copied out because a failed launch returns no library to ask; a non-empty text later
            // selects the trace message over the general one.
            traceRefused = engine.trace().fileError();
            return false;
        }
        return true;
    };
    // The clock reads the run, which needs the library: the launch's own
    // events come at time 0 either way.
    std::unique_ptr<Library> lib = Library::launch(lo);
    if (!lib) {
        if (!traceRefused.empty()) {
            std::fprintf(stderr, "marel: cannot write trace %s (%s)\n", shortQuote(o.trace).c_str(),
                         traceRefused.c_str());
        } else {
            std::fprintf(stderr, "marel: the game could not start (see the log above)\n");
        }
        return kExitBadUsage;
    }
    VirtualRun virtualRun(*lib, std::move(script), true);
    run = &virtualRun;
    for (const auto& [t, path] : o.shots)
        virtualRun.queueShot(t, path);
    if (!o.audioOut.empty()) {
        lib->audioOpen(kAudioRate, kAudioChannels);
        virtualRun.setAudioOut(&wav);
    }

    const bool finished = virtualRun.advance(o.seconds);
    // A copy, so that finishRun can add its own errors to those of the run.
    std::vector<std::string> errors = virtualRun.errors();
    finishRun(lib->engine().settings(), lib->engine().trace(), o.trace, errors);
    const bool traceWritten = lib->engine().trace().fileError().empty();
    int rc = 0;
    for (const auto& e : errors) {
        std::fprintf(stderr, "marel: %s\n", e.c_str());
        rc = kExitFailure;
    }
    // The time and the trace's state are taken while the library lives. The pointer is cleared
    // only after the library is gone, so a clock read during its shutdown still finds the run.
    const double ran = virtualRun.now();
    lib.reset();
    run = nullptr;
    if (!o.audioOut.empty() && !wav.close()) {
        std::fprintf(stderr, "marel: cannot finish the audio \"%s\" (%s)\n", o.audioOut.c_str(), wav.error().c_str());
        rc = kExitFailure;
    }
    // A stop outranks the errors printed above: SIGINT (2) gives 130 and SIGTERM (15) gives 143,
    // even where `rc` is already 1.
    if (!finished) {
        const int signo = g_stopSignal.load();
        std::fprintf(stderr, "marel: stopped by signal %d at %.2f s\n", signo, ran);
        return 128 + signo;
    }
    std::printf("marel: ran %.2f s headless", o.seconds);
    if (!o.trace.empty() && traceWritten) std::printf("; trace in %s", o.trace.c_str());
    std::printf("\n");
    for (const auto& p : virtualRun.written())
        std::printf("marel: screenshot %s\n", p.c_str());
    return rc;
}

} // namespace game
