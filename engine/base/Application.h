#pragma once

namespace eng {

/// What a host calls over the application's life: context attributes before
/// the view exists, launch once, then background/foreground any number of times.
class Application {
public:
    virtual ~Application() = default;
    virtual void initGLContextAttrs() {}
    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() = 0;
    virtual void applicationWillEnterForeground() = 0;
};

} // namespace eng
