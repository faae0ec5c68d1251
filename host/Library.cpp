#include "host/Library.h"

#include "app/AppDelegate.h"
#include "engine/audio/mix/MixerAudioEngine.h"
#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/director/Director.h"
#include "engine/director/EventDispatcher.h"
#include "engine/director/GLView.h"
#include "engine/render/gles2/Gles2Renderer.h"
#include "engine/storage/Settings.h"
#include "host/Game.h"

#include <GLES2/gl2.h>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <system_error>

namespace game {

namespace {

/// A frame longer than this (a debugger stop, an app that slept) counts as
/// this long, so repeating timers do not replay a backlog of firings.
constexpr float kMaxFrameSeconds = 0.25f;
/// Output formats the mixer takes.
constexpr int kMinSampleRate = 8000, kMaxSampleRate = 192000;
/// A file every built asset folder holds: the game's font.
constexpr const char* kAssetProbe = "arial.ttf";

Library* g_current = nullptr;

bool usableAssetDir(const std::string& dir)
{
    std::error_code ec;
    if (dir.empty() || !std::filesystem::is_directory(dir, ec)) {
        eng::log("Library: the asset folder \"%s\" does not exist", dir.c_str());
        return false;
    }
    if (!std::filesystem::is_regular_file(std::filesystem::path(dir) / kAssetProbe, ec)) {
        eng::log("Library: the asset folder \"%s\" holds no game assets (no %s)", dir.c_str(), kAssetProbe);
        return false;
    }
    return true;
}

/// Makes a missing data folder; false (with a log line) when it cannot be had
/// or something else stands in its place. A folder that cannot be written
/// is played in all the same: the store says so when it fails to save.
bool usableDataDir(const std::string& dir)
{
    if (dir.empty()) {
        eng::log("Library: no data folder given");
        return false;
    }
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (!std::filesystem::is_directory(dir, ec)) {
        eng::log("Library: the data folder \"%s\" is not a folder that can be made (%s)", dir.c_str(),
                 ec ? ec.message().c_str() : "something else is in its place");
        return false;
    }
    return true;
}

} // namespace

Library* Library::current()
{
    return g_current;
}

std::unique_ptr<Library> Library::launch(const Options& o)
{
    if (g_current) {
        eng::log("Library: the game is already launched");
        return nullptr;
    }
    if (o.width <= 0 || o.height <= 0) {
        eng::log("Library: a window of %d x %d pixels cannot be drawn in", o.width, o.height);
        return nullptr;
    }
    if (!usableAssetDir(o.assetDir) || !usableDataDir(o.dataDir)) return nullptr;

    std::unique_ptr<Library> lib(new Library());
    lib->m_thread = std::this_thread::get_id();

    eng::EngineConfig cfg;
    cfg.assetDirs = {o.assetDir};
    cfg.writablePath = o.dataDir;
    cfg.seed = o.seed;
    auto mixer = std::make_unique<eng::MixerAudioEngine>();
    lib->m_mixer = mixer.get();
    cfg.audio = std::move(mixer);
    // Draw with GLES 2 when the host made a context current; without one
    // (a host that only wants the game's logic and sound) nothing is drawn.
    if (glGetString(GL_VERSION)) {
        auto gl = std::make_unique<eng::Gles2Renderer>();
        std::string why;
        if (gl->initGL(false, &why)) {
            lib->m_gl = gl.get();
            cfg.renderer = std::move(gl);
        } else {
            eng::log("Library: cannot draw in the current GL context (%s)", why.c_str());
        }
    }
    eng::Size window{float(o.width), float(o.height)};
    cfg.viewFactory = [window](const std::string& title) {
        auto* v = new eng::GLView(title, window);
        v->autorelease();
        return v;
    };
    lib->m_engine = std::make_unique<eng::Engine>(std::move(cfg));
    Library* raw = lib.get();
    lib->m_engine->trace().setClock([raw] { return raw->m_time; });
    lib->m_engine->trace().setKeepInMemory(o.keepTraceInMemory);

    if (o.beforeLaunch && !o.beforeLaunch(*lib->m_engine)) return nullptr;

    registerRoutes();
    AppDelegate::SceneFactory first;
    if (o.start.empty()) {
        first = [] { return createFirstScene(); };
    } else {
        first = findScene(o.start);
        if (!first) {
            eng::log("Library: no scene is called \"%s\"", o.start.c_str());
            return nullptr;
        }
    }
    g_current = raw;
    lib->m_app = std::make_unique<AppDelegate>(std::move(first));
    lib->m_app->initGLContextAttrs();
    if (!lib->m_app->applicationDidFinishLaunching()) {
        eng::log("Library: the game did not launch");
        return nullptr; // the destructor clears g_current
    }
    return lib;
}

Library::~Library()
{
    if (m_mixer) m_mixer->shutdown();
    if (m_engine) {
        auto& settings = m_engine->settings();
        if (settings.isDirty()) settings.flush();
        // The GL objects belong to the host's context: give them back while
        // it is current, unless it is already gone.
        if (m_gl && !m_contextLost) m_gl->releaseGL();
    }
    m_engine.reset();
    m_app.reset();
    if (g_current == this) g_current = nullptr;
}

bool Library::onGameThread(const char* entryPoint)
{
    if (std::this_thread::get_id() == m_thread) return true;
    // One line per entry point kind would need a table; one per refused call
    // would flood the log from a busy thread. The first refusal says it all.
    if (m_refusedCalls++ == 0) {
        eng::log("Library: %s called from another thread than the game's; refused (the game runs on one thread)",
                 entryPoint);
    }
    return false;
}

void Library::frame(float seconds)
{
    if (!std::isfinite(seconds) || seconds < 0) return;
    seconds = std::min(seconds, kMaxFrameSeconds);
    if (m_contextLost && m_gl) {
        std::string why;
        if (glGetString(GL_VERSION) && m_gl->initGL(false, &why)) {
            m_contextLost = false;
        } else if (m_engine->firstReport("no GL context after loss")) {
            eng::log("Library: no GL context to draw in after the old one was lost");
        }
    }
    m_time += seconds;
    m_engine->director().mainLoop(seconds);
}

void Library::touch(int phase, int id, float x, float y)
{
    if (phase < 0 || phase > 3 || !std::isfinite(x) || !std::isfinite(y)) return;
    m_engine->director().handleTouch(static_cast<eng::EventDispatcher::TouchPhase>(phase), id, {x, y});
}

void Library::key(int keyCode)
{
    m_engine->director().handleKey(keyCode, true);
    m_engine->director().handleKey(keyCode, false);
}

// A second background (or a foreground with none before it) is passed on as
// it comes: the game answers each one as the engine's notification would.
void Library::background()
{
    m_background = true;
    m_app->applicationDidEnterBackground();
    if (m_mixer) m_mixer->setSilenced(true);
}

void Library::foreground()
{
    m_background = false;
    if (m_mixer) m_mixer->setSilenced(false);
    m_app->applicationWillEnterForeground();
}

void Library::resize(int width, int height)
{
    if (width <= 0 || height <= 0) {
        eng::log("Library: resize to %d x %d ignored", width, height);
        return;
    }
    if (eng::GLView* view = m_engine->director().getOpenGLView()) view->setFrameSize({float(width), float(height)});
}

void Library::surfaceLost()
{
    if (!m_gl || m_contextLost) return;
    m_gl->contextLost();
    m_contextLost = true;
}

bool Library::flushSettings()
{
    auto& settings = m_engine->settings();
    return !settings.isDirty() || settings.flush();
}

bool Library::audioOpen(int sampleRate, int channels)
{
    if (sampleRate < kMinSampleRate || sampleRate > kMaxSampleRate || (channels != 1 && channels != 2)) {
        eng::log("Library: audio of %d Hz and %d channels refused (8000..192000 Hz, 1 or 2 channels)", sampleRate,
                 channels);
        return false;
    }
    return m_mixer && m_mixer->open(sampleRate, channels);
}

void Library::audioRender(float* out, int frames)
{
    if (m_mixer && m_mixer->isOpen()) {
        m_mixer->render(out, frames);
    } else {
        std::fill(out, out + frames, 0.0f); // no channel count yet: see marel_audio_render
    }
}

eng::Vec2 Library::designToWindow(eng::Vec2 design) const
{
    if (eng::GLView* view = m_engine->director().getOpenGLView()) return view->designToView(design);
    return design;
}

void Library::setClock(std::function<double()> clock)
{
    m_engine->trace().setClock(std::move(clock));
}

} // namespace game
