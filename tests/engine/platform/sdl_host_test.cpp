// The desktop host on SDL's offscreen video driver: a real window and GLES2
// context with no display, driven by SDL events pushed from inside the game's
// own frames.
#include "engine/base/Application.h"
#include "engine/core/Engine.h"
#include "engine/director/Director.h"
#include "engine/director/EventDispatcher.h"
#include "engine/director/GLView.h"
#include "engine/platform/sdl/SdlGLView.h"
#include "engine/platform/sdl/SdlHost.h"
#include "engine/scene/Sprite.h"

#include <SDL.h>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace eng;

namespace {

/// Safety net: the run ends by itself after this many frames.
constexpr int kMaxFrames = 240;

// Declared outside the scope of the host and the app, so the results can be checked after both
// have been destroyed.
struct Seen {
    std::vector<std::string> events;
    std::vector<Vec2> touches;
    Size visibleAfterResize;
    std::string title;
    int frames = 0;
};

void push(SDL_Event e)
{
    // SDL copies the event into its queue, so passing the address of a parameter is fine.
    SDL_PushEvent(&e);
}

// SDL_Event is a union, so the fields filled in must be those that belong to the type: motion for
// a move, button for a press or release.
void pushMouse(Uint32 type, int x, int y)
{
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = x;
        e.motion.y = y;
        // Set for each move, including the one in frame 5 made after the release. It is therefore
        // the earlier button events, not this mask, that decide whether a move belongs to a touch.
        e.motion.state = SDL_BUTTON_LMASK;
    } else {
        e.button.x = x;
        e.button.y = y;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    }
    push(e);
}

void pushKey(Uint32 type, SDL_Keycode key)
{
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = key;
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    push(e);
}

void pushWindow(Uint8 what)
{
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    push(e);
}

/// Opens its view like the game does, then plays a script of SDL events, one
/// step per frame, and records what reaches the game.
class ScriptedApp : public Application {
public:
    explicit ScriptedApp(Seen& seen) : m_seen(seen) {}

    bool applicationDidFinishLaunching() override
    {
        Director& d = Engine::get()->director();
        GLView* view = GLView::create("My Game");
        view->setDesignResolutionSize(1024, 768, ResolutionPolicy::FIXED_HEIGHT);
        d.setOpenGLView(view);
        m_seen.title = view->getTitle();
        Scene* scene = Scene::create();
        Layer* layer = Layer::create();
        scene->addChild(layer);
        auto* touch = EventListenerTouchOneByOne::create();
        touch->onTouchBegan = [this](Touch* t, Event*) {
            note("began", t);
            return true;
        };
        touch->onTouchMoved = [this](Touch* t, Event*) { note("moved", t); };
        touch->onTouchEnded = [this](Touch* t, Event*) { note("ended", t); };
        Engine::get()->events().addEventListenerWithSceneGraphPriority(touch, layer);
        auto* keys = EventListenerKeyboard::create();
        keys->onKeyReleased = [this](int code, Event*) { m_seen.events.push_back("key " + std::to_string(code)); };
        Engine::get()->events().addEventListenerWithSceneGraphPriority(keys, layer);
        // An interval of 0 calls step() once per frame, which is what drives the script. The first
        // step comes only after the scene runs.
        layer->schedule([this](float) { step(); }, 0, "script");
        d.runWithScene(scene);
        return true;
    }
    void applicationDidEnterBackground() override { m_seen.events.push_back("background"); }
    void applicationWillEnterForeground() override { m_seen.events.push_back("foreground"); }

private:
    Seen& m_seen;

    void note(const char* what, Touch* t)
    {
        m_seen.events.push_back(what);
        m_seen.touches.push_back(t->getLocation());
    }

    void step()
    {
        // Null if the view is of another kind. The resize is then skipped, and the size check at
        // the end fails instead of the run crashing.
        auto* view = dynamic_cast<SdlGLView*>(Engine::get()->director().getOpenGLView());
        // Counts before choosing, so the first call is frame 1 and sends nothing. Pushing from
        // inside a frame means the host picks the events up later, in order.
        switch (++m_seen.frames) {
        case 2:
            pushMouse(SDL_MOUSEBUTTONDOWN, 100, 200);
            break;
        case 3:
            pushMouse(SDL_MOUSEMOTION, 150, 210);
            break;
        case 4:
            pushMouse(SDL_MOUSEBUTTONUP, 150, 210);
            break;
        case 5:
            pushMouse(SDL_MOUSEMOTION, 300, 300);
            break; // no button held: no touch
        case 6:
            // The game listens for releases only, so of these three events just one is recorded,
            // as code 6.
            pushKey(SDL_KEYDOWN, SDLK_ESCAPE);
            pushKey(SDL_KEYUP, SDLK_ESCAPE);
            pushKey(SDL_KEYUP, SDLK_a); // other keys are not the game's
            break;
        case 7:
            pushWindow(SDL_WINDOWEVENT_FOCUS_LOST);
            pushWindow(SDL_WINDOWEVENT_FOCUS_GAINED);
            break;
        case 8:
            // The height stays at 768, so the scale stays 1 and only the visible width grows, from
            // 1024 to 1365.
            if (view) SDL_SetWindowSize(view->window(), 1365, 768);
            break;
        // Four frames after the request, leaving time for the resize to arrive. The size is read
        // before quitting, while the engine still exists.
        case 12: {
            m_seen.visibleAfterResize = Engine::get()->director().getVisibleSize();
            SDL_Event quit{};
            quit.type = SDL_QUIT;
            push(quit);
            break;
        }
        default:
            // Reached only if the quit event did not end the run; the frame count then fails its
            // check below.
            if (m_seen.frames >= kMaxFrames) Engine::get()->director().end();
            break;
        }
    }
};

TEST(SdlHost, WindowMouseKeysFocusResizeAndClose)
{
    // Override priority beats an environment variable of the same name. Both settings must be in
    // place before the host starts SDL.
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
    // The final 0 keeps an audio driver that is already set in the environment.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    Seen seen;
    int rc = -1;
    {
        SdlHost::Options o;
        o.window = {1024, 768};
        SdlHost host(std::move(o));
        // Declared after the host, so it is destroyed first, while the engine is still there.
        ScriptedApp app(seen);
        rc = host.run(app);
        // A failure before the first frame means the machine cannot open the window, so the test
        // is skipped. A failure after frames have run goes on to the rc check and counts.
        if (rc != 0 && seen.frames == 0) GTEST_SKIP() << "no offscreen window could be opened";
        EXPECT_TRUE(host.engine().renderer().isReal());
    }
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(seen.title, "My Game");
    EXPECT_LT(seen.frames, kMaxFrames) << "the window did not close on SDL_QUIT";
    const std::vector<std::string> want = {"began", "moved", "ended", "key 6", "background", "foreground"};
    EXPECT_EQ(seen.events, want);
    // Stops here if the count is wrong, since the lines below index into the list.
    ASSERT_EQ(seen.touches.size(), 3u);
    // Window pixels (y down) arrive in design space (y up).
    EXPECT_EQ(seen.touches[0], Vec2(100, 568));
    // 768 - 210 = 558; in the same way the press at y = 200 arrives as 568.
    EXPECT_EQ(seen.touches[2], Vec2(150, 558));
    EXPECT_FLOAT_EQ(seen.visibleAfterResize.width, 1365);
    EXPECT_FLOAT_EQ(seen.visibleAfterResize.height, 768);
}

} // namespace
