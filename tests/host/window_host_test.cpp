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
#include "host/desktop/WindowState.h"

#include <SDL.h>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <sys/wait.h>
#include <typeinfo>
#include <unistd.h>

namespace {

// Frame step in seconds. As a float it lies slightly above 1/60, which matters where a duration is
// divided by it.
constexpr float kFrame = 1.0f / 60;
// The window size every open asks for. A touch at design height y is sent as kHeight - y, so play
// at 230 becomes window row 538.
constexpr int kWidth = 1024, kHeight = 768;

// SDL_Event is a union, so the type decides which member carries the coordinates: motion for
// moves, button for presses and releases.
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

// Only the event code is filled in. A size change sent this way carries no width or height, so the
// new size can only come from the window itself.
SDL_Event windowEvent(Uint8 what)
{
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    return e;
}

// The zeroed event leaves repeat at 0, which makes this a fresh press; a test that wants a held
// key sets repeat afterwards.
SDL_Event key(Uint32 type, SDL_Keycode sym)
{
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = sym;
    return e;
}

SDL_Event keyUp(SDL_Keycode sym)
{
    return key(SDL_KEYUP, sym);
}

// One host object serves a whole test, even across reopen(), so state left over from an earlier
// window would show up in the next. The data folder is named by process id alone, so tests in one
// process share the name and each must remove it.
class WindowProgram : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Has to be in place before SDL starts its video. It also stays in this process's
        // environment after the test, where child processes inherit it.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        m_dir = std::filesystem::temp_directory_path() / ("marel-window-" + std::to_string(::getpid()));
        std::filesystem::create_directories(m_dir);
        m_stateFile = (m_dir / game::WindowState::kFileName).string();
        // A machine that cannot open the window skips the test instead of failing it. TearDown
        // still runs then, so close() is also called on a host that never opened.
        if (!open()) GTEST_SKIP() << "no offscreen window: " << m_error;
    }
    void TearDown() override
    {
        // Closing writes the window file into m_dir, so it comes before the folder is removed.
        m_host.close();
        game::setFirstScene("");
        std::filesystem::remove_all(m_dir);
    }
    /// Opens the window as the program does: its place kept in the data folder, its icon beside the assets.
    bool open(bool sizeGiven = false)
    {
        game::WindowHost::Options o;
        o.width = kWidth;
        o.height = kHeight;
        // False lets a kept size replace the width and height above; true makes them win over the
        // file.
        o.sizeGiven = sizeGiven;
        o.assetDir = MAREL_TEST_ASSET_DIR;
        o.dataDir = m_dir.string();
        o.start = "HelloWorld";
        o.stateFile = m_stateFile;
        o.iconFile = game::windowIconFor(o.assetDir);
        m_error.clear();
        return m_host.open(o, m_error);
    }
    /// Closes the window and opens it again, with what it printed meanwhile.
    std::string reopen(bool sizeGiven = false)
    {
        // The close happens before the capture starts, so the returned text holds only what
        // opening printed.
        m_host.close();
        ::testing::internal::CaptureStderr();
        const bool opened = open(sizeGiven);
        // The capture ends before the check below, so a failed open still leaves stderr restored.
        std::string said = ::testing::internal::GetCapturedStderr();
        EXPECT_TRUE(opened) << m_error;
        return said;
    }
    std::pair<int, int> windowSize() const
    {
        int w = 0, h = 0;
        SDL_GetWindowSize(m_host.window(), &w, &h);
        return {w, h};
    }
    void run(double seconds)
    {
        // The count is cut down, not rounded: 0.1 s gives 5 frames and 3.5 s gives 209.
        for (int i = 0; i < int(seconds / kFrame); ++i)
            m_host.frame(kFrame);
    }
    // Joins the type names of the running scene and its direct children, since the screen looked
    // for may be either. The names are the compiler's own spelling, so callers search for a part
    // and never compare the whole. A game must be running, as current() is used unchecked.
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
    std::string m_stateFile, m_error;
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
    // Handed over directly because the test runs no SDL event loop.
    EXPECT_TRUE(m_host.handle(windowEvent(SDL_WINDOWEVENT_SIZE_CHANGED)));
    run(0.1);
    eng::Size frame = game::Library::current()->engine().director().getOpenGLView()->getFrameSize();
    EXPECT_EQ(frame.width, 1280);
    EXPECT_EQ(frame.height, 800);

    // Focus lost is the background, and the game stands still there.
    EXPECT_TRUE(m_host.handle(windowEvent(SDL_WINDOWEVENT_FOCUS_LOST)));
    // Host and library each keep their own idea of being in the background, so both are asked.
    EXPECT_TRUE(m_host.inBackground());
    EXPECT_TRUE(game::Library::current()->inBackground());
    EXPECT_TRUE(m_host.handle(windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED)));
    EXPECT_FALSE(game::Library::current()->inBackground());

    // handle() returns false when the program should end; closing the window and SDL_QUIT both
    // have to say so.
    EXPECT_FALSE(m_host.handle(windowEvent(SDL_WINDOWEVENT_CLOSE)));
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    EXPECT_FALSE(m_host.handle(quit));
}

TEST_F(WindowProgram, EscapeOnTheTitleEndsTheProgram)
{
    EXPECT_TRUE(m_host.hasIcon()) << "the icon beside the assets is the window's";
    run(3.5);
    EXPECT_FALSE(m_host.quitAsked());
    // No frame runs between the key and this result, so the request to quit must reach the host
    // inside handle() itself.
    EXPECT_FALSE(m_host.handle(keyUp(SDLK_ESCAPE))) << "the title hands the back key to the host, which quits";
    EXPECT_TRUE(m_host.quitAsked());
    // The next window starts afresh: the request was this one's.
    reopen();
    EXPECT_FALSE(m_host.quitAsked());
}

TEST_F(WindowProgram, F11TogglesFullScreenAndTheWindowedSizeIsKept)
{
    // Differs from the default 1024x768, so falling back to the default could not pass for a kept
    // size.
    SDL_SetWindowSize(m_host.window(), 900, 700);
    EXPECT_TRUE(m_host.handle(key(SDL_KEYDOWN, SDLK_F11)));
    EXPECT_TRUE(m_host.isFullscreen());
    // This flag is made of two bits, one of them the plain full-screen bit. The test here passes
    // if either is set, while the negated one further down needs both clear.
    EXPECT_TRUE(SDL_GetWindowFlags(m_host.window()) & SDL_WINDOW_FULLSCREEN_DESKTOP);
    SDL_Event held = key(SDL_KEYDOWN, SDLK_F11);
    held.key.repeat = 1;
    EXPECT_TRUE(m_host.handle(held));
    EXPECT_TRUE(m_host.isFullscreen()) << "a held key toggles once";
    run(0.1);
    // Closed in full screen, the window comes back at its windowed size.
    reopen();
    EXPECT_FALSE(m_host.isFullscreen());
    EXPECT_EQ(windowSize(), std::make_pair(900, 700));
    EXPECT_TRUE(m_host.handle(key(SDL_KEYDOWN, SDLK_F11)));
    EXPECT_TRUE(m_host.handle(key(SDL_KEYDOWN, SDLK_F11)));
    EXPECT_FALSE(m_host.isFullscreen());
    EXPECT_FALSE(SDL_GetWindowFlags(m_host.window()) & SDL_WINDOW_FULLSCREEN_DESKTOP);
    EXPECT_EQ(windowSize(), std::make_pair(900, 700));
}

TEST_F(WindowProgram, TheWindowsSizeAndPlaceAreKeptBetweenRuns)
{
    SDL_SetWindowSize(m_host.window(), 800, 600);
    SDL_SetWindowPosition(m_host.window(), 40, 30);
    // Empty output means the kept file was read without complaint.
    EXPECT_EQ(reopen(), "");
    EXPECT_EQ(windowSize(), std::make_pair(800, 600));
    int x = 0, y = 0;
    SDL_GetWindowPosition(m_host.window(), &x, &y);
    EXPECT_EQ(std::make_pair(x, y), std::make_pair(40, 30));
    // A size asked for on the command line wins over the kept one.
    reopen(true);
    EXPECT_EQ(windowSize(), std::make_pair(kWidth, kHeight));
    // A place off every display (a screen since unplugged) opens centred instead.
    m_host.close();
    // Written only once the window is closed, because a close would overwrite it. reopen() closes
    // a second time, and that must leave the file alone for 640x480 to come back.
    std::ofstream(m_stateFile) << "position 90000 90000\nsize 640 480\n";
    reopen();
    EXPECT_EQ(windowSize(), std::make_pair(640, 480));
    SDL_GetWindowPosition(m_host.window(), &x, &y);
    // The centre depends on the display's size, so only leaving the bad place is checked.
    EXPECT_LT(x, 90000);
}

TEST_F(WindowProgram, ADamagedWindowFileIsNamedAndReplaced)
{
    m_host.close();
    std::ofstream(m_stateFile) << "position 10 ten\nsize 800 600\n";
    const std::string said = reopen();
    EXPECT_NE(said.find("ignoring the window file \"" + m_stateFile + "\""), std::string::npos) << said;
    EXPECT_NE(said.find("line 1"), std::string::npos) << said;
    // The size line was well formed, yet one bad line discards the whole file: the window gets its
    // default size, not 800x600.
    EXPECT_EQ(windowSize(), std::make_pair(kWidth, kHeight));
    m_host.close();
    game::WindowState kept;
    std::string why;
    EXPECT_EQ(game::WindowState::read(m_stateFile, kept, why), game::WindowState::Read::Ok) << why;
    EXPECT_EQ(std::make_pair(kept.width, kept.height), std::make_pair(kWidth, kHeight));
}

TEST(WindowState, ReadsOnlyWhatItWrote)
{
    // A negative x is a legal place, as on a screen to the left of the main one.
    const game::WindowState s{-20, 35, 1280, 800};
    game::WindowState back;
    std::string why;
    ASSERT_TRUE(game::WindowState::parse(s.serialize(), back, why)) << why;
    EXPECT_EQ(std::vector<int>({back.x, back.y, back.width, back.height}), std::vector<int>({-20, 35, 1280, 800}));

    struct Case {
        const char* text;
        const char* why;
    };
    // Each text is paired with a piece of the reason expected for it. Among them are letters O in
    // place of zeros in "6OO", and a number too large for a 32-bit int, which must be refused as a
    // bad line and not wrapped.
    const Case damaged[] = {
        {"", "no position"},
        {"position 1 2\n", "no size"},
        {"size 800 600\n", "no position"},
        {"position 1 2\nsize 800\n", "line 2"},
        {"position 1 2\nsize 800 600 7\n", "line 2"},
        {"position 1 2\nsize 800 6OO\n", "line 2"},
        {"position 1 2\nsize 0 600\n", "size out of range"},
        {"position 1 2\nsize 800 99999\n", "size out of range"},
        {"position 1 99999999999\nsize 800 600\n", "line 1"},
        {"position 1 2\nposition 3 4\nsize 800 600\n", "unexpected \"position\""},
        {"position 1 2\nsize 800 600\nzoom 1 1\n", "unexpected \"zoom\""},
        {"\x89PNG\r\n\x1a\n", "line 1"},
    };
    for (const Case& c : damaged) {
        // Cleared so that the reason from the previous case cannot satisfy this one.
        why.clear();
        EXPECT_FALSE(game::WindowState::parse(c.text, back, why)) << c.text;
        EXPECT_NE(why.find(c.why), std::string::npos) << c.text << " -> " << why;
    }

    const auto dir = std::filesystem::temp_directory_path() / ("marel-window-state-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string path = (dir / "window.txt").string();
    EXPECT_EQ(game::WindowState::read(path, back, why), game::WindowState::Read::Missing);
    std::ofstream(path) << std::string(100000, '#');
    EXPECT_EQ(game::WindowState::read(path, back, why), game::WindowState::Read::Damaged);
    // The text is no valid line either, so this reason shows that the size is checked before the
    // content.
    EXPECT_NE(why.find("too big"), std::string::npos) << why;
    ASSERT_TRUE(s.write(path, why)) << why;
    EXPECT_EQ(game::WindowState::read(path, back, why), game::WindowState::Read::Ok) << why;
    EXPECT_EQ(back.width, 1280);
    // Counts the folder's entries: window.txt must be the only one after the write.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), {}), 1) << "no temporary file is left";
    std::filesystem::remove_all(dir);
}

// Ctrl+C or a logout's SIGTERM ends the window program as closing the window
// does: the settings flushed, the window's place written, status 0.
TEST(WindowProgramSignals, ATermSignalClosesTheWindowCleanly)
{
    const auto dir = std::filesystem::temp_directory_path() / ("marel-window-term-" + std::to_string(::getpid()));
    // A leftover settings.dat would end the wait below before the child had launched.
    std::filesystem::remove_all(dir);
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    // The child leaves through _exit if exec fails, so it never returns into the test run or runs
    // the parent's exit handlers.
    if (pid == 0) {
        ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
        ::execl(MAREL_BINARY, MAREL_BINARY, "--data-dir", dir.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    // The game has launched once its first settings are on disk.
    int status = 0;
    bool ended = false;
    // Waits up to 1200 x 50 ms, or 60 s, for the file.
    for (int i = 0; i < 1200 && !std::filesystem::exists(dir / "settings.dat"); ++i) {
        // With WNOHANG this returns 0 while the child lives. Once it returns pid the child is
        // reaped, and the flag keeps the test from signalling a process id that is no longer its
        // own.
        if (::waitpid(pid, &status, WNOHANG) == pid) {
            ended = true;
            break;
        }
        ::usleep(50000);
    }
    if (ended) GTEST_SKIP() << "the window program did not come up here (status " << status << ")";
    ASSERT_EQ(::kill(pid, SIGTERM), 0);
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    // A process killed by SIGTERM's default action fails WIFEXITED, so this holds only if the
    // program ended by itself.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    game::WindowState kept;
    std::string why;
    EXPECT_EQ(game::WindowState::read((dir / game::WindowState::kFileName).string(), kept, why),
              game::WindowState::Read::Ok)
        << why;
    std::filesystem::remove_all(dir);
}

TEST(WindowProgramWithoutDisplay, SaysSoAndEnds)
{
    const std::string dir = std::filesystem::temp_directory_path() / ("marel-nodisplay-" + std::to_string(::getpid()));
    // SDL_VIDEODRIVER is removed too, since the window tests set it in this process. timeout stops
    // a program that keeps running after 30 s and then reports 124; stderr is merged so the pipe
    // carries the message.
    const std::string cmd = "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER timeout 30 '" +
                            std::string(MAREL_BINARY) + "' --data-dir '" + dir + "' 2>&1";
    std::FILE* p = ::popen(cmd.c_str(), "r");
    ASSERT_NE(p, nullptr);
    std::string out;
    char buf[256];
    // Reads to the end of output before pclose, so the child cannot block on a full pipe.
    while (std::fgets(buf, sizeof buf, p))
        out += buf;
    const int rc = ::pclose(p);
    ASSERT_TRUE(WIFEXITED(rc));
    EXPECT_NE(WEXITSTATUS(rc), 0) << out;
    EXPECT_NE(WEXITSTATUS(rc), 124) << "it ran on without a window";
    // A binary that could not be started would also give a non-zero status; the message tells the
    // two apart.
    EXPECT_NE(out.find("no display"), std::string::npos) << out;
    EXPECT_FALSE(std::filesystem::exists(dir)) << "a data folder was made for a window never shown";
    std::filesystem::remove_all(dir);
}

} // namespace
