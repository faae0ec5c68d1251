// A horizontal chooser: taps on its thumbnails click them, drags scroll it,
// its ends hold (or bounce back), and it slides to its left end on request.
#include "engine/core/Engine.h"
#include "engine/director/Director.h"
#include "engine/director/GLView.h"
#include "engine/platform/headless/HeadlessHost.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollView.h"
#include "tests/engine/render/OffscreenFixture.h"

#include <gtest/gtest.h>

using namespace eng;

namespace {

constexpr float kThumb = 100; // thumbnails are 100 × 100, 10 in a row

// The scene is a 400-wide view over ten thumbnails in a row. Each test drives it with touches in
// design coordinates, then checks `clicks` and the inner container's x, which goes negative as the
// content moves left.
class ScrollViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Four bytes per pixel, all 200.
        std::vector<uint8_t> px(size_t(kThumb) * size_t(kThumb) * 4, 200);
        ASSERT_TRUE(writePng(dir.path() + "thumb.png", int(kThumb), int(kThumb), px));
        HeadlessHost::Options o;
        o.engine.assetDirs = {dir.path()};
        o.engine.writablePath = dir.path();
        host = std::make_unique<HeadlessHost>(std::move(o));
        auto* view = GLView::create("test");
        view->setDesignResolutionSize(1024, 768, ResolutionPolicy::FIXED_HEIGHT);
        host->engine().director().setOpenGLView(view);
        Scene* scene = Scene::create();
        scroll = ScrollView::create();
        scroll->setDirection(ScrollView::Direction::HORIZONTAL);
        scroll->setContentSize({400, 120});
        // The content is 1000 wide in a view of 400, so the inner x can range from 0 down to 400 -
        // 1000 = -600.
        scroll->setInnerContainerSize({10 * kThumb, 120});
        scroll->setPosition(100, 300); // view spans x 100..500, y 300..420
        for (int i = 0; i < 10; ++i) {
            Button* b = Button::create("thumb.png");
            // Positions are centres inside the content. Thumbnail 1 sits at 150, 60, which is 250,
            // 360 on the screen while nothing is scrolled.
            b->setPosition(kThumb * float(i) + kThumb / 2, 60);
            // `i` is captured by value, so each button reports its own index after the loop has
            // ended.
            b->addClickEventListener([this, i](Button*) { clicks.push_back(i); });
            scroll->addChild(b);
        }
        scene->addChild(scroll);
        host->engine().director().runWithScene(scene);
        host->step();
    }

    /// A finger path in design coordinates, one frame between points.
    void drag(std::vector<Vec2> path)
    {
        // The path needs at least one point, because its first and last are used for the press and
        // the release.
        host->down(path.front());
        host->step();
        for (size_t i = 1; i < path.size(); ++i) {
            host->move(path[i]);
            host->step();
        }
        host->up(path.back());
        host->step();
    }

    // Declared before `host` and so destroyed after it: the folder outlasts the engine that uses
    // it for assets and as its writable path.
    rtest::TempDir dir;
    std::unique_ptr<HeadlessHost> host;
    ScrollView* scroll = nullptr;
    std::vector<int> clicks;
};

TEST_F(ScrollViewTest, TapOnAThumbnailClicksIt)
{
    host->tap({250, 360}); // thumbnail 1 (x 200..300 in the view)
    host->step();
    EXPECT_EQ(clicks, std::vector<int>{1});
    EXPECT_EQ(scroll->getInnerContainerPosition().x, 0);
}

TEST_F(ScrollViewTest, SmallWobbleUnderTheThresholdStillClicks)
{
    // The finger goes 4 to the right, then back to 3 left of where it started. The view must stay
    // at exactly 0, not creep along.
    drag({{250, 360}, {254, 361}, {247, 359}});
    EXPECT_EQ(clicks, std::vector<int>{1});
    EXPECT_EQ(scroll->getInnerContainerPosition().x, 0);
}

TEST_F(ScrollViewTest, DragStartingOnAThumbnailScrollsAndDoesNotClick)
{
    // From 450 to 250 is 200 to the left. The content follows the whole way, with no distance lost
    // to the drag threshold.
    drag({{450, 360}, {430, 360}, {380, 360}, {300, 360}, {250, 360}});
    EXPECT_TRUE(clicks.empty());
    EXPECT_FLOAT_EQ(scroll->getInnerContainerPosition().x, -200);
    // Now thumbnail 4 sits where thumbnail 2 was.
    host->tap({350, 360});
    host->step();
    // Screen x 350 is 250 inside the view; with 200 scrolled away that is 450 in the content,
    // within thumbnail 4 (400 to 500).
    EXPECT_EQ(clicks, std::vector<int>{4});
}

TEST_F(ScrollViewTest, ContentStopsAtItsEndsWithoutBounce)
{
    // Pulls right while the content is already at its left end, so nothing may move.
    drag({{200, 360}, {300, 360}, {450, 360}});
    EXPECT_EQ(scroll->getInnerContainerPosition().x, 0);
    // Each drag asks for 360 to the left and the five together for 1800, far beyond the 600
    // available, so the end is pushed against repeatedly.
    for (int i = 0; i < 5; ++i)
        drag({{480, 360}, {400, 360}, {200, 360}, {120, 360}});
    EXPECT_EQ(scroll->getInnerContainerPosition().x, -600); // 400 − 1000
}

TEST_F(ScrollViewTest, WithBounceItPullsPastTheEndAndSpringsBack)
{
    scroll->setBounceEnabled(true);
    // Sent step by step instead of through drag(), because the offset has to be read while the
    // finger is still down, 120 to the right of its start.
    host->down({200, 360});
    host->step();
    host->move({260, 360});
    host->step();
    host->move({320, 360});
    host->step();
    EXPECT_GT(scroll->getInnerContainerPosition().x, 0);
    EXPECT_LT(scroll->getInnerContainerPosition().x, 120); // lags the finger
    host->up({320, 360});
    // Gives the spring time to settle; the position must then be exactly 0.
    host->advance(1.0);
    EXPECT_EQ(scroll->getInnerContainerPosition().x, 0);
    EXPECT_TRUE(clicks.empty());
}

TEST_F(ScrollViewTest, ThumbnailsOutsideTheViewCannotBeTapped)
{
    // Screen x 650 is 550 in the content, inside thumbnail 5, but the view ends at 500.
    host->tap({650, 360}); // thumbnail 5 lies there, but outside the view
    host->step();
    EXPECT_TRUE(clicks.empty());
}

TEST_F(ScrollViewTest, ScrollToLeftTakesTheGivenTime)
{
    // Starts from the right end, so the slide covers the full 600.
    scroll->setInnerContainerPosition({-600, 0});
    scroll->scrollToLeft(1.0f, true);
    host->advance(0.5);
    float mid = scroll->getInnerContainerPosition().x;
    EXPECT_GT(mid, -600);
    EXPECT_LT(mid, 0);
    EXPECT_GT(mid, -300); // eased: more than half the way at half time
    // 1.05 s in all, slightly over the requested second, so the slide is finished whatever frame
    // it ends on.
    host->advance(0.55);
    EXPECT_EQ(scroll->getInnerContainerPosition().x, 0);
}

class ScrollViewRender : public rtest::OffscreenFixture {};

TEST_F(ScrollViewRender, ContentIsClippedToTheView)
{
    solid("red.png", 64, 48, {255, 0, 0, 255});
    ScrollView* s = ScrollView::create();
    s->setContentSize({20, 20});
    s->setInnerContainerSize({64, 20});
    s->setPosition(10, 10);
    Sprite* content = Sprite::create("red.png");
    content->setAnchorPoint({0, 0});
    // Cancels the view's own offset of 10, 10, so the 64 × 48 sprite covers all three sampled
    // points. Without clipping they would all be red; the view itself spans 10 to 30.
    content->setPosition(-10, -10);
    s->addChild(content);
    scene->addChild(s);
    frame();
    EXPECT_TRUE(rtest::near(at(15, 15), rtest::kRed)) << at(15, 15);
    // Right of the view, yet still within both the sprite and the wider inner container, so only
    // clipping can keep it black.
    EXPECT_TRUE(rtest::near(at(35, 15), rtest::kBlack)) << at(35, 15);
    EXPECT_TRUE(rtest::near(at(5, 5), rtest::kBlack)) << at(5, 5);
}

} // namespace
