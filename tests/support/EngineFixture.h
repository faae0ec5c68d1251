#pragma once
#include "engine/core/Engine.h"
#include "engine/director/Director.h"
#include "engine/director/GLView.h"
#include "engine/scene/Sprite.h"
#include "tests/support/GameHarness.h"

#include <cmath>
#include <gtest/gtest.h>
#include <memory>

namespace testsupport {

/// A bare engine context (no game) with a 1024 × 768 view, a running empty
/// scene and a temporary asset + data directory for fixture pictures.
class EngineFixture : public ::testing::Test {
protected:
    static constexpr double kTick = 1.0 / 60;

    void SetUp() override { makeEngine({1024, 768}); }
    void TearDown() override
    {
        engine.reset();
        dir.reset();
    }

    void makeEngine(eng::Size window)
    {
        engine.reset();
        dir = std::make_unique<TempDir>();
        eng::EngineConfig cfg;
        cfg.assetDirs = {dir->path()};
        cfg.writablePath = dir->path();
        cfg.seed = 1;
        cfg.viewFactory = [window](const std::string& title) {
            auto* v = new eng::GLView(title, window);
            v->autorelease();
            return v;
        };
        engine = std::make_unique<eng::Engine>(std::move(cfg));
        engine->trace().setClock([this] { return clock; });
        auto* view = eng::GLView::create("test");
        view->setDesignResolutionSize(1024, 768, eng::ResolutionPolicy::FIXED_HEIGHT);
        engine->director().setOpenGLView(view);
        scene = eng::Scene::create();
        engine->director().runWithScene(scene);
        frame(); // the scene starts running
    }

    /// One 1/60 s frame.
    void frame()
    {
        clock += kTick;
        engine->director().mainLoop(float(kTick));
    }
    /// Frames until `seconds` more have passed.
    void advance(double seconds)
    {
        const int n = int(std::lround(seconds / kTick));
        for (int i = 0; i < n; ++i)
            frame();
    }
    /// Writes a fixture picture into the asset directory and returns its name.
    std::string picture(const std::string& name, int w, int h)
    {
        writeFixturePng(dir->path() + name, w, h);
        return name;
    }
    void touch(eng::EventDispatcher::TouchPhase phase, eng::Vec2 design)
    {
        auto* view = engine->director().getOpenGLView();
        engine->director().handleTouch(phase, 0, view->designToView(design));
    }
    void tap(eng::Vec2 p)
    {
        touch(eng::EventDispatcher::TouchPhase::Began, p);
        touch(eng::EventDispatcher::TouchPhase::Ended, p);
    }

    std::unique_ptr<TempDir> dir;
    std::unique_ptr<eng::Engine> engine;
    eng::Scene* scene = nullptr;
    double clock = 0;
};

} // namespace testsupport
