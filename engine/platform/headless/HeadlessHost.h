#pragma once
#include "engine/base/Types.h"
#include "engine/core/Engine.h"
#include "engine/platform/headless/Script.h"

#include <memory>
#include <string>
#include <vector>

namespace eng {

class Application;

/// Runs the game with no window on a virtual clock of fixed ticks: scripted or
/// programmatic input, an event trace, offscreen screenshots when the
/// renderer can make pixels. Nothing here reads a wall clock.
class HeadlessHost {
public:
    struct Options {
        Size window{1024, 768};
        double tick = 1.0 / 60;
        EngineConfig engine; ///< viewFactory is filled in by the host
        /// Render only the frames a queued screenshot is taken from; every
        /// other frame runs the same logic through a renderer that draws
        /// nothing. Pictures are the same, a long run with a few shots is
        /// far cheaper.
        bool drawOnlyShotFrames = false;
    };

    explicit HeadlessHost(Options options);
    ~HeadlessHost();

    Engine& engine() { return *m_engine; }
    double now() const { return m_now; }
    double tick() const { return m_tick; }

    /// Context attributes, then launch. Returns what launch returned.
    bool launch(Application& app);
    /// Runs frames until `seconds` more of virtual time have passed,
    /// delivering queued script events and taking due screenshots on the way.
    void advance(double seconds);
    /// One frame.
    void step();

    // Input in design coordinates (converted to window pixels and back, the
    // way a real touch travels).
    void down(Vec2 p);
    void move(Vec2 p);
    void up(Vec2 p);
    void tap(Vec2 p)
    {
        down(p);
        up(p);
    }
    void key(int code);
    /// The window takes another size in pixels (a desktop window dragged, a
    /// phone turned): the view's frame follows at once and the running scene
    /// lays itself out again before the next frame.
    void resize(Size window);
    void background();
    void foreground();

    /// Queues script events (times are absolute virtual seconds).
    void queue(const std::vector<ScriptEvent>& events);
    /// Queues a screenshot of the frame at virtual time `t`.
    void queueScreenshot(double t, std::string path);
    /// Screenshots that could not be written, with the reason.
    const std::vector<std::string>& errors() const { return m_errors; }
    /// Paths written so far.
    const std::vector<std::string>& screenshotsWritten() const { return m_written; }

    /// Writes the last frame to `path`; false with a reason in errors().
    bool screenshot(const std::string& path);

private:
    std::unique_ptr<Engine> m_engine;
    Application* m_app = nullptr;
    double m_now = 0;
    double m_tick;
    Size m_window;
    std::vector<ScriptEvent> m_script;
    size_t m_next = 0;
    struct Shot {
        double t;
        std::string path;
    };
    std::vector<Shot> m_shots;
    bool m_drawOnlyShotFrames = false;
    std::vector<std::string> m_errors, m_written;

    void deliverDue();
    void takeDueShots();
    bool shotDue() const;
    Vec2 toWindow(Vec2 design) const;
    /// A script's point (design units of the screen's fixed design) where the
    /// running scene draws it; unchanged when no scene lays out a design.
    Vec2 scriptPoint(Vec2 design) const;
};

} // namespace eng
