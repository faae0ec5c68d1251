// Pixels of real offscreen frames: where a sprite lands for each part of its
// transform, in which order overlapping sprites draw, and how they batch.
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"
#include "engine/render/gles2/Gles2Renderer.h"
#include "engine/scene/ClippingNode.h"
#include "tests/engine/render/OffscreenFixture.h"

#include <GLES2/gl2.h>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

using namespace eng;
using namespace rtest;

namespace {

struct Probe {
    int x, y;
    Rgba want;
};

struct TransformCase {
    const char* name;
    Vec2 position;
    Vec2 anchor;
    float rotation = 0;
    float scaleX = 1, scaleY = 1;
    float skewX = 0;
    bool flipX = false;
    uint8_t opacity = 255;
    std::vector<Probe> probes;
};

std::ostream& operator<<(std::ostream& os, const TransformCase& c)
{
    return os << c.name;
}

class SpriteTransform : public OffscreenFixture, public ::testing::WithParamInterface<TransformCase> {};

// The picture is 20 × 10: left half red, right half blue.
const TransformCase kCases[] = {
    {"anchor_lower_left",
     {10, 10},
     {0, 0},
     0,
     1,
     1,
     0,
     false,
     255,
     {{15, 15, kRed}, {25, 15, kBlue}, {5, 15, kBlack}, {15, 25, kBlack}}},
    {"anchor_upper_right",
     {40, 30},
     {1, 1},
     0,
     1,
     1,
     0,
     false,
     255,
     {{25, 25, kRed}, {35, 25, kBlue}, {15, 25, kBlack}, {35, 33, kBlack}}},
    {"anchor_centre",
     {32, 24},
     {0.5f, 0.5f},
     0,
     1,
     1,
     0,
     false,
     255,
     {{27, 24, kRed}, {37, 24, kBlue}, {20, 24, kBlack}, {44, 24, kBlack}}},
    {"flip_x_mirrors_the_picture", {32, 24}, {0.5f, 0.5f}, 0, 1, 1, 0, true, 255, {{27, 24, kBlue}, {37, 24, kRed}}},
    {"rotation_90_turns_clockwise",
     {32, 24},
     {0.5f, 0.5f},
     90,
     1,
     1,
     0,
     false,
     255,
     {{32, 30, kRed}, {32, 18, kBlue}, {24, 24, kBlack}, {40, 24, kBlack}}},
    {"scale_x_stretches",
     {2, 2},
     {0, 0},
     0,
     2,
     1,
     0,
     false,
     255,
     {{20, 5, kRed}, {30, 5, kBlue}, {45, 5, kBlack}, {20, 15, kBlack}}},
    {"scale_y_stretches", {2, 2}, {0, 0}, 0, 1, 3, 0, false, 255, {{5, 28, kRed}, {18, 28, kBlue}, {5, 35, kBlack}}},
    {"skew_x_shears_the_top",
     {10, 10},
     {0, 0},
     0,
     1,
     1,
     45,
     false,
     255,
     {{12, 11, kRed}, {12, 19, kBlack}, {38, 19, kBlue}, {29, 11, kBlue}}},
    {"opacity_blends_over_the_background",
     {32, 24},
     {0.5f, 0.5f},
     0,
     1,
     1,
     0,
     false,
     128,
     {{27, 24, {128, 0, 0, 255}}, {37, 24, {0, 0, 128, 255}}}},
};

TEST_P(SpriteTransform, LandsWhereTheTransformSays)
{
    const TransformCase& c = GetParam();
    halves("halves.png", 20, 10);
    Sprite* s = Sprite::create("halves.png");
    s->setPosition(c.position);
    s->setAnchorPoint(c.anchor);
    s->setRotation(c.rotation);
    s->setScale(c.scaleX, c.scaleY);
    s->setSkewX(c.skewX);
    s->setFlippedX(c.flipX);
    s->setOpacity(c.opacity);
    scene->addChild(s);
    frame();
    for (const Probe& p : c.probes) {
        EXPECT_TRUE(near(at(p.x, p.y), p.want))
            << "at (" << p.x << "," << p.y << ") got " << at(p.x, p.y) << " want " << p.want;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, SpriteTransform, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

using SpriteRender = OffscreenFixture;

TEST_F(SpriteRender, HigherZDrawsInFrontWhateverTheOrderOfAddition)
{
    solid("red.png", 20, 20, {255, 0, 0, 255});
    solid("blue.png", 20, 20, {0, 0, 255, 255});
    Sprite* red = Sprite::create("red.png");
    Sprite* blue = Sprite::create("blue.png");
    red->setPosition(20, 20);
    blue->setPosition(30, 20); // overlaps red on x 20..30
    scene->addChild(red, 1);
    scene->addChild(blue, 0);
    frame();
    EXPECT_TRUE(near(at(25, 20), kRed)) << at(25, 20);
    red->setLocalZOrder(-1);
    frame();
    EXPECT_TRUE(near(at(25, 20), kBlue)) << at(25, 20);
}

TEST_F(SpriteRender, NegativeZChildDrawsUnderItsParentsPicture)
{
    solid("red.png", 20, 20, {255, 0, 0, 255});
    solid("blue.png", 20, 20, {0, 0, 255, 255});
    Sprite* parent = Sprite::create("red.png");
    parent->setPosition(32, 24);
    scene->addChild(parent);
    Sprite* under = Sprite::create("blue.png");
    under->setPosition(15, 10); // parent space: overlaps the parent's right part
    parent->addChild(under, -1);
    Sprite* over = Sprite::create("blue.png");
    over->setPosition(5, 10);
    parent->addChild(over, 1);
    frame();
    // Parent spans x 22..42; `under` covers 27..47 (hidden where the parent
    // is), `over` covers 17..37 (on top).
    EXPECT_TRUE(near(at(24, 24), kBlue)) << at(24, 24);
    EXPECT_TRUE(near(at(40, 24), kRed)) << at(40, 24);
    EXPECT_TRUE(near(at(45, 24), kBlue)) << at(45, 24);
}

TEST_F(SpriteRender, RowsComeTopFirstAndCoverTheWholeWindow)
{
    solid("red.png", 64, 4, {255, 0, 0, 255});
    Sprite* top = Sprite::create("red.png");
    top->setAnchorPoint({0, 1});
    top->setPosition(0, 48);
    scene->addChild(top);
    frame();
    ASSERT_EQ(width, 64);
    ASSERT_EQ(height, 48);
    // Row 0 of the buffer is the top of the window.
    EXPECT_EQ(rgba[0], 255);
    EXPECT_EQ(rgba[2], 0);
    EXPECT_EQ(rgba[size_t(47) * 64 * 4], 0);
    EXPECT_EQ(rgba[3], 255);
}

TEST_F(SpriteRender, QuadsSharingTextureAndBlendGoOutInOneDrawCall)
{
    solid("a.png", 4, 4, {255, 0, 0, 255});
    solid("b.png", 4, 4, {0, 255, 0, 255});
    std::vector<Sprite*> sprites;
    for (int i = 0; i < 10; ++i) {
        Sprite* s = Sprite::create("a.png");
        s->setPosition(float(4 + i * 5), 10);
        scene->addChild(s);
        sprites.push_back(s);
    }
    frame();
    EXPECT_EQ(engine->renderer().quadsLastFrame(), 10);
    EXPECT_EQ(engine->renderer().drawCallsLastFrame(), 1);

    // Alternating pictures break every batch.
    for (int i = 1; i < 10; i += 2)
        sprites[size_t(i)]->setTexture("b.png");
    frame();
    EXPECT_EQ(engine->renderer().drawCallsLastFrame(), 10);

    // So does a change of blend mode.
    for (int i = 1; i < 10; i += 2)
        sprites[size_t(i)]->setTexture("a.png");
    sprites[5]->setBlendFunc(BlendFunc::ADDITIVE);
    frame();
    EXPECT_EQ(engine->renderer().drawCallsLastFrame(), 3);
    EXPECT_TRUE(near(at(4, 10), kRed));
    EXPECT_TRUE(near(at(9, 10), kRed));
}

TEST_F(SpriteRender, AQuadWhollyOutsideTheWindowIsNotDrawnAndBreaksNoBatch)
{
    solid("a.png", 4, 4, {255, 0, 0, 255});
    solid("b.png", 4, 4, {0, 255, 0, 255});
    Sprite* left = Sprite::create("a.png");
    left->setPosition(10, 10);
    Sprite* other = Sprite::create("b.png");
    Sprite* right = Sprite::create("a.png");
    right->setPosition(50, 10);
    for (Sprite* sp : {left, other, right})
        scene->addChild(sp);
    const struct {
        Vec2 at;
        int quads, draws;
    } kCases[] = {
        {{32, 60}, 2, 1}, // above the window
        {{-3, 24}, 2, 1}, // left of it, its edge on the window's
        {{32, 49}, 3, 3}, // its lower rows on the window's top row
        {{32, 24}, 3, 3}, // inside
    };
    for (const auto& c : kCases) {
        other->setPosition(c.at);
        frame();
        EXPECT_EQ(engine->renderer().quadsLastFrame(), c.quads) << c.at.x << "," << c.at.y;
        EXPECT_EQ(engine->renderer().drawCallsLastFrame(), c.draws) << c.at.x << "," << c.at.y;
    }
    EXPECT_TRUE(near(at(32, 24), kGreen)) << at(32, 24);
    EXPECT_TRUE(near(at(10, 10), kRed)) << at(10, 10);
}

TEST_F(SpriteRender, APictureIsUploadedOnceAndFreedWhenUnusedAfterASceneSwitch)
{
    solid("old.png", 8, 8, {255, 0, 0, 255});
    solid("new.png", 8, 8, {0, 255, 0, 255});
    Sprite* a = Sprite::create("old.png");
    Sprite* b = Sprite::create("old.png");
    a->setPosition(10, 10);
    b->setPosition(30, 10);
    scene->addChild(a);
    scene->addChild(b);
    frame();
    ASSERT_EQ(a->getTexture(), b->getTexture());
    const unsigned name = Gles2Renderer::glNameOf(*a->getTexture());
    ASSERT_NE(name, 0u);
    EXPECT_TRUE(glIsTexture(name));
    frame(3);
    EXPECT_EQ(Gles2Renderer::glNameOf(*a->getTexture()), name); // not uploaded again
    // GL holds the only copy of the pixels.
    EXPECT_FALSE(a->getTexture()->hasPixels());
    EXPECT_EQ(engine->textures().decodedBytes(), 0u);

    // The next scene uploads nothing, so the freed name cannot be handed out
    // again before we look.
    Scene* next = Scene::create();
    Node* holder = Node::create();
    next->addChild(holder);
    engine->director().replaceScene(next);
    frame(2);
    EXPECT_FALSE(engine->textures().contains("old.png"));
    EXPECT_FALSE(glIsTexture(name));
    EXPECT_TRUE(near(at(10, 10), kBlack)) << at(10, 10);

    Sprite* n = Sprite::create("new.png");
    n->setPosition(10, 10);
    holder->addChild(n);
    frame();
    EXPECT_TRUE(near(at(10, 10), kGreen)) << at(10, 10);
}

TEST_F(SpriteRender, AfterALostContextFreedPixelsAreDecodedAgainFromTheFile)
{
    halves("halves.png", 16, 8);
    Sprite* s = Sprite::create("halves.png");
    s->setAnchorPoint({0, 0});
    scene->addChild(s);
    frame();
    ASSERT_FALSE(s->getTexture()->hasPixels());

    auto& gl = static_cast<Gles2Renderer&>(engine->renderer());
    gl.releaseGL();
    std::string why;
    ASSERT_TRUE(gl.initGL(true, &why)) << why;
    frame();
    EXPECT_TRUE(near(at(2, 4), kRed)) << at(2, 4);
    EXPECT_TRUE(near(at(13, 4), kBlue)) << at(13, 4);
    EXPECT_FALSE(s->getTexture()->hasPixels());
}

struct AtlasCase {
    const char* name;
    int scale; ///< pixels per design point of the set in use
    const char* index;
    const char* page;
};
const AtlasCase kAtlasCases[] = {{"OneX", 1, "atlas.txt", "page_0.png"}, {"TwoX", 2, "atlas@2x.txt", "page_0@2x.png"}};

class AtlasRender : public OffscreenFixture, public ::testing::WithParamInterface<AtlasCase> {};

TEST_P(AtlasRender, PackedPicturesKeepTheirSizeDrawFromOnePageAndFreeIt)
{
    const AtlasCase& c = GetParam();
    const int k = c.scale;
    // A page of two 4 x 4 pictures (at this set's scale) with a 1-pixel
    // repeated edge around each, the way the packer lays them out: a red
    // one and a blue one.
    picture(c.page, 12 * k, 6 * k,
            [k](int x, int) { return x < 6 * k ? Color4B(255, 0, 0, 255) : Color4B(0, 0, 255, 255); });
    {
        std::ofstream index(dir.path() + c.index);
        index << "red.png " << c.page << " " << k << " " << k << " " << 4 * k << " " << 4 * k << "\n"
              << "blue.png " << c.page << " " << 7 * k << " " << k << " " << 4 * k << " " << 4 * k << "\n";
    }
    engine->textures().setContentScale(k);
    Sprite* red = Sprite::create("red.png");
    Sprite* blue = Sprite::create("blue.png");
    ASSERT_NE(red->getTexture()->page(), nullptr);
    EXPECT_EQ(red->getTexture()->page(), blue->getTexture()->page());
    EXPECT_EQ(red->getTexture()->page()->key(), c.page);
    EXPECT_EQ(red->getContentSize(), Size(4, 4));
    red->setPosition(10, 10);
    blue->setPosition(30, 10);
    scene->addChild(red);
    scene->addChild(blue);
    frame();
    EXPECT_EQ(engine->renderer().drawCallsLastFrame(), 1);
    EXPECT_TRUE(near(at(9, 9), kRed)) << at(9, 9);
    EXPECT_TRUE(near(at(30, 10), kBlue)) << at(30, 10);
    EXPECT_TRUE(near(at(20, 10), kBlack)) << at(20, 10);

    engine->director().replaceScene(Scene::create());
    frame(2);
    EXPECT_FALSE(engine->textures().contains("red.png"));
    EXPECT_FALSE(engine->textures().contains(c.page));
}

INSTANTIATE_TEST_SUITE_P(Sets, AtlasRender, ::testing::ValuesIn(kAtlasCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A packed picture whose index says which part of it shows is drawn over
// that part only: same pixels, less filled, also when only that part is on
// its page; one that shows nothing is not drawn; a stencil mask without an
// alpha test still takes the whole quad.
TEST_F(SpriteRender, PackedPictureCoversOnlyWhereItShows)
{
    engine->renderer().setCountsFill(true);
    // An 8 x 8 picture, transparent but for a 2 x 2 green square at (3, 3),
    // listed three times: with its visible part (one transparent pixel
    // around the square), with nothing visible, and with no part given.
    picture("page.png", 8, 8, [](int x, int y) {
        return x >= 3 && x < 5 && y >= 3 && y < 5 ? Color4B(0, 255, 0, 255) : Color4B(0, 0, 0, 0);
    });
    solid("red.png", 64, 48, {255, 0, 0, 255});
    {
        std::ofstream index(dir.path() + "atlas.txt");
        index << "dot.png page.png 0 0 8 8 2 2 4 4\n"
              << "blank.png page.png 0 0 8 8 0 0 0 0\n"
              << "whole.png page.png 0 0 8 8\n"
              << "packed.png tight.png -2 -2 8 8 2 2 4 4 1\n";
    }
    // The same picture with only its visible part on a page, a blue
    // neighbour packed beside it (past one pixel of the packer's padding)
    // where its margin would be.
    picture("tight.png", 9, 4, [](int x, int y) {
        if (x >= 5) return Color4B(0, 0, 255, 255);
        return x >= 1 && x < 3 && y >= 1 && y < 3 ? Color4B(0, 255, 0, 255) : Color4B(0, 0, 0, 0);
    });
    auto show = [&](const char* name) {
        scene->removeAllChildren();
        Sprite* s = Sprite::create(name);
        s->setAnchorPoint({0, 0});
        s->setPosition(10, 10);
        s->setScale(4);
        scene->addChild(s);
        frame();
        return rgba;
    };
    const std::vector<uint8_t> whole = show("whole.png");
    EXPECT_DOUBLE_EQ(engine->renderer().pixelsFilledLastFrame(), 32 * 32);
    const std::vector<uint8_t> cut = show("dot.png");
    EXPECT_DOUBLE_EQ(engine->renderer().pixelsFilledLastFrame(), 16 * 16);
    ASSERT_EQ(cut.size(), whole.size());
    int differing = 0;
    for (size_t i = 0; i < cut.size(); ++i)
        differing += std::abs(int(cut[i]) - int(whole[i])) > 1;
    EXPECT_EQ(differing, 0);
    EXPECT_TRUE(near(at(24, 24), kGreen)) << at(24, 24);
    const std::vector<uint8_t> tight = show("packed.png");
    EXPECT_DOUBLE_EQ(engine->renderer().pixelsFilledLastFrame(), 16 * 16);
    differing = 0;
    for (size_t i = 0; i < tight.size(); ++i)
        differing += std::abs(int(tight[i]) - int(whole[i])) > 1;
    EXPECT_EQ(differing, 0) << "nothing of the neighbour shows";
    show("blank.png");
    EXPECT_EQ(engine->renderer().quadsLastFrame(), 0);

    // The mask is the dot's whole quad (10..42 across) when every pixel counts.
    scene->removeAllChildren();
    Sprite* mask = Sprite::create("dot.png");
    mask->setAnchorPoint({0, 0});
    mask->setPosition(10, 10);
    mask->setScale(4);
    ClippingNode* clip = ClippingNode::create(mask);
    clip->setAlphaThreshold(1);
    Sprite* red = Sprite::create("red.png");
    red->setAnchorPoint({0, 0});
    clip->addChild(red);
    scene->addChild(clip);
    frame();
    EXPECT_TRUE(near(at(11, 11), kRed)) << at(11, 11);
    EXPECT_TRUE(near(at(40, 40), kRed)) << at(40, 40);
    EXPECT_TRUE(near(at(5, 5), kBlack)) << at(5, 5);
}

// A picture whose page holds it shrunk ("stored at 1/N", the index's last
// field) keeps the whole picture's content size and is drawn stretched over
// it by the GL's filtering; a line with a bad factor is skipped with a log
// line, so the picture comes from its own file instead.
TEST_F(SpriteRender, PictureStoredShrunkIsDrawnAtItsFullSize)
{
    halves("small.png", 2, 1); // red | blue, the picture at 1/8
    const char* const bad[] = {"0", "x", "3.5", "99", "8x"};
    {
        std::ofstream index(dir.path() + "atlas.txt");
        index << "grad.png small.png 0 0 16 8 0 0 16 8 0 8\n";
        for (size_t i = 0; i < std::size(bad); ++i)
            index << "bad" << i << ".png small.png 0 0 16 8 0 0 16 8 0 " << bad[i] << "\n";
        index << "wide.png small.png 0 0 16 8 0 0 99 8 0 8\n"; // a part outside the picture
    }
    Sprite* s = Sprite::create("grad.png");
    EXPECT_EQ(s->getContentSize(), Size(16, 8));
    ASSERT_NE(s->getTexture()->page(), nullptr);
    s->setAnchorPoint({0, 0});
    s->setPosition(10, 10);
    scene->addChild(s);
    frame();
    // Texel centres of the 2-texel page land at x 4 and 12 of the 16.
    EXPECT_TRUE(near(at(11, 14), kRed)) << at(11, 14);
    EXPECT_TRUE(near(at(24, 14), kBlue)) << at(24, 14);
    EXPECT_TRUE(near(at(18, 14), {112, 0, 143, 255})) << at(18, 14) << ": just past halfway from red to blue";
    EXPECT_TRUE(near(at(9, 14), kBlack)) << at(9, 14);
    EXPECT_TRUE(near(at(26, 14), kBlack)) << at(26, 14);
    // A bad visible part is dropped, the factor still counts.
    RefPtr<Texture> wide = engine->textures().get("wide.png");
    EXPECT_EQ(wide->size(), Size(16, 8));
    EXPECT_FLOAT_EQ(wide->pageU(1), 1.0f);

    for (size_t i = 0; i < std::size(bad); ++i) {
        SCOPED_TRACE(bad[i]);
        const std::string name = "bad" + std::to_string(i) + ".png";
        solid(name, 5, 3, {0, 255, 0, 255});
        RefPtr<Texture> t = engine->textures().get(name);
        EXPECT_EQ(t->page(), nullptr);
        EXPECT_EQ(t->size(), Size(5, 3));
        EXPECT_FALSE(t->isPlaceholder());
        int lines = 0;
        for (const auto& e : engine->trace().events()) {
            const std::string text = e.ev == "log" ? e.str("text") : "";
            lines += text.find("line " + std::to_string(i + 2) + " ") != std::string::npos &&
                     text.find(std::string("\"") + bad[i] + "\"") != std::string::npos;
        }
        EXPECT_EQ(lines, 1);
    }
}

// A fade drawn as a shade of every colour in the shader ends as the black
// quad over the frame would, for each blend the game uses (adding ones
// pushed past full colour, where the quad path clamps), filling the window
// once less; a frame after one blending with colour-reading factors gets
// the quad.
struct ShadeCase {
    const char* name;
    BlendFunc blend;
};
const ShadeCase kShadeCases[] = {{"alpha", BlendFunc::ALPHA_NON_PREMULTIPLIED},
                                 {"additive", BlendFunc::ADDITIVE},
                                 {"premultiplied", kBlendPremultiplied}};
class FrameShade : public OffscreenFixture, public ::testing::WithParamInterface<ShadeCase> {};

TEST_P(FrameShade, EndsAsTheBlackQuadWouldWithLessFill)
{
    halves("halves.png", 40, 20);
    solid("glass.png", 30, 30, {40, 200, 90, 140});
    solid("flare.png", 20, 20, {230, 230, 230, 200}); // adds past full red over the red half
    Renderer& r = engine->renderer();
    r.setCountsFill(true);
    RefPtr<Texture> halves = engine->textures().get("halves.png"), glass = engine->textures().get("glass.png");
    RefPtr<Texture> flare = engine->textures().get("flare.png");
    auto quad = [&](Texture* t, float x, float y, float w, float h, BlendFunc b) {
        const Color4B c{255, 255, 255, 200};
        QuadVertex q[4] = {{{x, y}, 0, 1, c}, {{x + w, y}, 1, 1, c}, {{x, y + h}, 0, 0, c}, {{x + w, y + h}, 1, 0, c}};
        r.drawQuad(t, q, b);
    };
    constexpr uint8_t kShade = 102;
    auto draw = [&](bool shade) {
        r.beginFrame({64, 48}, {64, 48});
        bool shaded = shade && r.shadeFrame(float(kShade) / 255);
        quad(halves.get(), 4, 4, 40, 20, BlendFunc::ALPHA_NON_PREMULTIPLIED);
        quad(glass.get(), 20, 10, 30, 30, GetParam().blend);
        quad(flare.get(), 6, 6, 20, 20, GetParam().blend);
        if (!shaded) r.fillScreen({0, 0, 0, kShade});
        r.endFrame();
        std::vector<uint8_t> px;
        int w = 0, h = 0;
        EXPECT_TRUE(r.readPixels(w, h, px));
        return std::pair(shaded, px);
    };
    auto [quadShaded, byQuad] = draw(false);
    const double quadFill = r.pixelsFilledLastFrame();
    auto [shaded, byShade] = draw(true);
    EXPECT_TRUE(shaded);
    // Less the quad, plus the cap's pass over the adding quads.
    const bool adds = !(GetParam().blend == BlendFunc::ALPHA_NON_PREMULTIPLIED);
    EXPECT_DOUBLE_EQ(r.pixelsFilledLastFrame(), quadFill - 64 * 48 + (adds ? 30 * 30 + 20 * 20 : 0));
    ASSERT_EQ(byShade.size(), byQuad.size());
    int worst = 0;
    for (size_t i = 0; i < byQuad.size(); ++i)
        worst = std::max(worst, std::abs(int(byQuad[i]) - int(byShade[i])));
    EXPECT_LE(worst, 2);

    // Multiplying blends are not linear in colour: the next frame falls back.
    r.beginFrame({64, 48}, {64, 48});
    quad(glass.get(), 20, 10, 30, 30, BlendFunc{GL_DST_COLOR, GL_ZERO});
    r.endFrame();
    r.beginFrame({64, 48}, {64, 48});
    EXPECT_FALSE(r.shadeFrame(0.5f));
    r.endFrame();
}

INSTANTIATE_TEST_SUITE_P(Blends, FrameShade, ::testing::ValuesIn(kShadeCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Pictures decoded ahead go to the GL between frames, drawn or not yet (a
// sprite still transparent holds no decoded pixels for long); the shared
// atlas's pages decode as soon as the index is read, before any scene asks
// for them, and one nobody uses goes with the next scene switch.
TEST_F(SpriteRender, DecodedPicturesAreUploadedAheadAndSharedPagesComeEarly)
{
    solid("atlas_shared_0.png", 8, 8, {0, 255, 0, 255});
    solid("own.png", 4, 4, {255, 0, 0, 255});
    solid("later.png", 4, 4, {0, 0, 255, 255});
    {
        std::ofstream index(dir.path() + "atlas.txt");
        index << "green.png atlas_shared_0.png 0 0 8 8\n";
    }
    Sprite* later = Sprite::create("later.png");
    later->setOpacity(0);
    scene->addChild(later);
    scene->addChild(Sprite::create("own.png"));
    // Taller than a strip: read from its file a strip a frame, never decoded whole.
    picture("tall.png", 4, 600, [](int, int y) { return y < 300 ? Color4B(255, 0, 0, 255) : Color4B(0, 255, 0, 255); });
    Sprite* tall = Sprite::create("tall.png");
    tall->setAnchorPoint({0, 0});
    tall->setOpacity(0);
    scene->addChild(tall);
    ASSERT_TRUE(engine->textures().contains("atlas_shared_0.png")) << "read with the index, at the first picture";
    RefPtr<Texture> page = engine->textures().get("atlas_shared_0.png");
    EXPECT_FALSE(tall->getTexture()->hasPendingDecode());
    for (Texture* t : {page.get(), later->getTexture()}) {
        for (int i = 0; i < 5000 && !t->decodeFinished() && !t->hasPixels(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    frame(3); // one upload a frame
    EXPECT_EQ(engine->renderer().quadsLastFrame(), 1);
    for (Texture* t : {page.get(), later->getTexture()}) {
        EXPECT_NE(Gles2Renderer::glNameOf(*t), 0u) << t->key() << " uploaded with nothing drawing from it";
        EXPECT_FALSE(t->hasPixels()) << t->key();
    }
    EXPECT_TRUE(tall->getTexture()->isStreaming()) << "one strip up, the rest to go";
    EXPECT_FALSE(tall->getTexture()->hasPixels());
    tall->setOpacity(255); // drawn now: the rest goes up at once
    frame();
    EXPECT_TRUE(near(at(1, 5), kGreen)) << at(1, 5);
    EXPECT_FALSE(tall->getTexture()->hasPixels());
    page = nullptr;

    engine->director().replaceScene(Scene::create());
    frame(2);
    EXPECT_FALSE(engine->textures().contains("atlas_shared_0.png"));
}

// A picture taller than a strip is never held whole twice. Asked for ahead
// of its first draw, it comes from its file a strip a frame; first needed by
// a draw, it comes from its file at once, a strip at a time; already decoded,
// it goes up a strip a frame and gives back the rows copied. Whatever happens
// meanwhile (drawn before its last strip, the GL context lost half-way, which
// starts over from the top), every band of it shows, and a file damaged
// half-way still ends as the placeholder.
enum class Tall { StreamedDrawnEarly, StreamedContextLost, DecodedContextLost, FirstNeededByADraw, Damaged };

TEST_F(SpriteRender, TallPicturesGoUpInStripsAndNeverShowHoles)
{
    auto& gl = static_cast<Gles2Renderer&>(engine->renderer());
    const struct {
        Tall what;
        const char* name;
    } cases[] = {{Tall::StreamedDrawnEarly, "from the file, drawn before the last strip"},
                 {Tall::StreamedContextLost, "from the file, context lost half-way"},
                 {Tall::DecodedContextLost, "decoded, context lost half-way"},
                 {Tall::FirstNeededByADraw, "first needed by a draw"},
                 {Tall::Damaged, "file damaged half-way"}};
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string name = "bands_" + std::to_string(n++) + ".png";
        // 1100 rows of 40 pixels: four bands, top to bottom red, green, blue, white.
        picture(name, 40, 1100, [](int x, int y) {
            const Color4B bands[] = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 255, 255}};
            // A little noise, so the compressed rows are spread over the file.
            Color4B col = bands[std::min(3, y / 275)];
            col.a = uint8_t(250 + (x * 7 + y * 13) % 6);
            return col;
        });
        if (c.what == Tall::Damaged) {
            const std::string path = dir.path() + name;
            std::filesystem::resize_file(path, std::filesystem::file_size(path) / 2);
        }
        engine->textures().setDecodeAhead(c.what != Tall::FirstNeededByADraw);
        Sprite* s = Sprite::create(name);
        s->setAnchorPoint({0, 0});
        s->setScaleY(48.0f / 1100);
        scene->addChild(s);
        Texture* t = s->getTexture();
        EXPECT_FALSE(t->hasPendingDecode()) << "too tall to be decoded whole ahead";
        if (c.what != Tall::FirstNeededByADraw) {
            s->setOpacity(0);
            if (c.what == Tall::DecodedContextLost) t->pixels();
            frame(3); // three strips of 256 rows up
            if (c.what == Tall::DecodedContextLost) {
                ASSERT_TRUE(t->hasPixels()) << "the last strip is still to go";
            } else if (c.what != Tall::Damaged) {
                ASSERT_TRUE(t->isStreaming()) << "the last strip is still to go";
                EXPECT_FALSE(t->hasPixels());
            }
            if (c.what == Tall::StreamedContextLost || c.what == Tall::DecodedContextLost) {
                gl.releaseGL();
                std::string why;
                ASSERT_TRUE(gl.initGL(true, &why)) << why;
            }
            s->setOpacity(255);
        }
        frame(2);
        if (c.what == Tall::Damaged) {
            EXPECT_TRUE(t->isPlaceholder());
        } else {
            const struct {
                int y;
                Rgba want;
            } probes[] = {{42, kRed}, {30, kGreen}, {18, kBlue}, {6, kWhite}};
            for (const auto& p : probes)
                EXPECT_TRUE(near(at(20, p.y), p.want)) << "y " << p.y << ": " << at(20, p.y);
            EXPECT_FALSE(t->hasPixels());
            EXPECT_FALSE(t->isStreaming());
        }
        s->removeFromParent();
    }
}

// What the atlas grouping is recorded from: the pictures something outside
// the cache holds, packed or not, and never the pages themselves.
// A background of the incoming scene (taller than a strip, a file of its
// own) waits for the middle of a fade, when the outgoing scene's own
// pictures leave the GL, so the two scenes' backgrounds are never up at
// once; one bigger than the bound goes up ahead as before.
TEST_F(SpriteRender, AFadeGivesBackTheOutgoingPicturesBeforeTheIncomingBackgroundGoesUp)
{
    const struct {
        const char* name;
        int side;
        bool heldBack;
    } kCases[] = {{"background", 300, true}, {"past_the_bound", 1500, false}};
    solid("both.png", 4, 4, {255, 255, 255, 255});
    int n = 0;
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        const std::string oldName = "old" + std::to_string(n) + ".png", newName = "new" + std::to_string(n++) + ".png";
        solid(oldName, 64, 300, {255, 0, 0, 255});
        // Top half blue, bottom half green: a missing strip shows.
        picture(newName, c.side, c.side,
                [&](int, int y) { return y < c.side / 2 ? Color4B(0, 0, 255, 255) : Color4B(0, 255, 0, 255); });
        Scene* first = Scene::create();
        Sprite* oldBg = Sprite::create(oldName);
        first->addChild(oldBg);
        first->addChild(Sprite::create("both.png"));
        engine->director().replaceScene(first);
        frame(2);
        RefPtr<Texture> oldTex = oldBg->getTexture();
        const unsigned both = Gles2Renderer::glNameOf(*engine->textures().get("both.png"));
        ASSERT_NE(Gles2Renderer::glNameOf(*oldTex), 0u);

        Scene* next = Scene::create();
        Sprite* newBg = Sprite::create(newName);
        newBg->setAnchorPoint({0, 0});
        newBg->setScale(64.0f / float(c.side), 48.0f / float(c.side));
        next->addChild(newBg);
        next->addChild(Sprite::create("both.png"));
        engine->director().replaceScene(next, 1.0f);
        frame(20); // a third of the fade: the outgoing scene shows
        EXPECT_NE(Gles2Renderer::glNameOf(*oldTex), 0u);
        EXPECT_EQ(Gles2Renderer::glNameOf(*newBg->getTexture()) == 0u, c.heldBack);
        frame(15); // past the middle
        EXPECT_EQ(Gles2Renderer::glNameOf(*oldTex), 0u) << "the outgoing scene's own picture left the GL";
        EXPECT_NE(Gles2Renderer::glNameOf(*newBg->getTexture()), 0u);
        EXPECT_EQ(Gles2Renderer::glNameOf(*engine->textures().get("both.png")), both) << "shown by both: kept";
        frame(30);
        EXPECT_FALSE(engine->director().isTransitioning());
        EXPECT_TRUE(near(at(10, 4), kGreen)) << at(10, 4);
        EXPECT_TRUE(near(at(10, 44), kBlue)) << at(10, 44);
        EXPECT_FALSE(newBg->getTexture()->hasPixels());
    }
}

TEST_F(SpriteRender, PicturesInUseAreThoseSomethingHolds)
{
    solid("page_0.png", 12, 6, {255, 0, 0, 255});
    solid("own.png", 4, 4, {0, 0, 255, 255});
    {
        std::ofstream index(dir.path() + "atlas.txt");
        index << "a.png page_0.png 1 1 4 4\nb.png page_0.png 7 1 4 4\nown.png own.png 0 0 4 4\n";
    }
    RefPtr<Texture> a = engine->textures().get("a.png");
    RefPtr<Texture> own = engine->textures().get("own.png");
    engine->textures().get("b.png"); // asked for, then let go
    EXPECT_EQ(engine->textures().picturesInUse(), (std::vector<std::string>{"a.png", "own.png"}));
    own = nullptr;
    EXPECT_EQ(engine->textures().picturesInUse(), (std::vector<std::string>{"a.png"}));
}

TEST_F(SpriteRender, MissingPictureShowsThePlaceholder)
{
    Sprite* s = Sprite::create("nowhere.png");
    ASSERT_NE(s, nullptr);
    s->setPosition(32, 24);
    scene->addChild(s);
    frame();
    // The placeholder is magenta/white checks: never plain black.
    Rgba c = at(32, 24);
    EXPECT_EQ(c.r, 255) << c;
    EXPECT_EQ(c.b, 255) << c;
}

} // namespace
