/*
 * Runs a game in a desktop window: it builds the engine with a GLES2 renderer and a window
 * factory, then loops over events and frames until a quit event or the director ends it. Mouse
 * input becomes a single touch, and Escape becomes the back key. Losing focus or being hidden puts
 * the game in the background, where events are still read but no frames run. runDesktop() wraps
 * all this, from creating the data directory to saving the settings.
 */
#include "engine/platform/sdl/SdlHost.h"

#include "engine/audio/sdl/SdlAudioEngine.h"
#include "engine/base/Application.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/director/EventDispatcher.h"
#include "engine/platform/sdl/SdlGLView.h"
#include "engine/render/gles2/Gles2Renderer.h"
#include "engine/storage/Settings.h"

#include <SDL.h>
#include <algorithm>
#include <filesystem>
#include <system_error>

namespace eng {

namespace {
/// A frame longer than this (a debugger stop, a dragged window) counts as
/// this long, so timers do not jump ahead.
constexpr double kMaxFrameSeconds = 0.25;
/// How long to wait for events while the game is in the background.
constexpr int kBackgroundWaitMs = 100;
// Also what runDesktop() returns when makeApp gives no application.
constexpr int kExitNoWindow = 1;
} // namespace

void SdlHost::configure(EngineConfig& config, Size window)
{
    auto renderer = std::make_unique<Gles2Renderer>();
    // Moving the unique_ptr hands over ownership but leaves the renderer at the same address, so
    // the factory can keep this pointer for as long as the renderer's new owner lives.
    Gles2Renderer* raw = renderer.get();
    config.renderer = std::move(renderer);
    config.viewFactory = [raw, window](const std::string& title) -> GLView* {
        std::string why;
        SdlGLView* v = SdlGLView::create(title, window, raw, &why);
        if (!v) log("Window: cannot open (%s)", why.c_str());
        return v;
    };
}

SdlHost::SdlHost(Options options) : m_window(options.window)
{
    if (!options.engine.audio) options.engine.audio = std::make_unique<SdlAudioEngine>();
    // Replaces any renderer and view factory the caller put in the options; audio, in contrast, is
    // filled in only when missing.
    configure(options.engine, m_window);
    m_engine = std::make_unique<Engine>(std::move(options.engine));
}

SdlHost::~SdlHost()
{
    m_engine.reset();
}

SdlGLView* SdlHost::view() const
{
    // Null when there is no view or when it is of another type, so callers must check.
    return dynamic_cast<SdlGLView*>(m_engine->director().getOpenGLView());
}

int SdlHost::run(Application& app)
{
    app.initGLContextAttrs();
    app.applicationDidFinishLaunching();
    Director& director = m_engine->director();
    // Tested only after launch, since the view comes from the factory when the game asks for one.
    if (!view()) {
        log("Window: the game has no window to draw in");
        return kExitNoWindow;
    }
    const double freq = double(SDL_GetPerformanceFrequency());
    uint64_t last = SDL_GetPerformanceCounter();
    double nextFrame = double(last) / freq;
    // Events come first, so a quit stops the loop before another frame is run.
    while (pumpEvents(app) && !director.isEnding()) {
        uint64_t now = SDL_GetPerformanceCounter();
        double dt = std::min(double(now - last) / freq, kMaxFrameSeconds);
        // Updated in the background too, so time spent there does not pile up into one long first
        // frame on return.
        last = now;
        if (m_background) {
            // With a null event pointer SDL leaves the event in the queue, where pumpEvents()
            // finds it on the next pass.
            SDL_WaitEventTimeout(nullptr, kBackgroundWaitMs);
            nextFrame = double(SDL_GetPerformanceCounter()) / freq;
            continue;
        }
        director.mainLoop(float(dt));
        // Sleep to the next frame boundary; after a long stall start afresh.
        const double interval = director.getAnimationInterval();
        // Counted from the planned time and not from now, so small errors in the sleep do not add
        // up. At 60 frames a second, a frame that took 5 ms leaves about 11.7 ms, and SDL_Delay
        // gets 11.
        nextFrame += interval;
        double t = double(SDL_GetPerformanceCounter()) / freq;
        // More than one interval behind, the missed frames are dropped; otherwise the loop would
        // run without sleeping until it had caught up.
        if (nextFrame < t - interval) nextFrame = t;
        if (nextFrame > t) SDL_Delay(Uint32((nextFrame - t) * 1000));
    }
    return 0;
}

void SdlHost::enterBackground(Application& app)
{
    // Minimizing can send several of the events that lead here; the flag lets the application hear
    // of it once.
    if (m_background) return;
    m_background = true;
    // The release may never arrive once the focus is gone, so the touch is cancelled now, before
    // the application is told. A late button-up is then ignored because m_mouseDown is false.
    if (m_mouseDown) {
        m_mouseDown = false;
        m_engine->director().handleTouch(EventDispatcher::TouchPhase::Cancelled, 0, {});
    }
    app.applicationDidEnterBackground();
}

void SdlHost::enterForeground(Application& app)
{
    if (!m_background) return;
    m_background = false;
    app.applicationWillEnterForeground();
}

bool SdlHost::pumpEvents(Application& app)
{
    Director& director = m_engine->director();
    SdlGLView* v = view();
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
        case SDL_QUIT:
            // Returns at once; events still in the queue are not handled.
            return false;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
            case SDL_WINDOWEVENT_CLOSE:
                return false;
            case SDL_WINDOWEVENT_SIZE_CHANGED:
                if (v) v->updateFrameSize();
                break;
            case SDL_WINDOWEVENT_FOCUS_LOST:
            case SDL_WINDOWEVENT_MINIMIZED:
            case SDL_WINDOWEVENT_HIDDEN:
                enterBackground(app);
                break;
            case SDL_WINDOWEVENT_FOCUS_GAINED:
            case SDL_WINDOWEVENT_RESTORED:
            case SDL_WINDOWEVENT_SHOWN:
                enterForeground(app);
                break;
            default:
                break;
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
            // Presses are dropped in the background, where no frame would run to act on them.
            if (e.button.button == SDL_BUTTON_LEFT && v && !m_background) {
                m_mouseDown = true;
                director.handleTouch(EventDispatcher::TouchPhase::Began, 0,
                                     v->pointsToPixels(float(e.button.x), float(e.button.y)));
            }
            break;
        case SDL_MOUSEMOTION:
            // Motion counts only while the left button is held, so plain hovering makes no touch.
            if (m_mouseDown && v) {
                director.handleTouch(EventDispatcher::TouchPhase::Moved, 0,
                                     v->pointsToPixels(float(e.motion.x), float(e.motion.y)));
            }
            break;
        case SDL_MOUSEBUTTONUP:
            // A release with no recorded press is skipped, so an Ended here follows a Began.
            if (e.button.button == SDL_BUTTON_LEFT && m_mouseDown && v) {
                m_mouseDown = false;
                director.handleTouch(EventDispatcher::TouchPhase::Ended, 0,
                                     v->pointsToPixels(float(e.button.x), float(e.button.y)));
            }
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            // Key repeats are skipped, so holding the key gives one press and one release.
            if (!e.key.repeat && (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK))
                director.handleKey(kKeyBack, e.type == SDL_KEYDOWN);
            break;
        default:
            break;
        }
    }
    return true;
}

int runDesktop(int width, int height, const std::string& dataDir, const std::string& assetDir,
               std::optional<uint32_t> seed, const std::function<std::unique_ptr<Application>()>& makeApp)
{
    std::error_code ec;
    // The error_code overload reports failure without throwing, so a directory that cannot be
    // created does not stop the start.
    std::filesystem::create_directories(dataDir, ec);
    SdlHost::Options o;
    o.window = {float(width), float(height)};
    o.engine.assetDirs = {assetDir};
    o.engine.writablePath = dataDir;
    o.engine.seed = seed;
    SdlHost host(std::move(o));
    // Made after the host, so the engine already exists when the application is built, and the
    // application is destroyed first.
    std::unique_ptr<Application> app = makeApp();
    if (!app) return kExitNoWindow;
    int rc = host.run(*app);
    Settings& settings = host.engine().settings();
    // Runs after the loop has ended, so changes made in the last frame are saved as well.
    if (settings.isDirty()) settings.flush();
    return rc;
}

} // namespace eng
