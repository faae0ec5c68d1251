#pragma once
#include "engine/base/Ref.h"
#include "engine/base/Types.h"
#include "engine/director/EventDispatcher.h"
#include "engine/director/GLView.h"
#include "engine/render/null/NullRenderer.h"
#include "engine/scene/Sprite.h"

#include <functional>
#include <string>

namespace eng {

class ActionManager;
class AudioEngine;
class AutoreleasePool;
class GLView;
class Renderer;
class Scene;
class Scheduler;
class TextureCache;
class Trace;

/// The services of one run that the director drives each frame; they belong
/// to the engine context and outlive the director.
struct DirectorServices {
    Trace& trace;
    AutoreleasePool& pool;
    ActionManager& actions;
    Scheduler& scheduler;
    EventDispatcher& events;
    TextureCache& textures;
    Renderer& renderer;
    AudioEngine& audio;
};

/// Runs one scene at a time and the frame loop around it.
class Director {
public:
    explicit Director(const DirectorServices& services);
    ~Director();
    Director(const Director&) = delete;
    Director& operator=(const Director&) = delete;

    GLView* getOpenGLView() const { return m_view.get(); }
    void setOpenGLView(GLView* view);
    /// Design-space size of what the window shows (1024 × 768 before a view).
    Size getVisibleSize() const;
    Vec2 getVisibleOrigin() const;
    Size getWinSize() const { return getVisibleSize(); }

    void setDisplayStats(bool on) { m_displayStats = on; }
    bool isDisplayStats() const { return m_displayStats; }
    /// Seconds between frames (the host paces its loop by it).
    void setAnimationInterval(double seconds) { m_interval = seconds; }
    double getAnimationInterval() const { return m_interval; }

    /// The first scene; it starts at the next frame.
    void runWithScene(Scene* scene);
    /// Replaces the running scene at the next frame. With `fadeSeconds` > 0 the
    /// screen fades through black; input reaches nobody until it is over, and a
    /// second request while one is pending or fading is ignored. The old scene
    /// is released with all its nodes, actions, schedules and listeners when
    /// the switch completes.
    void replaceScene(Scene* scene, float fadeSeconds = 0);
    /// The scene that the game is in (the incoming one while a fade runs).
    Scene* getRunningScene() const { return m_running.get(); }
    bool isTransitioning() const { return m_outgoing || m_pending; }

    /// Frame loop off (background) and on again; while off nothing updates or draws.
    void stopAnimation() { m_animating = false; }
    void startAnimation() { m_animating = true; }
    bool isAnimating() const { return m_animating; }
    /// Asks the host to close the application.
    void end() { m_ending = true; }
    bool isEnding() const { return m_ending; }

    /// One frame: scene switch, timers, actions, fade, drawing, pool drain.
    void mainLoop(float dt);
    /// Window pixel to design point.
    Vec2 convertToGL(Vec2 viewPoint) const;

    /// Input from the host, in window pixels.
    void handleTouch(EventDispatcher::TouchPhase phase, int id, Vec2 viewPoint);
    void handleKey(int keyCode, bool pressed);

    uint64_t frameCount() const { return m_frames; }
    /// While set, frames still walk the scene graph but through a renderer
    /// that draws nothing, and nothing is presented. A headless run that only
    /// needs pixels at a few instants uses it for every other frame.
    void setDrawSkipped(bool skipped) { m_drawSkipped = skipped; }
    /// For a run that skips most frames: pictures are then not decoded ahead
    /// of their first draw, since the frames that would upload them between
    /// draws are skipped and their decoded pixels would wait in memory for
    /// a frame that may never be drawn. Set before the view.
    void setDrawsFewFrames(bool few) { m_drawsFewFrames = few; }
    /// Releases every scene (engine shutdown).
    void shutdown();

private:
    DirectorServices m_services;
    RefPtr<GLView> m_view;
    RefPtr<Scene> m_running;
    RefPtr<Scene> m_pending;
    float m_pendingFade = 0;
    RefPtr<Scene> m_outgoing; // shown during the first half of a fade
    float m_fade = 0;
    double m_fadeElapsed = 0;
    bool m_fadeFirst = false;
    bool m_fadeSwapped = false; ///< the incoming scene is the one drawn
    bool m_displayStats = false;
    bool m_animating = true;
    bool m_ending = false;
    double m_interval = 1.0 / 60;
    uint64_t m_frames = 0;
    Touch m_touch;
    bool m_drawSkipped = false;
    bool m_drawsFewFrames = false;
    NullRenderer m_skipRenderer;
    Size m_laidOutFor; ///< the visible size the scenes were last told of

    void applyPendingScene();
    /// Tells the scenes when the visible size has changed since the last frame.
    void noticeResize();
    void finishTransition();
    /// Share of the fade gone by, 0 to 1.
    float fadeProgress() const;
    /// The middle of a fade: the outgoing scene is never drawn again, so the
    /// GL copies of the pictures only it shows are given back before the
    /// incoming scene's held-back pictures go up.
    void swapFadedScenes();
    void draw();
};

} // namespace eng
