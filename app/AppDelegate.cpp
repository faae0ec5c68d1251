#include "app/AppDelegate.h"

#include "app/Globals.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/Engine.h"
#include "engine/director/Director.h"
#include "engine/director/GLView.h"
#include "engine/files/FileUtils.h"
#include "engine/storage/Settings.h"

#include <string>

namespace {

constexpr const char* kWindowTitle = "Marel";
constexpr double kAnimationInterval = 1.0f / 60; // 0.016666668 s, as a float
constexpr float kDesignWidth = 1024;
constexpr float kDesignHeight = 768;
constexpr const char* kMusic = "BG.mp3";

// The persisted integers in the order they are seeded and read back.
struct PersistedInt {
    const char* key;
    int32_t* value;
};
// Each row points at the global itself, so one table serves both writing and reading. A row added
// later is not seeded where the stored marker is already 1; the load then gets whatever the store
// returns for a missing key.
const PersistedInt kProgress[] = {
    {"TORNADO_LOAD_KEY", &TORNADO_LOAD}, {"COMP_LVL_1_KEY", &COMP_LVL_1},   {"COMP_LVL_2_KEY", &COMP_LVL_2},
    {"COMP_LVL_3_KEY", &COMP_LVL_3},     {"COMP_LVL_4_KEY", &COMP_LVL_4},   {"COMP_LVL_5_KEY", &COMP_LVL_5},
    {"COMP_LVL_6_KEY", &COMP_LVL_6},     {"COMP_LVL_7_KEY", &COMP_LVL_7},   {"COMP_LVL_8_KEY", &COMP_LVL_8},
    {"COMP_LVL_9_KEY", &COMP_LVL_9},     {"COMP_LVL_10_KEY", &COMP_LVL_10},
};

} // namespace

AppDelegate::AppDelegate(SceneFactory firstScene) : m_firstScene(std::move(firstScene)) {}

void AppDelegate::initGLContextAttrs()
{
    eng::GLContextAttrs attrs;
    attrs.redBits = 8;
    attrs.greenBits = 8;
    attrs.blueBits = 8;
    attrs.alphaBits = 8;
    attrs.depthBits = 24;
    attrs.stencilBits = 8;
    attrs.multisamplingCount = 0;
    eng::GLView::setGLContextAttrs(attrs);
}

bool AppDelegate::applicationDidFinishLaunching()
{
    auto& director = eng::Engine::get()->director();
    // 1. A view, unless the host supplied one.
    if (!director.getOpenGLView()) director.setOpenGLView(eng::GLView::create(kWindowTitle));
    // 2-4. View settings.
    director.setDisplayStats(false);
    director.setAnimationInterval(kAnimationInterval);
    director.getOpenGLView()->setDesignResolutionSize(kDesignWidth, kDesignHeight, eng::ResolutionPolicy::FIXED_HEIGHT);

    // 5-7. Progress flags: seeded on the very first run, loaded on every run.
    auto& store = eng::Engine::get()->settings();
    ONE_TIME_LOAD = store.getIntegerForKey("ONE_TIME_LOAD_KEY");
    if (ONE_TIME_LOAD == 0) {
        // One flush, and the defaults only into keys the file lacks: another
        // copy of the game sharing the folder may have saved progress since
        // this one read it, and a default must never overwrite that. The
        // first-run marker itself is always written.
        ONE_TIME_LOAD = 1;
        store.setIntegerForKey("ONE_TIME_LOAD_KEY", ONE_TIME_LOAD);
        for (const PersistedInt& p : kProgress)
            store.seedIntegerForKey(p.key, *p.value);
        store.flush();
    }
    for (const PersistedInt& p : kProgress)
        *p.value = store.getIntegerForKey(p.key);

    // 8. Extra assets may live in the writable directory's "Archive/".
    auto& files = eng::Engine::get()->files();
    files.addSearchPath(files.getWritablePath() + "Archive/", false);

    // 9. Music.
    if (MUSIC == 1) eng::Engine::get()->audio().playBackgroundMusic(kMusic, true);

    // 10. First scene.
    if (eng::Scene* scene = m_firstScene ? m_firstScene() : nullptr) director.runWithScene(scene);
    return true;
}

void AppDelegate::applicationDidEnterBackground()
{
    eng::Engine::get()->director().stopAnimation();
    // The animation stops either way; only the sound depends on MUSIC.
    if (MUSIC == 1) {
        auto& audio = eng::Engine::get()->audio();
        audio.pauseBackgroundMusic();
        audio.pauseAllEffects();
    }
}

void AppDelegate::applicationWillEnterForeground()
{
    eng::Engine::get()->director().startAnimation();
    if (MUSIC == 1) {
        auto& audio = eng::Engine::get()->audio();
        audio.resumeBackgroundMusic();
        audio.resumeAllEffects();
    }
}
