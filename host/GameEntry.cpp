/*
 * Runs the game behind a plain C interface. One static holder owns the engine and the app
 * delegate; launching fills it, and the other entry points pass touches, keys, frames and
 * lifecycle changes on through it. Calls made before launch or after shutdown find the pointers
 * empty and do nothing.
 */
#include "host/GameEntry.h"

#include "app/AppDelegate.h"
#include "engine/core/Engine.h"
#include "engine/director/Director.h"
#include "engine/director/GLView.h"
#include "engine/storage/Settings.h"
#include "host/Game.h"

#include <memory>

namespace {

struct Embedded {
    std::unique_ptr<eng::Engine> engine;
    std::unique_ptr<AppDelegate> app;
};

Embedded& embedded()
{
    static Embedded e;
    return e;
}

} // namespace

extern "C" int marel_launch(const char* assetDir, const char* dataDir, int w, int h)
{
    Embedded& e = embedded();
    // A second launch is refused while the engine exists; shutdown empties the holder, so a later
    // launch passes this check again.
    if (e.engine || !assetDir || !dataDir || w <= 0 || h <= 0) return 0;
    eng::EngineConfig cfg;
    cfg.assetDirs = {assetDir};
    cfg.writablePath = dataDir;
    eng::Size window{float(w), float(h)};
    // The window size is captured by value because the factory moves into the engine with cfg and
    // must not refer to this function's locals.
    cfg.viewFactory = [window](const std::string& title) {
        auto* v = new eng::GLView(title, window);
        v->autorelease();
        return v;
    };
    e.engine = std::make_unique<eng::Engine>(std::move(cfg));
    game::registerRoutes();
    e.app = std::make_unique<AppDelegate>([] { return game::createFirstScene(); });
    e.app->initGLContextAttrs();
    return e.app->applicationDidFinishLaunching() ? 1 : 0;
}

extern "C" void marel_background(void)
{
    if (embedded().app) embedded().app->applicationDidEnterBackground();
}

extern "C" void marel_foreground(void)
{
    if (embedded().app) embedded().app->applicationWillEnterForeground();
}

extern "C" void marel_touch(int phase, int id, float x, float y)
{
    if (!embedded().engine || phase < 0 || phase > 3) return;
    embedded().engine->director().handleTouch(static_cast<eng::EventDispatcher::TouchPhase>(phase), id, {x, y});
}

extern "C" void marel_key(int keyCode)
{
    if (!embedded().engine) return;
    // The host reports a key once, so it is passed on as a press and a release.
    embedded().engine->director().handleKey(keyCode, true);
    embedded().engine->director().handleKey(keyCode, false);
}

extern "C" void marel_frame(float seconds)
{
    if (embedded().engine && seconds >= 0) embedded().engine->director().mainLoop(seconds);
}

extern "C" void marel_shutdown(void)
{
    Embedded& e = embedded();
    if (!e.engine) return;
    auto& settings = e.engine->settings();
    // Unsaved settings are written before the reset below, since the reference points into the
    // engine.
    if (settings.isDirty()) settings.flush();
    e.engine.reset();
    e.app.reset();
}
