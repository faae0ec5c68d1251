// A headless run that draws only the frames it takes screenshots of must
// give the same pictures as one that draws every frame.
#include "engine/actions/Action.h"
#include "engine/core/Engine.h"
#include "engine/director/Director.h"
#include "engine/director/GLView.h"
#include "engine/platform/egl/OffscreenGles2Renderer.h"
#include "engine/platform/headless/HeadlessHost.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Sprite.h"
#include "tests/engine/render/OffscreenFixture.h"

#include <fstream>
#include <gtest/gtest.h>
#include <iterator>

using namespace eng;

namespace {

// Runs one short animation twice, first drawing every frame and then only those a screenshot
// needs, and compares the PNG files byte for byte. shoot() builds a new renderer and host for each
// run, queues the shots, advances the time and returns the file paths with the host's errors. Both
// runs write into one directory, so the tag keeps their files apart. A run without any shots means
// no GL context could be made, which the test turns into a skip.
std::string readBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct ShotRun {
    std::vector<std::string> shots;
    std::vector<std::string> errors;
};

/// A sprite crossing the window and fading, shot at the given instants.
ShotRun shoot(const rtest::TempDir& dir, bool drawOnlyShotFrames, const std::string& tag,
              const std::vector<double>& times)
{
    ShotRun run;
    std::string why;
    auto renderer = makeOffscreenGles2Renderer({64, 48}, &why);
    if (!renderer) return run;
    HeadlessHost::Options o;
    o.window = {64, 48};
    o.drawOnlyShotFrames = drawOnlyShotFrames;
    o.engine.renderer = std::move(renderer);
    o.engine.assetDirs = {dir.path()};
    o.engine.writablePath = dir.path();
    HeadlessHost host(std::move(o));
    auto* view = GLView::create("test");
    view->setDesignResolutionSize(64, 48, ResolutionPolicy::FIXED_HEIGHT);
    host.engine().director().setOpenGLView(view);
    Scene* scene = Scene::create();
    Sprite* s = Sprite::create("block.png");
    s->setPosition(8, 24);
    // Moves 48 points in one second, so the shots at 0.25, 0.5 and 0.9 find the block near x 20,
    // 32 and 51, each at a different opacity.
    s->runAction(MoveTo::create(1.0f, {56, 24}));
    s->runAction(FadeOut::create(1.0f));
    scene->addChild(s);
    host.engine().director().runWithScene(scene);
    // Shots must be queued before advance() passes their instants.
    for (double t : times) {
        run.shots.push_back(dir.path() + tag + std::to_string(t) + ".png");
        host.queueScreenshot(t, run.shots.back());
    }
    // Goes beyond the last shot at 0.9 and the end of both one-second actions.
    host.advance(1.2);
    run.errors = host.errors();
    return run;
}

TEST(HeadlessShots, DrawingOnlyTheShotFramesGivesTheSamePictures)
{
    rtest::TempDir dir;
    std::vector<uint8_t> px(size_t(16) * 16 * 4, 255);
    ASSERT_TRUE(writePng(dir.path() + "block.png", 16, 16, px));
    const std::vector<double> times{0.25, 0.5, 0.9};
    ShotRun every = shoot(dir, false, "every", times);
    if (every.shots.empty()) GTEST_SKIP() << "no offscreen GLES2 context";
    ShotRun some = shoot(dir, true, "some", times);
    EXPECT_TRUE(every.errors.empty());
    EXPECT_TRUE(some.errors.empty());
    ASSERT_EQ(some.shots.size(), times.size());
    for (size_t i = 0; i < times.size(); ++i) {
        std::string a = readBytes(every.shots[i]), b = readBytes(some.shots[i]);
        // A file that was not written reads as empty, and two empty strings would pass the
        // comparison below.
        ASSERT_FALSE(a.empty()) << every.shots[i];
        EXPECT_EQ(a, b) << "shot at " << times[i];
    }
    // The shots differ from each other, so equal pairs mean equal frames.
    EXPECT_NE(readBytes(some.shots[0]), readBytes(some.shots[1]));
}

} // namespace
