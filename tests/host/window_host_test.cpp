// The desktop window program as a host of the library: a real SDL window and
// GLES 2 context on SDL's offscreen video driver (no display needed), SDL
// events handed to it as the event loop would, the game reached through the
// entry points only; and the program itself refusing to run without a display.
#include "engine/core/Engine.h"
#include "engine/director/Director.h"
#include "engine/director/GLView.h"
#include "engine/scene/Sprite.h"
#include "host/Library.h"
#include "host/desktop/WindowHost.h"

#include <SDL.h>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <sys/wait.h>
#include <typeinfo>
#include <unistd.h>

namespace {

constexpr float kFrame = 1.0f / 60;
constexpr int kWidth = 1024, kHeight = 768;

SDL_Event mouse(Uint32 type, int x, int y)
{
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = x;
        e.motion.y = y;
    } else {
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
    }
    return e;
}

SDL_Event windowEvent(Uint8 what)
{
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    return e;
}

SDL_Event keyUp(SDL_Keycode key)
{
    SDL_Event e{};
    e.type = SDL_KEYUP;
    e.key.keysym.sym = key;
    return e;
}

class WindowProgram : public ::testing::Test {
protected:
    void SetUp() override
    {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        m_dir = std::filesystem::temp_directory_path() / ("marel-window-" + std::to_string(::getpid()));
        game::WindowHost::Options o;
        o.width = kWidth;
        o.height = kHeight;
        o.assetDir = MAREL_TEST_ASSET_DIR;
        o.dataDir = m_dir.string();
        o.start = "HelloWorld";
        std::string error;
        if (!m_host.open(o, error)) GTEST_SKIP() << "no offscreen window: " << error;
    }
    void TearDown() override
    {
        m_host.close();
        game::setFirstScene("");
        std::filesystem::remove_all(m_dir);
    }
    void run(double seconds)
    {
        for (int i = 0; i < int(seconds / kFrame); ++i)
            m_host.frame(kFrame);
    }
    static std::string sceneClass()
    {
        eng::Scene* s = game::Library::current()->engine().director().getRunningScene();
        if (!s) return "";
        std::string name = typeid(*s).name();
        for (eng::Node* c : s->getChildren())
            name += std::string(" ") + typeid(*c).name();
        return name;
    }
    game::WindowHost m_host;
    std::filesystem::path m_dir;
};

TEST_F(WindowProgram, MouseKeysSizeFocusAndCloseReachTheGame)
{
    run(3.5); // the title's buttons are in
    // The mouse is one finger, in window points (y down): play at design (400, 230).
    EXPECT_TRUE(m_host.handle(mouse(SDL_MOUSEBUTTONDOWN, 400, kHeight - 230)));
    EXPECT_TRUE(m_host.handle(mouse(SDL_MOUSEBUTTONUP, 400, kHeight - 230)));
    run(1.5);
    EXPECT_NE(sceneClass().find("Level_Screen"), std::string::npos) << sceneClass();
    // Escape is the back key: the map goes back to the title.
    EXPECT_TRUE(m_host.handle(keyUp(SDLK_ESCAPE)));
    run(1.5);
    EXPECT_NE(sceneClass().find("HelloWorld"), std::string::npos) << sceneClass();

    // A resized window is drawn at its new size.
    SDL_SetWindowSize(m_host.window(), 1280, 800);
    EXPECT_TRUE(m_host.handle(windowEvent(SDL_WINDOWEVENT_SIZE_CHANGED)));
    run(0.1);
    eng::Size frame = game::Library::current()->engine().director().getOpenGLView()->getFrameSize();
    EXPECT_EQ(frame.width, 1280);
    EXPECT_EQ(frame.height, 800);

    // Focus lost is the background, and the game stands still there.
    EXPECT_TRUE(m_host.handle(windowEvent(SDL_WINDOWEVENT_FOCUS_LOST)));
    EXPECT_TRUE(m_host.inBackground());
    EXPECT_TRUE(game::Library::current()->inBackground());
    EXPECT_TRUE(m_host.handle(windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED)));
    EXPECT_FALSE(game::Library::current()->inBackground());

    EXPECT_FALSE(m_host.handle(windowEvent(SDL_WINDOWEVENT_CLOSE)));
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    EXPECT_FALSE(m_host.handle(quit));
}

TEST(WindowProgramWithoutDisplay, SaysSoAndEnds)
{
    const std::string dir = std::filesystem::temp_directory_path() / ("marel-nodisplay-" + std::to_string(::getpid()));
    const std::string cmd = "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER timeout 30 '" +
                            std::string(MAREL_BINARY) + "' --data-dir '" + dir + "' 2>&1";
    std::FILE* p = ::popen(cmd.c_str(), "r");
    ASSERT_NE(p, nullptr);
    std::string out;
    char buf[256];
    while (std::fgets(buf, sizeof buf, p))
        out += buf;
    const int rc = ::pclose(p);
    ASSERT_TRUE(WIFEXITED(rc));
    EXPECT_NE(WEXITSTATUS(rc), 0) << out;
    EXPECT_NE(WEXITSTATUS(rc), 124) << "it ran on without a window";
    EXPECT_NE(out.find("no display"), std::string::npos) << out;
    std::filesystem::remove_all(dir);
}

} // namespace
