#pragma once
#include "engine/base/Application.h"

#include <functional>

namespace eng {
class Scene;
}

/// The application object the engine calls at launch and when the app goes
/// to the background or comes back.
class AppDelegate : public eng::Application {
public:
    using SceneFactory = std::function<eng::Scene*()>;

    /// `firstScene` makes the scene that launch runs first (the splash screen
    /// in the shipped game; any screen for tests and demos).
    explicit AppDelegate(SceneFactory firstScene);

    void initGLContextAttrs() override;
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;

private:
    SceneFactory m_firstScene;
};
