// Text labels: sizes with and without a window, wrapping, effects in real
// pixels, and a missing or damaged font.
#include "engine/base/Log.h"
#include "engine/files/FileUtils.h"
#include "engine/render/Texture.h"
#include "engine/render/null/NullRenderer.h"
#include "engine/scene/Label.h"
#include "tests/engine/render/OffscreenFixture.h"

#include <fstream>

using namespace eng;
using namespace rtest;

namespace {

// Mounted two ways: the headless fixture makes this folder its asset directory, while the pixel
// tests add it to the search path of an engine that already exists. Either way labels name the
// font by its bare file name.
constexpr const char* kFontDir = "/usr/share/fonts/truetype/liberation/";
constexpr const char* kFont = "LiberationSans-Regular.ttf";

/// A window-less engine whose asset path holds the system's Liberation fonts.
class HeadlessLabel : public ::testing::Test {
protected:
    // A skip raised in SetUp also keeps the test body from running, so no headless test has to
    // check for the font package itself.
    void SetUp() override
    {
        EngineConfig cfg;
        cfg.assetDirs = {kFontDir};
        cfg.writablePath = dir.path();
        engine = std::make_unique<Engine>(std::move(cfg));
        if (!engine->files().isFileExist(kFont)) GTEST_SKIP() << "fonts-liberation is not installed";
    }
    // Declared before the engine, so it is destroyed after it and the writable path outlives its
    // user.
    TempDir dir;
    std::unique_ptr<Engine> engine;
};

TEST_F(HeadlessLabel, ContentSizeFollowsTheTextWithoutAWindow)
{
    Label* one = Label::createWithTTF("Hello", kFont, 40);
    ASSERT_TRUE(one->hasFont());
    Size s1 = one->getContentSize();
    EXPECT_GT(s1.width, 60);
    EXPECT_LT(s1.width, 140);
    EXPECT_GT(s1.height, 35);
    EXPECT_LT(s1.height, 60);

    one->setString("Hello Hello");
    // Two words and a space come to a little more than twice one word. The factor 1.8 leaves room
    // for rounding: if "Hello" measures 90, the new width must pass 162. Height has to match
    // exactly, as both texts are one line.
    EXPECT_GT(one->getContentSize().width, s1.width * 1.8f);
    EXPECT_EQ(one->getContentSize().height, s1.height);
    // An empty text collapses in both directions; it does not keep the height of a line.
    one->setString("");
    EXPECT_EQ(one->getContentSize(), Size(0, 0));
}

TEST_F(HeadlessLabel, FixedWidthWrapsWordsAndHeightGrows)
{
    const std::string text = "the little fish swims over the rocks to wish her a happy birthday";
    Label* free = Label::createWithTTF(text, kFont, 30);
    // A height of 0 leaves the height free, so it follows the number of lines, while the 300 is
    // taken as the exact width even if no line fills it.
    Label* wrapped = Label::createWithTTF(text, kFont, 30, {300, 0}, TextHAlignment::CENTER);
    EXPECT_GT(free->getContentSize().width, 300);
    EXPECT_EQ(wrapped->getContentSize().width, 300);
    // Two lines would give only about twice the height of one, so passing 2.5 takes at least three
    // lines.
    EXPECT_GT(wrapped->getContentSize().height, free->getContentSize().height * 2.5f);
    // With both dimensions set, the content size is the box itself, whatever the text needs.
    wrapped->setDimensions(300, 200);
    EXPECT_EQ(wrapped->getContentSize(), Size(300, 200));
}

TEST_F(HeadlessLabel, OutlineAndShadowWidenTheFreeSizedPicture)
{
    Label* plain = Label::createWithTTF("Ab", kFont, 30);
    Label* outlined = Label::createWithTTF("Ab", kFont, 30);
    outlined->enableOutline({255, 0, 0, 255}, 3);
    // The outline is 3 wide on every side, so each dimension grows by 3 + 3 = 6. The shadow below
    // falls to one side only, so its offset of 4 is added once.
    EXPECT_EQ(outlined->getContentSize().width, plain->getContentSize().width + 6);
    EXPECT_EQ(outlined->getContentSize().height, plain->getContentSize().height + 6);
    Label* shadowed = Label::createWithTTF("Ab", kFont, 30);
    shadowed->enableShadow({0, 0, 0, 255}, {4, -4}, 0);
    EXPECT_EQ(shadowed->getContentSize().width, plain->getContentSize().width + 4);
}

// A font that is not there and one that is not a font: one log line each,
// naming the file, and labels that show nothing.
TEST_F(HeadlessLabel, MissingOrDamagedFontLogsOnceAndShowsNothing)
{
    {
        // The temporary stream closes at the end of this statement, so the file is complete before
        // a label asks for it.
        std::ofstream(dir.path() + "broken.ttf") << "not a font at all";
    }
    engine->files().addSearchPath(dir.path());
    for (const char* font : {"no-such-font.ttf", "broken.ttf"}) {
        SCOPED_TRACE(font);
        Trace trace;
        setLogTrace(&trace);
        setLogToStderr(false);
        Label* a = Label::createWithTTF("Hi", font, 20);
        // The second label asks for the same bad font with another text. One mention for the pair
        // shows that the failure is remembered per font and not reported per label.
        Label* b = Label::createWithTTF("Again", font, 20);
        // The global log hooks are put back before the first ASSERT. A failing ASSERT returns from
        // the test, and the log would otherwise keep pointing at a trace that has gone out of
        // scope.
        setLogTrace(nullptr);
        setLogToStderr(true);
        ASSERT_NE(a, nullptr);
        ASSERT_NE(b, nullptr);
        EXPECT_FALSE(a->hasFont());
        EXPECT_EQ(a->getContentSize(), Size(0, 0));
        EXPECT_EQ(a->getTexture(), nullptr);
        int mentions = 0;
        for (const auto& e : trace.events())
            if (e.ev == "log" && e.str("text").find(font) != std::string::npos) ++mentions;
        EXPECT_EQ(mentions, 1);
    }
}

// One word at a time in its own colour: the lit word's glyphs take it, every
// other glyph keeps the text colour, and no pixel of the layout moves.
TEST_F(HeadlessLabel, LitWordTakesItsColourAndTheLayoutStays)
{
    const Color4B yellow{255, 214, 64, 255}, rim{141, 56, 236, 100};
    Label* l = Label::createWithTTF("Happy birthday, my dearest sister.", kFont, 30, {300, 0}, TextHAlignment::CENTER);
    ASSERT_TRUE(l->hasFont());
    l->enableOutline(rim, 1);
    l->enableShadow({0, 0, 0, 255}, {2, -2}, 0);
    // Punctuation belongs to the word it touches: "birthday," and "sister." count as one word
    // each.
    ASSERT_EQ(l->getWordCount(), 5);
    const Size size = l->getContentSize();
    // This must be a copy, because the later setLitWord calls redraw the picture it is compared
    // with.
    const std::vector<uint8_t> unlit = l->getTexture()->picture().pixels();
    const int w = int(size.width);

    // Words read left to right, then on down: "my" starts the second line.
    for (int k = 1; k < 5; ++k) {
        Rect a = l->getWordBounds(k - 1), b = l->getWordBounds(k);
        // The next word either starts to the right of the previous one, with 5 pixels of overlap
        // allowed, or lies wholly below it. Label y grows upwards, so "below" means its top is at
        // or under the other's bottom.
        EXPECT_TRUE(b.getMinX() > a.getMaxX() - 5 || b.getMaxY() <= a.getMinY()) << "word " << k;
    }
    EXPECT_LT(l->getWordBounds(4).getMaxY(), l->getWordBounds(0).getMinY() + 1) << "two lines";
    // An index one past the last word is allowed and yields an empty rectangle.
    EXPECT_EQ(l->getWordBounds(5).size, Size(0, 0));
    for (int k = 0; k < 5; ++k) {
        const Rect b = l->getWordBounds(k);
        EXPECT_TRUE(b.getMinX() >= -2 && b.getMaxX() <= size.width + 2 && b.getMinY() >= 0 &&
                    b.getMaxY() <= size.height)
            << "word " << k << " inside the label";
    }

    // The words are lit in turn on the same label without a reset, so each step must also give the
    // previous word its old colour back. The final -1 lights none.
    for (int lit : {0, 2, 4, -1}) {
        SCOPED_TRACE(lit);
        l->setLitWord(lit, yellow);
        EXPECT_EQ(l->getLitWord(), lit);
        EXPECT_EQ(l->getContentSize(), size);
        const std::vector<uint8_t>& px = l->getTexture()->picture().pixels();
        ASSERT_EQ(px.size(), unlit.size());
        int yellowInside = 0, yellowOutside = 0, changedAlpha = 0;
        for (size_t i = 0; i < px.size() / 4; ++i) {
            changedAlpha += px[i * 4 + 3] != unlit[i * 4 + 3];
            // Only fully opaque pixels count, so blended glyph edges are left out. The lit colour
            // passes with green 214 above 180 and blue 64 below 120; the rim fails on its alpha of
            // 100.
            const bool isYellow = px[i * 4 + 3] == 255 && px[i * 4 + 2] < 120 && px[i * 4 + 1] > 180;
            const int column = int(i) % w, row = int(i) / w;
            // Rows run down from the top, label coordinates run up from the bottom, and the half
            // steps aim at pixel centres. In a label 70 high, row 0 becomes y = 69.5.
            const Vec2 at{float(column) + 0.5f, size.height - float(row) - 0.5f};
            // With -1 nothing is inside, so a single leftover yellow pixel counts as outside and
            // fails the test.
            const bool inLit = lit >= 0 && l->getWordBounds(lit).containsPoint(at);
            (inLit ? yellowInside : yellowOutside) += isYellow;
        }
        EXPECT_EQ(changedAlpha, 0) << "the layout moved";
        EXPECT_EQ(yellowOutside, 0);
        if (lit >= 0) {
            EXPECT_GT(yellowInside, 40);
        }
    }
    EXPECT_EQ(l->getTexture()->picture().pixels(), unlit) << "unlit again, as at first";

    // Word 3 would not even exist in the new text, whose last index is 2, so the choice has to be
    // dropped together with the old words.
    l->setLitWord(3, yellow);
    l->setString("A new line.");
    EXPECT_EQ(l->getLitWord(), -1) << "new text starts unlit";
}

// A caption is set up by several setters and changes line and lit word
// together: its pixels are drawn once per draw that follows a change, and
// they are those of a label made in its final state at once.
TEST_F(HeadlessLabel, PixelsAreDrawnOncePerChangeNotPerSetter)
{
    const Color4B yellow{255, 214, 64, 255}, rim{141, 56, 236, 100};
    const std::string first = "Happy birthday, my dearest sister.", second = "Thank you, my dear brother!";
    Label* l = Label::createWithTTF(first, kFont, 30, {300, 0}, TextHAlignment::CENTER);
    ASSERT_TRUE(l->hasFont());
    l->setTextColor(Color4B::WHITE);
    l->enableOutline(rim, 2);
    l->enableShadow({0, 0, 0, 255}, {2, -2}, 0);
    EXPECT_EQ(l->paintCount(), 0) << "setters lay out, they do not draw";
    // Word count and size come from the layout alone; asking for them must not cause a paint.
    EXPECT_EQ(l->getWordCount(), 5);
    const Size laidOut = l->getContentSize();

    NullRenderer r;
    r.beginFrame({1024, 768}, {1024, 768});
    l->draw(r, AffineTransform::identity());
    // The second draw emits its own quad but reuses the painted texture, hence two quads and one
    // paint.
    l->draw(r, AffineTransform::identity());
    r.endFrame();
    EXPECT_EQ(r.quadsLastFrame(), 2);
    EXPECT_EQ(l->paintCount(), 1);
    EXPECT_EQ(l->getTexture()->width(), int(laidOut.width));
    EXPECT_EQ(l->getTexture()->height(), int(laidOut.height));

    // A line change: new text, then its first word lit.
    l->setString(second);
    // Unlighting and then lighting word 0 passes through a state that is never shown, and the
    // paint count has to stay at 1 through all three setters.
    l->setLitWord(-1, yellow);
    l->setLitWord(0, yellow);
    EXPECT_EQ(l->paintCount(), 1);
    EXPECT_EQ(l->getWordCount(), 5) << "the layout is current before any draw";
    // Asking for the texture paints pending changes just as a draw does, which moves the count
    // from 1 to 2.
    const std::vector<uint8_t> drawn = l->getTexture()->picture().pixels();
    EXPECT_EQ(l->paintCount(), 2);

    // This label never sets its text colour, so the comparison also relies on white being the
    // default.
    Label* fresh = Label::createWithTTF(second, kFont, 30, {300, 0}, TextHAlignment::CENTER);
    fresh->enableOutline(rim, 2);
    fresh->enableShadow({0, 0, 0, 255}, {2, -2}, 0);
    fresh->setLitWord(0, yellow);
    EXPECT_EQ(fresh->getContentSize(), l->getContentSize());
    EXPECT_EQ(fresh->getTexture()->picture().pixels(), drawn);
}

using LabelRender = OffscreenFixture;

TEST_F(LabelRender, OutlineColourRingsTheTextColour)
{
    // Both sizes are equal, so one label unit covers one pixel and (100, 40) is the middle of the
    // picture.
    makeEngine({200, 80}, {200, 80});
    engine->files().addSearchPath(kFontDir);
    Label* l = Label::createWithTTF("OO", kFont, 48);
    ASSERT_TRUE(l->hasFont());
    l->setTextColor({255, 255, 255, 255});
    l->enableOutline({255, 0, 0, 255}, 3);
    l->setPosition(100, 40);
    scene->addChild(l);
    frame();
    int white = 0, red = 0, other = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            Rgba c = at(x, y);
            if (near(c, kWhite, 20)) {
                ++white;
            } else if (near(c, kRed, 30)) {
                ++red;
            } else if (!near(c, kBlack, 20)) {
                ++other;
            }
        }
    }
    EXPECT_GT(white, 100);
    EXPECT_GT(red, 100);
    // Scanning across the first "O" from the left: black, red rim, then white.
    int y = 40, x = 0;
    while (x < width && near(at(x, y), kBlack, 20))
        ++x;
    ASSERT_LT(x, width);
    // The scan stops at the first pixel that is not black, which may be a faint blended edge. The
    // check therefore looks one pixel further in and allows a wide tolerance.
    EXPECT_TRUE(near(at(x + 1, y), kRed, 60)) << at(x + 1, y);

    l->setOpacity(0);
    frame();
    // The x found by the scan is used again: the same spot must fall back to the background once
    // the label is fully transparent.
    EXPECT_TRUE(near(at(x + 1, y), kBlack)) << at(x + 1, y);
}

TEST_F(LabelRender, SetStringRedrawsInPlace)
{
    makeEngine({200, 80}, {200, 80});
    engine->files().addSearchPath(kFontDir);
    Label* l = Label::createWithTTF("I", kFont, 48);
    l->setPosition(100, 40);
    scene->addChild(l);
    frame();
    // Copied, since the next frame's pixels are read from the same fixture member.
    std::vector<uint8_t> before = rgba;
    l->setString("WWW");
    frame();
    EXPECT_NE(rgba, before);
    EXPECT_GT(l->getContentSize().width, 90);
}

} // namespace
