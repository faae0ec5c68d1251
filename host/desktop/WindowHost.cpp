#include "host/desktop/WindowHost.h"

#include "app/AdCall_Jni.h"
#include "engine/render/Texture.h"
#include "host/Game.h"
#include "host/GameEntry.h"
#include "host/Library.h"
#include "host/desktop/WindowState.h"
#include "screens/ParentalGate.h"

#include <SDL.h>
#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

namespace game {

namespace {

/// A frame longer than this (a debugger stop, a dragged window) counts as
/// this long, so timers do not jump ahead.
constexpr double kMaxFrameSeconds = 0.25;
constexpr double kFrameSeconds = 1.0 / 60;
/// How long to wait for events while the game is in the background.
constexpr int kBackgroundWaitMs = 100;
constexpr int kExitNoWindow = 1;
constexpr int kExitBadUsage = 2;
constexpr int kKeyBack = 6;
/// The mix the game renders: CD rate, stereo, about 23 ms a callback.
constexpr int kAudioRate = 44100, kAudioChannels = 2, kAudioFrames = 1024;

void pullGameAudio(void* /*user*/, Uint8* stream, int bytes)
{
    auto* out = reinterpret_cast<float*>(stream);
    marel_audio_render(out, bytes / int(sizeof(float) * kAudioChannels));
}

/// Without a display SDL may still come up on a driver that shows nothing
/// (offscreen, dummy); a player would get an invisible game that never ends.
/// Those drivers serve only when asked for by name.
bool invisibleDriverByChance()
{
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver) return false;
    const bool invisible = std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0;
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    return invisible && !(asked && *asked);
}

/// SIGINT or SIGTERM (Ctrl+C, a logout): the loop ends as if the window were
/// closed, so the settings and the window's place are saved.
std::atomic<int> g_stopSignal{0};

void onStopSignal(int signo)
{
    g_stopSignal.store(signo);
}

/// How much of a remembered window must lie on some display for it to open
/// there again (else it opens centred: the display it was on is gone).
constexpr int kMinVisible = 64;

bool onSomeDisplay(int x, int y, int w)
{
    const int displays = SDL_GetNumVideoDisplays();
    for (int d = 0; d < displays; ++d) {
        SDL_Rect r{};
        if (SDL_GetDisplayBounds(d, &r) != 0) continue;
        // The title bar's strip: its top edge on the display, enough of it across.
        const int left = std::max(x, r.x), right = std::min(x + w, r.x + r.w);
        if (y >= r.y && y < r.y + r.h - kMinVisible && right - left >= kMinVisible) return true;
    }
    return false;
}

} // namespace

std::string windowIconFor(const std::string& assetDir)
{
    return (std::filesystem::path(assetDir) / ".." / "icons" / "hicolor" / "64x64" / "apps" / "org.marel.Marel.png")
        .lexically_normal()
        .string();
}

WindowHost::~WindowHost()
{
    close();
}

bool haveDisplay(std::string& error)
{
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("no display to open a window on (") + SDL_GetError() +
                "); run with --headless to play without one";
        return false;
    }
    if (invisibleDriverByChance()) {
        error = std::string("no display to open a window on (only SDL's \"") + SDL_GetCurrentVideoDriver() +
                "\" driver); run with --headless to play without one";
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    return true;
}

bool WindowHost::open(const Options& o, std::string& error)
{
    if (!haveDisplay(error)) return false;
    // The GL library stays loaded until the process ends: unloading the
    // driver while its allocations are live only hides them from leak
    // checkers, and a later window would load it all again.
    static const bool s_glLoaded = SDL_GL_LoadLibrary(nullptr) == 0;
    if (!s_glLoaded) {
        error = std::string("no GL library (") + SDL_GetError() + ")";
        return false;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8); // clipping masks
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    // The window where the player left it, unless that is off every display.
    int x = int(SDL_WINDOWPOS_CENTERED), y = int(SDL_WINDOWPOS_CENTERED), w = o.width, h = o.height;
    m_stateFile = o.stateFile;
    if (!m_stateFile.empty()) {
        WindowState kept;
        std::string why;
        switch (WindowState::read(m_stateFile, kept, why)) {
        case WindowState::Read::Ok:
            if (!o.sizeGiven) {
                w = kept.width;
                h = kept.height;
            }
            if (onSomeDisplay(kept.x, kept.y, w)) {
                x = kept.x;
                y = kept.y;
            }
            break;
        case WindowState::Read::Damaged:
            std::fprintf(stderr, "marel: ignoring the window file \"%s\" (%s); the window opens at %dx%d\n",
                         m_stateFile.c_str(), why.c_str(), w, h);
            break;
        case WindowState::Read::Missing:
            break;
        }
    }
    m_window =
        SDL_CreateWindow(o.title, x, y, w, h, SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!m_window) {
        error = std::string("cannot open a window (") + SDL_GetError() + ")";
        return false;
    }
    if (!o.iconFile.empty()) setIcon(o.iconFile);
    m_context = SDL_GL_CreateContext(m_window);
    if (!m_context) {
        error = std::string("no OpenGL ES 2 context (") + SDL_GetError() + ")";
        return false;
    }
    SDL_GL_MakeCurrent(m_window, m_context);
    SDL_GL_SetSwapInterval(0); // frames are paced here

    int pw = 0, ph = 0;
    SDL_GL_GetDrawableSize(m_window, &pw, &ph);
    if (o.seed) marel_seed(*o.seed);
    if (!o.start.empty()) setFirstScene(o.start);
    // The mouse is the desktop's one pointer: the grown-ups' gate takes its
    // button held on the spot in place of two fingers.
    ParentalGate::setFingers(1);
    if (!marel_launch(o.assetDir.c_str(), o.dataDir.c_str(), std::max(pw, 1), std::max(ph, 1))) {
        error = "the game could not start (see the log above)";
        return false;
    }
    m_launched = true;
    // On the title the back key is the host's: here it ends the program.
    m_quitAsked = false;
    AdCall_Jni::setBackButtonHook([this] { m_quitAsked = true; });

    // Sound is the game's own mix, pulled by SDL's audio thread. Without a
    // device the game plays on in silence.
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
        SDL_AudioSpec want{}, have{};
        want.freq = kAudioRate;
        want.format = AUDIO_F32SYS;
        want.channels = kAudioChannels;
        want.samples = kAudioFrames;
        want.callback = pullGameAudio;
        m_audioDevice = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
        if (m_audioDevice && marel_audio_open(have.freq, kAudioChannels)) {
            SDL_PauseAudioDevice(m_audioDevice, 0);
        } else {
            std::fprintf(stderr, "marel: no sound (%s)\n",
                         m_audioDevice ? "the game refused the format" : SDL_GetError());
            if (m_audioDevice) SDL_CloseAudioDevice(m_audioDevice);
            m_audioDevice = 0;
        }
    } else {
        std::fprintf(stderr, "marel: no sound (%s)\n", SDL_GetError());
    }
    return true;
}

void WindowHost::close()
{
    if (m_audioDevice) {
        SDL_CloseAudioDevice(m_audioDevice); // waits for a callback under way
        m_audioDevice = 0;
    }
    if (m_launched) {
        AdCall_Jni::setBackButtonHook({});
        marel_shutdown(); // flushes the settings, with the context still current
        m_launched = false;
    }
    saveState();
    m_fullscreen = m_hasIcon = m_background = m_mouseDown = false;
    if (m_context) {
        SDL_GL_DeleteContext(m_context);
        m_context = nullptr;
    }
    if (m_window) {
        SDL_DestroyWindow(m_window);
        m_window = nullptr;
    }
}

void WindowHost::setIcon(const std::string& path)
{
    int w = 0, h = 0;
    std::vector<uint8_t> rgba;
    if (!eng::decodePng(path, w, h, rgba)) {
        std::fprintf(stderr, "marel: no window icon (cannot read \"%s\")\n", path.c_str());
        return;
    }
    SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(rgba.data(), w, h, 32, w * 4, SDL_PIXELFORMAT_RGBA32);
    if (!icon) {
        std::fprintf(stderr, "marel: no window icon (%s)\n", SDL_GetError());
        return;
    }
    SDL_SetWindowIcon(m_window, icon); // SDL keeps a copy
    SDL_FreeSurface(icon);
    m_hasIcon = true;
}

void WindowHost::toggleFullscreen()
{
    if (!m_fullscreen) {
        SDL_GetWindowPosition(m_window, &m_windowedX, &m_windowedY);
        SDL_GetWindowSize(m_window, &m_windowedW, &m_windowedH);
    }
    // The desktop's own mode: no mode switch, the game just gets a bigger surface.
    if (SDL_SetWindowFullscreen(m_window, m_fullscreen ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
        std::fprintf(stderr, "marel: cannot %s full screen (%s)\n", m_fullscreen ? "leave" : "enter", SDL_GetError());
        return;
    }
    m_fullscreen = !m_fullscreen;
    // Back at the size and place it had, whatever the video driver restores.
    if (!m_fullscreen && m_windowedW > 0 && m_windowedH > 0) {
        SDL_SetWindowSize(m_window, m_windowedW, m_windowedH);
        SDL_SetWindowPosition(m_window, m_windowedX, m_windowedY);
    }
    resized();
}

void WindowHost::saveState()
{
    if (!m_window || m_stateFile.empty()) return;
    WindowState s;
    if (m_fullscreen) {
        s = {m_windowedX, m_windowedY, m_windowedW, m_windowedH};
    } else {
        SDL_GetWindowPosition(m_window, &s.x, &s.y);
        SDL_GetWindowSize(m_window, &s.width, &s.height);
    }
    if (s.width < 1 || s.height < 1) return;
    if (std::string why; !s.write(m_stateFile, why)) std::fprintf(stderr, "marel: %s\n", why.c_str());
}

void WindowHost::toPixels(int x, int y, float& px, float& py) const
{
    int ww = 0, wh = 0, pw = 0, ph = 0;
    SDL_GetWindowSize(m_window, &ww, &wh);
    SDL_GL_GetDrawableSize(m_window, &pw, &ph);
    px = float(x) * (ww > 0 ? float(pw) / float(ww) : 1);
    py = float(y) * (wh > 0 ? float(ph) / float(wh) : 1);
}

void WindowHost::enterBackground()
{
    if (m_background) return;
    m_background = true;
    if (m_mouseDown) {
        m_mouseDown = false;
        marel_touch(3, 0, 0, 0);
    }
    marel_background();
}

void WindowHost::enterForeground()
{
    if (!m_background) return;
    m_background = false;
    marel_foreground();
}

void WindowHost::resized()
{
    int pw = 0, ph = 0;
    SDL_GL_GetDrawableSize(m_window, &pw, &ph);
    if (pw > 0 && ph > 0) marel_resize(pw, ph);
}

bool WindowHost::handle(const SDL_Event& e)
{
    float x = 0, y = 0;
    switch (e.type) {
    case SDL_QUIT:
        return false;
    case SDL_WINDOWEVENT:
        switch (e.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
            return false;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            resized();
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:
            enterBackground();
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
            enterForeground();
            break;
        default:
            break;
        }
        break;
    case SDL_MOUSEBUTTONDOWN:
        if (e.button.button == SDL_BUTTON_LEFT && !m_background) {
            m_mouseDown = true;
            toPixels(e.button.x, e.button.y, x, y);
            marel_touch(0, 0, x, y);
        }
        break;
    case SDL_MOUSEMOTION:
        if (m_mouseDown) {
            toPixels(e.motion.x, e.motion.y, x, y);
            marel_touch(1, 0, x, y);
        }
        break;
    case SDL_MOUSEBUTTONUP:
        if (e.button.button == SDL_BUTTON_LEFT && m_mouseDown) {
            m_mouseDown = false;
            toPixels(e.button.x, e.button.y, x, y);
            marel_touch(2, 0, x, y);
        }
        break;
    case SDL_KEYDOWN:
        if (!e.key.repeat && e.key.keysym.sym == SDLK_F11) toggleFullscreen();
        break;
    case SDL_KEYUP:
        if (!e.key.repeat && (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK)) {
            marel_key(kKeyBack);
            if (m_quitAsked) return false;
        }
        break;
    default:
        break;
    }
    return true;
}

void WindowHost::frame(float seconds)
{
    marel_frame(seconds);
    SDL_GL_SwapWindow(m_window);
}

void WindowHost::run()
{
    const double freq = double(SDL_GetPerformanceFrequency());
    uint64_t last = SDL_GetPerformanceCounter();
    double nextFrame = double(last) / freq;
    for (;;) {
        SDL_Event e;
        bool go = true;
        while (go && SDL_PollEvent(&e))
            go = handle(e);
        if (!go || g_stopSignal.load() != 0) return;
        uint64_t now = SDL_GetPerformanceCounter();
        const double dt = std::min(double(now - last) / freq, kMaxFrameSeconds);
        last = now;
        if (m_background) {
            SDL_WaitEventTimeout(nullptr, kBackgroundWaitMs);
            nextFrame = double(SDL_GetPerformanceCounter()) / freq;
            continue;
        }
        frame(float(dt));
        // Sleep to the next frame boundary; after a long stall start afresh.
        nextFrame += kFrameSeconds;
        const double t = double(SDL_GetPerformanceCounter()) / freq;
        if (nextFrame < t - kFrameSeconds) nextFrame = t;
        if (nextFrame > t) SDL_Delay(Uint32((nextFrame - t) * 1000));
    }
}

int runWindow(const CliOptions& o, const std::string& dataDir)
{
    WindowHost::Options wo;
    wo.width = o.width;
    wo.height = o.height;
    wo.assetDir = builtinAssetDir();
    wo.dataDir = dataDir;
    wo.seed = o.seed;
    wo.start = o.start;
    wo.sizeGiven = o.sizeGiven;
    wo.stateFile = (std::filesystem::path(dataDir) / WindowState::kFileName).string();
    wo.iconFile = windowIconFor(wo.assetDir);
    struct sigaction stop {};
    stop.sa_handler = onStopSignal;
    sigemptyset(&stop.sa_mask);
    sigaction(SIGINT, &stop, nullptr);
    sigaction(SIGTERM, &stop, nullptr);
    WindowHost host;
    std::string error;
    if (!host.open(wo, error)) {
        std::fprintf(stderr, "marel: %s\n", error.c_str());
        return error.rfind("the game", 0) == 0 ? kExitBadUsage : kExitNoWindow;
    }
    host.run();
    host.close();
    return 0;
}

} // namespace game
