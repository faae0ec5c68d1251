// Draw-call batching benchmark: a scene of 100 sprites from 20 pictures with
// running actions, rendered offscreen through the GLES2 renderer, batched
// and with one draw call per quad, side by side. One iteration is one frame:
// timers and actions, draw submission and glFinish.
#include "engine/actions/Action.h"
#include "engine/core/Engine.h"
#include "engine/director/Director.h"
#include "engine/director/GLView.h"
#include "engine/director/Scheduler.h"
#include "engine/platform/egl/OffscreenGles2Renderer.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Sprite.h"

#include <GLES2/gl2.h>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

using namespace eng;

namespace {

// The program times whole frames of one animated scene under two draw submission modes. main
// writes the picture files, opens the GL context, starts an engine with the scene and publishes
// engine and renderer through two globals, since a benchmark function receives only its state.
// BM_Frame then picks the mode, warms up and calls frame() in the timed loop. Both modes share one
// live scene, so a run picks up the animation where the last one stopped.
constexpr int kSprites = 100;
// Must divide kSprites evenly: with 30, 100 / 30 gives groups of 3 and sprite 99 would ask for
// pic33, which main never writes.
constexpr int kPictures = 20;
constexpr int kPicturePixels = 64;
constexpr int kWarmupFrames = 30;
constexpr float kTick = 1.0f / 60;
constexpr Size kWindow{1024, 768};

Scene* buildScene()
{
    Scene* scene = Scene::create();
    // Sprites of one picture are added one after another, as a scene's
    // layers usually are, so batches can form.
    for (int i = 0; i < kSprites; ++i) {
        // Groups of five: sprites 0 to 4 use pic0, 5 to 9 pic1, and 95 to 99 pic19.
        int pic = i / (kSprites / kPictures);
        Sprite* s = Sprite::create("pic" + std::to_string(pic) + ".png");
        // The remainders scatter positions repeatably within x 40 to 979 and y 40 to 729; sprite
        // 10 lands at (70, 610).
        s->setPosition(float(40 + (i * 97) % 940), float(40 + (i * 57) % 690));
        s->runAction(RepeatForever::create(RotateBy::create(2.0f + float(i % 5), 360)));
        // The two moves cancel out, so sprites don't drift however many frames run.
        s->runAction(
            RepeatForever::create(Sequence::create(MoveBy::create(1.0f, {30, 10}), MoveBy::create(1.0f, {-30, -10}))));
        s->runAction(RepeatForever::create(Sequence::create(FadeTo::create(0.7f, 120), FadeTo::create(0.7f, 255))));
        scene->addChild(s);
    }
    return scene;
}

// Borrowed pointers, set by main only while its Engine exists; BM_Frame uses them without a null
// check.
Engine* g_engine = nullptr;
Gles2Renderer* g_renderer = nullptr;

void frame(Engine& engine, Gles2Renderer& renderer)
{
    engine.scheduler().update(kTick); // timers and actions
    renderer.beginFrame(kWindow, engine.director().getVisibleSize());
    engine.director().getRunningScene()->visit(renderer, AffineTransform::identity());
    renderer.endFrame();
    // Blocks until GL has completed the frame, so the iteration doesn't end with drawing still
    // queued.
    glFinish(); // the rasteriser's own work, for the full picture
    engine.pool().drain();
}

/// Argument 1: batched; 0: one draw call per quad.
void BM_Frame(benchmark::State& state)
{
    g_renderer->setBatching(state.range(0) != 0);
    // Runs before the timed loop, so these 30 frames, half a second of scene time, stay out of the
    // result.
    for (int f = 0; f < kWarmupFrames; ++f)
        frame(*g_engine, *g_renderer);
    double drawCalls = 0, quads = 0;
    for (auto _ : state) {
        frame(*g_engine, *g_renderer);
        drawCalls += g_renderer->drawCallsLastFrame();
        quads += g_renderer->quadsLastFrame();
    }
    // kAvgIterations divides the sum by the iteration count: 300 calls over 100 frames report 3.
    state.counters["draw_calls"] = benchmark::Counter(drawCalls, benchmark::Counter::kAvgIterations);
    state.counters["quads"] = benchmark::Counter(quads, benchmark::Counter::kAvgIterations);
    state.SetLabel(state.range(0) ? "batched" : "one call per quad");
}
BENCHMARK(BM_Frame)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    std::filesystem::path dir = std::filesystem::temp_directory_path() / "marel-bench";
    std::filesystem::create_directories(dir);
    for (int p = 0; p < kPictures; ++p) {
        std::vector<uint8_t> px(size_t(kPicturePixels) * kPicturePixels * 4);
        for (size_t i = 0; i < px.size(); i += 4) {
            px[i] = uint8_t(40 + p * 10);
            px[i + 1] = uint8_t(255 - p * 10);
            px[i + 2] = uint8_t((p * 53) % 256);
            // i steps by 4, so the test hits multiples of 28: every seventh pixel is half
            // transparent.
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
    // Taken before the move into cfg below empties the unique pointer.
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
        // frame() bypasses mainLoop and dereferences the running scene, so the scene has to be
        // running first.
        engine.director().mainLoop(kTick); // the scene starts

        g_engine = &engine;
        g_renderer = gl;
        benchmark::AddCustomContext("scene", std::to_string(kSprites) + " sprites from " + std::to_string(kPictures) +
                                                 " pictures, 3 running actions each");
        benchmark::AddCustomContext("renderer", glRenderer + ", " + std::to_string(int(kWindow.width)) + "x" +
                                                    std::to_string(int(kWindow.height)) + " offscreen");
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
        g_engine = nullptr;
        g_renderer = nullptr;
    }
    // The engine, whose writable path is this folder, is gone by now; the error code keeps a
    // failed removal from throwing.
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    return 0;
}
