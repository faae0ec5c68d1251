// Offscreen frames of clipping masks and the rippling grid.
#include "engine/actions/WaveEffect.h"
#include "engine/render/gles2/Gles2Renderer.h"
#include "engine/scene/ClippingNode.h"
#include "engine/scene/GridHolder.h"
#include "tests/engine/render/OffscreenFixture.h"

using namespace eng;
using namespace rtest;

namespace {

// One row of the clipping test: the mask settings and the colours expected at three sample points.
// Red means the content got through; black means it was clipped there.
struct ClipCase {
    const char* name;
    float threshold;
    bool inverted;
    Rgba leftHalf, rightHalf; ///< over the mask's transparent left and opaque right
    Rgba outsideMask;
};

// GoogleTest finds this through the namespace of ClipCase and prints the case name in failure
// messages instead of the struct's raw bytes.
std::ostream& operator<<(std::ostream& os, const ClipCase& c)
{
    return os << c.name;
}

// OffscreenFixture already supplies the test base class, so the parameter comes from
// WithParamInterface; TestWithParam would bring in a second base.
class Clipping : public OffscreenFixture, public ::testing::WithParamInterface<ClipCase> {};

// Mask 20 × 20 centred at (32, 24): left half fully transparent, right half
// opaque. Content: a red square covering the whole window.
const ClipCase kClipCases[] = {
    {"threshold_0_shows_where_the_mask_is_not_transparent", 0.0f, false, kBlack, kRed, kBlack},
    {"threshold_0_inverted_shows_everywhere_else", 0.0f, true, kRed, kBlack, kRed},
    {"threshold_1_counts_the_whole_mask_area", 1.0f, false, kRed, kRed, kBlack},
};

TEST_P(Clipping, ContentShowsOnlyWhereTheMaskSays)
{
    const ClipCase& c = GetParam();
    // Centred at (32, 24), the mask spans x 22..42 and y 14..34, with the change from transparent
    // to opaque at x = 32.
    picture("mask.png", 20, 20, [](int x, int) { return x < 10 ? Color4B(0, 0, 0, 0) : Color4B(255, 255, 255, 255); });
    // The content is as large as the window, so a black pixel can't be a spot the content failed
    // to reach; it has to be clipped.
    solid("red.png", 64, 48, {255, 0, 0, 255});
    Sprite* mask = Sprite::create("mask.png");
    mask->setPosition(32, 24);
    ClippingNode* clip = ClippingNode::create(mask);
    clip->setAlphaThreshold(c.threshold);
    clip->setInverted(c.inverted);
    Sprite* content = Sprite::create("red.png");
    content->setAnchorPoint({0, 0});
    clip->addChild(content);
    scene->addChild(clip);
    frame();
    // x = 26 and x = 38 are each at least 4 px from the mask's edges and its middle seam, so
    // filtering at a border can't affect the result. (5, 5) is outside the mask altogether.
    EXPECT_TRUE(near(at(26, 24), c.leftHalf)) << "left half " << at(26, 24);
    EXPECT_TRUE(near(at(38, 24), c.rightHalf)) << "right half " << at(38, 24);
    EXPECT_TRUE(near(at(5, 5), c.outsideMask)) << "outside " << at(5, 5);
}

// The case name becomes part of the test name, so it has to be unique and use letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Cases, Clipping, ::testing::ValuesIn(kClipCases),
                         [](const auto& info) { return std::string(info.param.name); });

using ClippingNodeRender = OffscreenFixture;

TEST_F(ClippingNodeRender, NestedMasksIntersectAndDrawingAfterwardsIsUnclipped)
{
    solid("left.png", 40, 48, {255, 255, 255, 255});  // x 0..40
    solid("right.png", 40, 48, {255, 255, 255, 255}); // x 24..64
    solid("red.png", 64, 48, {255, 0, 0, 255});
    solid("blue.png", 8, 8, {0, 0, 255, 255});
    Sprite* m1 = Sprite::create("left.png");
    m1->setAnchorPoint({0, 0});
    Sprite* m2 = Sprite::create("right.png");
    m2->setAnchorPoint({0, 0});
    // Moved to x 24..64, this mask overlaps the outer one (0..40) in 24..40, which is where red
    // may appear.
    m2->setPosition(24, 0);
    ClippingNode* outer = ClippingNode::create(m1);
    ClippingNode* inner = ClippingNode::create(m2);
    Sprite* content = Sprite::create("red.png");
    content->setAnchorPoint({0, 0});
    inner->addChild(content);
    outer->addChild(inner);
    scene->addChild(outer);
    Sprite* after = Sprite::create("blue.png");
    // Covers x 0..8, y 40..48, outside the masks' intersection, so nested clipping still in force
    // after the node would hide it.
    after->setPosition(4, 44);
    scene->addChild(after);
    frame();
    EXPECT_TRUE(near(at(30, 24), kRed)) << at(30, 24);   // inside both
    EXPECT_TRUE(near(at(10, 24), kBlack)) << at(10, 24); // only the outer
    EXPECT_TRUE(near(at(50, 24), kBlack)) << at(50, 24); // only the inner
    EXPECT_TRUE(near(at(4, 44), kBlue)) << at(4, 44);    // drawn after: unclipped
}

TEST_F(ClippingNodeRender, StencilActionsRunWhileTheNodeIsOnStage)
{
    solid("mask.png", 10, 10, {255, 255, 255, 255});
    Sprite* mask = Sprite::create("mask.png");
    ClippingNode* clip = ClippingNode::create(mask);
    scene->addChild(clip);
    // The mask is handed to the clipping node and never added to the scene itself, so its action
    // advances only if the node brings it on stage along with itself.
    mask->runAction(MoveTo::create(0.1f, {30, 20}));
    frame(10);
    EXPECT_EQ(mask->getPosition(), Vec2(30, 20));
}

TEST_F(ClippingNodeRender, TheFrameHoldsAStencilPlaneOnlyWhileMasksAreDrawn)
{
    // The cast is unchecked: the fixture's engine has to be running the GLES2 renderer.
    auto& gl = static_cast<Gles2Renderer&>(engine->renderer());
    solid("green.png", 64, 48, {0, 255, 0, 255});
    solid("mask.png", 20, 48, {255, 255, 255, 255}); // x 22..42
    solid("red.png", 64, 48, {255, 0, 0, 255});
    Sprite* under = Sprite::create("green.png"); // drawn before the first mask of a frame
    under->setAnchorPoint({0, 0});
    scene->addChild(under);
    frame(3);
    EXPECT_FALSE(gl.holdsFrameStencil());

    auto addClip = [&] {
        Sprite* mask = Sprite::create("mask.png");
        mask->setPosition(32, 24);
        ClippingNode* clip = ClippingNode::create(mask);
        Sprite* content = Sprite::create("red.png");
        content->setAnchorPoint({0, 0});
        clip->addChild(content);
        // Order 1 puts the clip above the green sprite, which stays at the default order and so is
        // drawn before the mask.
        scene->addChild(clip, 1);
        return clip;
    };
    // The second round starts after the plane was released, so it checks that a mask can obtain it
    // again in mid-frame, with green already drawn, and lose it once more.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round == 0 ? "first mask" : "mask after the plane was given back");
        ClippingNode* clip = addClip();
        frame();
        EXPECT_TRUE(gl.holdsFrameStencil());
        EXPECT_TRUE(near(at(32, 24), kRed)) << at(32, 24);   // inside the mask
        EXPECT_TRUE(near(at(10, 24), kGreen)) << at(10, 24); // outside: what was drawn before stays
        EXPECT_TRUE(near(at(55, 40), kGreen)) << at(55, 40);
        scene->removeChild(clip);
        // Idle frames are counted from the removal: the plane must outlast kStencilIdleFrames of
        // them and be gone two frames later.
        frame(Gles2Renderer::kStencilIdleFrames);
        EXPECT_TRUE(gl.holdsFrameStencil()) << "kept while masks may come back";
        frame(2);
        EXPECT_FALSE(gl.holdsFrameStencil());
        EXPECT_TRUE(near(at(32, 24), kGreen)) << at(32, 24);
    }
}

class GridRender : public OffscreenFixture {
protected:
    void stripes()
    {
        // Vertical stripes 4 px wide: any sideways shift shows.
        picture("stripes.png", 64, 48,
                [](int x, int) { return (x / 4) % 2 ? Color4B(255, 255, 255, 255) : Color4B(0, 0, 0, 255); });
    }
    // Returns a copy of the pixels, so an earlier shot stays intact when a later grab refills the
    // buffer.
    std::vector<uint8_t> shot()
    {
        grab();
        return rgba;
    }
};

TEST_F(GridRender, WithoutAnEffectTheHolderDrawsItsChildrenAsTheyAre)
{
    stripes();
    GridHolder* holder = GridHolder::create();
    Sprite* s = Sprite::create("stripes.png");
    s->setAnchorPoint({0, 0});
    holder->addChild(s);
    scene->addChild(holder);
    frame();
    // x = 1 falls in stripe 0 (1 / 4 = 0, black) and x = 5 in stripe 1 (white).
    EXPECT_TRUE(near(at(1, 10), kBlack));
    EXPECT_TRUE(near(at(5, 10), kWhite));
    // A grid at rest shows the same picture through the texture.
    holder->setGrid(8, 6);
    frame();
    // The wider tolerance of 40 leaves room for slight blending when the stripes are resampled
    // through the grid.
    EXPECT_TRUE(near(at(1, 10), kBlack, 40)) << at(1, 10);
    EXPECT_TRUE(near(at(5, 10), kWhite, 40)) << at(5, 10);
}

TEST_F(GridRender, ARaisedGridDrawsOnlyThePictureMovedExactlyWhereTheMeshPutsIt)
{
    // Switched on before the frame is drawn, because the fill count checked at the end comes from
    // that frame.
    engine->renderer().setCountsFill(true);
    // Every vertex raised by the same height: the grid shows its content
    // scaled by eye / (eye - z) about the view's centre, so the corners of a
    // picture land at known places, and nothing but the picture is drawn.
    solid("red.png", 16, 16, {255, 0, 0, 255});
    GridHolder* holder = GridHolder::create();
    Sprite* s = Sprite::create("red.png");
    s->setAnchorPoint({0, 0});
    s->setPosition(16, 16);
    holder->addChild(s);
    scene->addChild(holder);
    holder->setGrid(8, 6);
    // eye is about 41.57, so each vertex is raised by 41.57 × (1 - 1 / 1.5) ≈ 13.86, and eye /
    // (eye - z) = 41.57 / 27.71 gives back k = 1.5.
    const float eye = 48 * 0.8660254f, k = 1.5f;
    // Both loops include their upper bound: 8 × 6 cells have 9 × 7 vertices, and a row or column
    // left at rest would bend the mesh and spoil the uniform scale.
    for (int j = 0; j <= 6; ++j) {
        for (int i = 0; i <= 8; ++i)
            holder->setVertexHeight(i, j, eye * (1 - 1 / k));
    }
    frame();
    // (16, 16)-(32, 32) about (32, 24) scaled by 1.5: (8, 12)-(32, 36).
    struct Probe {
        // Most probes sit one pixel either side of an edge: x = 9 and 31 are inside 8..32, while 7
        // and 33 are outside, so a small error in scale or centre shows.
        int x, y;
        Rgba want;
    } probes[] = {{9, 13, kRed},    {31, 35, kRed},  {20, 24, kRed},   {7, 11, kBlack},
                  {33, 37, kBlack}, {7, 24, kBlack}, {20, 37, kBlack}, {60, 5, kBlack}};
    for (const Probe& p : probes)
        EXPECT_TRUE(near(at(p.x, p.y), p.want)) << p.x << "," << p.y << ": " << at(p.x, p.y);
    // One call for the whole frame leaves no room for a separate pass that first draws the content
    // into a texture.
    EXPECT_EQ(engine->renderer().drawCallsLastFrame(), 1);
    // Only the picture's own pixels: 24 × 24, not the window twice over.
    EXPECT_NEAR(engine->renderer().pixelsFilledLastFrame(), 24.0 * 24.0, 1.0);
}

TEST_F(GridRender, WaveEffectMovesPixelsOverTimeAndForever)
{
    stripes();
    GridHolder* holder = GridHolder::create();
    Sprite* s = Sprite::create("stripes.png");
    s->setAnchorPoint({0, 0});
    holder->addChild(s);
    scene->addChild(holder);
    frame();
    // The reference picture without a grid; later shots are compared with it byte for byte.
    const std::vector<uint8_t> still = shot();

    holder->runAction(RepeatForever::create(WaveEffect::create(1.0f, {8, 6}, 2, 6.0f)));
    frame(8);
    const std::vector<uint8_t> a = shot();
    frame(8);
    const std::vector<uint8_t> b = shot();
    EXPECT_TRUE(holder->hasGrid());
    EXPECT_NE(a, still);
    EXPECT_NE(a, b);
    // Still rippling well past one period.
    frame(90);
    // 106 frames into the effect, the grid must still be there: a repeat must not end the ripple
    // or take its grid away.
    EXPECT_TRUE(holder->hasGrid());
    EXPECT_NE(shot(), still);

    holder->stopAllActions();
    // A frame has to be drawn after the stop, or the shot would still show the last rippled
    // picture.
    frame();
    EXPECT_FALSE(holder->hasGrid());
    EXPECT_EQ(shot(), still);
}

} // namespace
