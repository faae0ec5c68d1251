// Draw-call batching benchmark: a scene of 100 sprites from 20 pictures with
// running actions, rendered offscreen through the GLES2 renderer, batched
// and with one draw call per quad, side by side.
#include "engine/actions/Action.h"
#include "engine/director/Director.h"
#include "engine/core/Engine.h"
#include "engine/director/GLView.h"
#include "engine/director/Scheduler.h"
#include "engine/platform/sdl/OffscreenGles2Renderer.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Sprite.h"

#include <GLES2/gl2.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

using namespace eng;

namespace {

constexpr int kSprites = 100;
constexpr int kPictures = 20;
constexpr int kPicturePixels = 64;
constexpr int kWarmupFrames = 30;
constexpr int kFrames = 600;
constexpr float kTick = 1.0f / 60;
constexpr Size kWindow{1024, 768};

using Clock = std::chrono::steady_clock;

double ms(Clock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

struct Result {
    double drawCalls = 0, quads = 0;
    double updateMs = 0, submitMs = 0, finishMs = 0;
};

Scene* buildScene()
{
    Scene* scene = Scene::create();
    // Sprites of one picture are added one after another, as a scene's
    // layers usually are, so batches can form.
    for (int i = 0; i < kSprites; ++i) {
        int pic = i / (kSprites / kPictures);
        Sprite* s = Sprite::create("pic" + std::to_string(pic) + ".png");
        s->setPosition(float(40 + (i * 97) % 940), float(40 + (i * 57) % 690));
        s->runAction(RepeatForever::create(RotateBy::create(2.0f + float(i % 5), 360)));
        s->runAction(
            RepeatForever::create(Sequence::create(MoveBy::create(1.0f, {30, 10}), MoveBy::create(1.0f, {-30, -10}))));
        s->runAction(RepeatForever::create(Sequence::create(FadeTo::create(0.7f, 120), FadeTo::create(0.7f, 255))));
        scene->addChild(s);
    }
    return scene;
}

Result run(Engine& engine, Gles2Renderer& renderer, bool batching)
{
    renderer.setBatching(batching);
    Scene* scene = engine.director().getRunningScene();
    Result r;
    Size visible = engine.director().getVisibleSize();
    for (int f = 0; f < kWarmupFrames + kFrames; ++f) {
        auto t0 = Clock::now();
        engine.scheduler().update(kTick); // timers and actions
        auto t1 = Clock::now();
        renderer.beginFrame(kWindow, visible);
        scene->visit(renderer, AffineTransform::identity());
        renderer.endFrame();
        auto t2 = Clock::now();
        glFinish(); // the rasteriser's own work, for the full picture
        auto t3 = Clock::now();
        engine.pool().drain();
        if (f < kWarmupFrames) continue;
        r.updateMs += ms(t1 - t0);
        r.submitMs += ms(t2 - t1);
        r.finishMs += ms(t3 - t2);
        r.drawCalls += renderer.drawCallsLastFrame();
        r.quads += renderer.quadsLastFrame();
    }
    for (double* v : {&r.drawCalls, &r.quads, &r.updateMs, &r.submitMs, &r.finishMs})
        *v /= kFrames;
    return r;
}

} // namespace

int main()
{
    std::filesystem::path dir = std::filesystem::temp_directory_path() / "marel-bench";
    std::filesystem::create_directories(dir);
    for (int p = 0; p < kPictures; ++p) {
        std::vector<uint8_t> px(size_t(kPicturePixels) * kPicturePixels * 4);
        for (size_t i = 0; i < px.size(); i += 4) {
            px[i] = uint8_t(40 + p * 10);
            px[i + 1] = uint8_t(255 - p * 10);
            px[i + 2] = uint8_t((p * 53) % 256);
            px[i + 3] = uint8_t(i % 7 == 0 ? 128 : 255);
        }
        writePng((dir / ("pic" + std::to_string(p) + ".png")).string(), kPicturePixels, kPicturePixels, px);
    }

    std::string why;
    auto renderer = OffscreenGles2Renderer::create(kWindow, &why);
    if (!renderer) {
        std::fprintf(stderr, "bench: no offscreen GLES2 context: %s\n", why.c_str());
        return 1;
    }
    Gles2Renderer* gl = renderer.get();
    const char* glName = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    std::string glRenderer = glName ? glName : "?";
    EngineConfig cfg;
    cfg.renderer = std::move(renderer);
    cfg.assetDirs = {dir.string() + "/"};
    cfg.writablePath = dir.string() + "/";
    cfg.seed = 1;
    cfg.viewFactory = [](const std::string& title) {
        auto* v = new GLView(title, kWindow);
        v->autorelease();
        return v;
    };
    {
        Engine engine(std::move(cfg));
        GLView* view = GLView::create("bench");
        view->setDesignResolutionSize(1024, 768, ResolutionPolicy::FIXED_HEIGHT);
        engine.director().setOpenGLView(view);
        engine.director().runWithScene(buildScene());
        engine.director().mainLoop(kTick); // the scene starts

        Result batched = run(engine, *gl, true);
        Result single = run(engine, *gl, false);

        std::printf("scene: %d sprites from %d pictures, 3 running actions each, %dx%d offscreen on %s\n", kSprites,
                    kPictures, int(kWindow.width), int(kWindow.height), glRenderer.c_str());
        std::printf("%d frames averaged after %d warm-up frames\n\n", kFrames, kWarmupFrames);
        std::printf("%-34s %12s %18s %8s\n", "", "batched", "one call per quad", "ratio");
        std::printf("%-34s %12.1f %18.1f %7.1fx\n", "draw calls per frame", batched.drawCalls, single.drawCalls,
                    single.drawCalls / batched.drawCalls);
        std::printf("%-34s %12.1f %18.1f\n", "quads per frame", batched.quads, single.quads);
        std::printf("%-34s %12.4f %18.4f\n", "update (timers + actions), ms", batched.updateMs, single.updateMs);
        std::printf("%-34s %12.4f %18.4f %7.2fx\n", "draw submission (CPU), ms", batched.submitMs, single.submitMs,
                    single.submitMs / batched.submitMs);
        std::printf("%-34s %12.4f %18.4f %7.2fx\n", "submission + glFinish, ms", batched.submitMs + batched.finishMs,
                    single.submitMs + single.finishMs,
                    (single.submitMs + single.finishMs) / (batched.submitMs + batched.finishMs));
    }
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    return 0;
}
