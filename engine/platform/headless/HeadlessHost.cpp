/*
 * Drives the engine frame by frame on a clock that moves by a fixed tick, feeding it scripted
 * input and saving pictures. A step delivers due events, moves the clock, runs the director's main
 * loop and then takes due screenshots, so input reaches the game before the frame it affects and a
 * picture shows the frame just run. Input points go from design space to window pixels and enter
 * through the director's touch handling. The script list is sorted by time from m_next on; entries
 * before m_next have been delivered.
 */
#include "engine/platform/headless/HeadlessHost.h"

#include "engine/base/Application.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/director/EventDispatcher.h"
#include "engine/director/GLView.h"
#include "engine/render/Renderer.h"

#include <algorithm>

namespace eng {

namespace {
// Slack for rounding: adding 1/60 many times drifts slightly off the exact sum, and a bare
// comparison could then push an event, frame or shot one tick late.
constexpr double kTimeEpsilon = 1e-9;
}

HeadlessHost::HeadlessHost(Options options)
    : m_tick(options.tick), m_window(options.window), m_drawOnlyShotFrames(options.drawOnlyShotFrames)
{
    Size window = m_window;
    // Set before the options are moved into the engine. The size is captured by value, as the
    // factory outlives this constructor's locals.
    options.engine.viewFactory = [window](const std::string& title) {
        auto* v = new GLView(title, window);
        v->autorelease();
        return v;
    };
    m_engine = std::make_unique<Engine>(std::move(options.engine));
    // The trace reads m_now through `this`, so its times are virtual seconds and the engine must
    // not outlive the host.
    m_engine->trace().setClock([this] { return m_now; });
    m_engine->director().setDrawsFewFrames(m_drawOnlyShotFrames);
}

HeadlessHost::~HeadlessHost()
{
    // m_engine is declared first and would otherwise be destroyed last, after the script and shot
    // lists; resetting it here tears the engine down while the whole host still exists.
    m_engine.reset();
}

bool HeadlessHost::launch(Application& app)
{
    // A borrowed pointer, used later by background() and foreground(), so the application must
    // stay alive for those calls.
    m_app = &app;
    app.initGLContextAttrs();
    bool ok = app.applicationDidFinishLaunching();
    // Launch hands objects to the pool; the first frame drains it.
    return ok;
}

void HeadlessHost::step()
{
    deliverDue();
    m_now += m_tick;
    // Asked after the clock has moved, so it uses the same time as takeDueShots() below and the
    // frame that gets saved is one that was drawn.
    if (m_drawOnlyShotFrames) m_engine->director().setDrawSkipped(!shotDue());
    m_engine->director().mainLoop(float(m_tick));
    takeDueShots();
}

void HeadlessHost::advance(double seconds)
{
    const double end = m_now + seconds;
    // Runs whole ticks only: 0.04 s at 1/60 gives two frames, since a third would end at 0.05.
    while (m_now + m_tick <= end + kTimeEpsilon)
        step();
    // Events due at the time just reached take effect before returning instead of waiting for the
    // next step.
    deliverDue();
}

void HeadlessHost::deliverDue()
{
    while (m_next < m_script.size() && m_script[m_next].time <= m_now + kTimeEpsilon) {
        // m_next moves on before the event is handled, so it is not delivered again if its handler
        // queues more events or runs a step.
        const ScriptEvent& ev = m_script[m_next++];
        switch (ev.kind) {
        case ScriptEvent::Kind::Tap:
            tap(scriptPoint(ev.point));
            break;
        case ScriptEvent::Kind::Down:
            down(scriptPoint(ev.point));
            break;
        case ScriptEvent::Kind::Move:
            move(scriptPoint(ev.point));
            break;
        case ScriptEvent::Kind::Up:
            up(scriptPoint(ev.point));
            break;
        case ScriptEvent::Kind::Key:
            key(ev.key);
            break;
        case ScriptEvent::Kind::Background:
            background();
            break;
        case ScriptEvent::Kind::Foreground:
            foreground();
            break;
        }
    }
}

bool HeadlessHost::shotDue() const
{
    for (const auto& shot : m_shots)
        if (shot.t <= m_now + kTimeEpsilon) return true;
    return false;
}

void HeadlessHost::takeDueShots()
{
    for (auto it = m_shots.begin(); it != m_shots.end();) {
        if (it->t <= m_now + kTimeEpsilon) {
            screenshot(it->path);
            // Erased whether or not it was written: a failed shot is not retried, and its reason
            // is in errors(). Several shots due together save the same frame.
            it = m_shots.erase(it);
        } else {
            ++it;
        }
    }
}

bool HeadlessHost::screenshot(const std::string& path)
{
    Renderer& renderer = m_engine->renderer();
    int w = 0, h = 0;
    std::vector<uint8_t> row;
    // Reads a single row as a probe, to tell a renderer without pixels from a file that cannot be
    // written.
    if (!renderer.readPixelRows(0, 1, w, h, row)) {
        m_errors.push_back("screenshot " + path + ": this renderer has no pixels (no GL context)");
        return false;
    }
    if (!writeFramePng(renderer, path)) {
        m_errors.push_back("screenshot " + path + ": cannot write the file");
        return false;
    }
    m_written.push_back(path);
    return true;
}

Vec2 HeadlessHost::scriptPoint(Vec2 design) const
{
    Scene* running = m_engine->director().getRunningScene();
    Vec2 out;
    if (running && running->mapDesignPoint(design, out)) return out;
    return design;
}

void HeadlessHost::resize(Size window)
{
    m_window = window;
    if (GLView* view = m_engine->director().getOpenGLView()) view->setFrameSize(window);
}

Vec2 HeadlessHost::toWindow(Vec2 design) const
{
    GLView* view = m_engine->director().getOpenGLView();
    if (view) return view->designToView(design);
    // Without a view the scale is taken as 1 and only y is flipped: in a 768-high window, y = 100
    // becomes 668.
    return {design.x, m_window.height - design.y};
}

void HeadlessHost::down(Vec2 p)
{
    m_engine->director().handleTouch(EventDispatcher::TouchPhase::Began, 0, toWindow(p));
}
void HeadlessHost::move(Vec2 p)
{
    m_engine->director().handleTouch(EventDispatcher::TouchPhase::Moved, 0, toWindow(p));
}
void HeadlessHost::up(Vec2 p)
{
    m_engine->director().handleTouch(EventDispatcher::TouchPhase::Ended, 0, toWindow(p));
}

void HeadlessHost::key(int code)
{
    // Press and release come in one call, with no frame between them.
    m_engine->director().handleKey(code, true);
    m_engine->director().handleKey(code, false);
}

void HeadlessHost::background()
{
    if (m_app) m_app->applicationDidEnterBackground();
}

void HeadlessHost::foreground()
{
    if (m_app) m_app->applicationWillEnterForeground();
}

void HeadlessHost::queue(const std::vector<ScriptEvent>& events)
{
    m_script.insert(m_script.end(), events.begin(), events.end());
    // Sorts only what is undelivered, so m_next stays valid. The sort is stable: a down and an up
    // queued in that order for the same time keep it. An event whose time has passed goes out at
    // the next delivery.
    std::stable_sort(m_script.begin() + long(m_next), m_script.end(),
                     [](const ScriptEvent& a, const ScriptEvent& b) { return a.time < b.time; });
}

void HeadlessHost::queueScreenshot(double t, std::string path)
{
    m_shots.push_back({t, std::move(path)});
}

} // namespace eng
