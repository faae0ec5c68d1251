// Level 8 from its first frame to its popup: the walk in, five lines, the
// kiss with the filling heart, the ending; leaving and replaying.
#include "app/Globals.h"
#include "engine/director/EventDispatcher.h"
#include "engine/scene/ClippingNode.h"
#include "engine/scene/GridHolder.h"
#include "engine/storage/Settings.h"
#include "levels/Kiss_Screen.h"
#include "tests/kit/KitTest.h"
#include "tests/levels/LevelTest.h"

#include <algorithm>
#include <cstdlib>
#include <gtest/gtest.h>
#include <set>
#include <sys/wait.h>

using kittest::kFrame;
using testsupport::GameHarness;

namespace {

using leveltest::kTol;
// Nearly 16:9, while the design coordinates span 1024 by 768. Here sx is about 1.333 and sy is 1,
// so a design x left unscaled shows up as a wrong position, and a design y can be compared
// directly.
constexpr eng::Size kWide{1365, 768};

using leveltest::Line;
const Line kLines[] = {
    {12, 2, true, "I can't live without you."},
    {15, 3, true, "Stay with me forever! Will you marry me?"},
    {19, 1, false, "Yes, I will!"},
    {21, 1, true, "I love you."},
    {23, 2, false, "I love you too!"},
};
// Derived from the table: the fifth line starts at 23 s and lasts 2 s, so talking ends at 25 s.
// The kiss follows a second later and holds for ten. Moving a line means moving these as well.
constexpr double kLastLineEnds = 25, kKissAt = 26, kKissEnds = 36;

// Lines are numbered from 1 here, so a loop over kLines has to pass its index plus one: index 0
// gives Vocal_L8_1.mp3. LeavingEndsTheLevelAtOnce matches the same prefix by hand.
std::string voiceOf(size_t line)
{
    return eng::format("Vocal_L8_%zu.mp3", line);
}

// The pointer stands for this visit's screen. Once a test has left or replayed the level it asks
// the harness for the current screen again and does not read through the old pointer.
Kiss_Screen* start(GameHarness& h)
{
    return kittest::firstFrame<Kiss_Screen>(h);
}

/// A node's bounding box in design space.
eng::Rect worldBox(const eng::Node* n)
{
    // The bounding box is in the parent's coordinates, so two opposite corners are carried over to
    // world space; a node without a parent needs no conversion. Two corners describe the box
    // exactly as long as no ancestor is rotated.
    const eng::Rect box = n->getBoundingBox();
    if (!n->getParent()) return box;
    const eng::Vec2 a = n->getParent()->convertToWorldSpace({box.getMinX(), box.getMinY()});
    const eng::Vec2 b = n->getParent()->convertToWorldSpace({box.getMaxX(), box.getMaxY()});
    // A mirrored ancestor can swap the corners, hence min and abs: converted x values of 300 and
    // 100 give a left edge of 100 and a width of 200.
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
}

TEST(KissScreen, LayoutAtCreation)
{
    GameHarness h(kittest::startAt("Kiss_Screen", 1, kWide));
    auto* s = start(h);
    // Fatal on purpose, since everything below reads through s.
    ASSERT_NE(s, nullptr);
    const float sx = s->getSX();
    EXPECT_EQ(kittest::pictureOf(s->backgroundSprite()), "Play_BG_9.png");
    EXPECT_EQ(s->ambientParticles()->getPosition(), s->D(512, 384));

    // Each character is a pair of sprites with the same picture: a fully transparent holder, which
    // is the one that gets moved and scaled, and a visible body inside it.
    struct Holder {
        const char* who;
        eng::Sprite* holder;
        eng::Sprite* body;
        const char* picture;
        eng::Vec2 at;
    };
    for (const Holder& c : {Holder{"prince", s->princeHolder(), s->princeBody(), "KS_C1_Body.png", {1200, -170}},
                            Holder{"mermaid", s->mermaidHolder(), s->mermaidBody(), "KS_C2_Body.png", {-200, -100}}}) {
        SCOPED_TRACE(c.who);
        EXPECT_EQ(kittest::pictureOf(c.holder), c.picture);
        EXPECT_EQ(c.holder->getParent(), s);
        EXPECT_EQ(c.holder->getPosition(), s->D(c.at));
        EXPECT_EQ(c.holder->getAnchorPoint(), eng::Vec2(0.5f, 0));
        EXPECT_EQ(c.holder->getOpacity(), 0) << "only the holder's children show";
        EXPECT_EQ(c.holder->getLocalZOrder(), 1);
        EXPECT_FLOAT_EQ(c.holder->getScaleX(), s->getPS());
        EXPECT_FLOAT_EQ(c.holder->getScaleY(), s->getPS());
        // The visible copy fills its holder exactly.
        EXPECT_EQ(kittest::pictureOf(c.body), c.picture);
        EXPECT_EQ(c.body->getParent(), c.holder);
        const eng::Size size = c.holder->getContentSize();
        // Half the holder's content size is its centre in the holder's own unscaled points, so
        // neither D() nor the picture scale belongs in the expected value.
        EXPECT_EQ(c.body->getPosition(), eng::Vec2(size.width / 2, size.height / 2));
        EXPECT_EQ(c.body->getLocalZOrder(), 1);
        EXPECT_EQ(c.body->getOpacity(), 255);
        // Both wait wholly off screen.
        const eng::Rect box = worldBox(c.body);
        // One condition serves both sides: the prince passes by the first half, beyond the right
        // edge at 1024 * sx (1365 in this window), the mermaid by the second, left of 0.
        EXPECT_TRUE(box.getMinX() >= 1024 * sx || box.getMaxX() <= 0) << box.getMinX() << ".." << box.getMaxX();
    }

    // Every part: picture, parent, place, anchor, draw order.
    struct Part {
        const char* what;
        eng::Sprite* node;
        const char* picture;
        eng::Node* parent;
        // Both are relative to the parent: the place in its unscaled points, the anchor as a
        // fraction of the part's own size. That is why the loop compares them without D().
        eng::Vec2 at, anchor;
        int z;
    };
    // Eyelids and lips have place and anchor (0, 0), so their lower left corner lies on that of
    // the face and they follow its tilt. The two figures are built differently: the prince's face
    // hangs on his holder, beside the body, the mermaid's on her body.
    const Part parts[] = {
        {"prince face", s->princeFace(), "KS_C1_Face.png", s->princeHolder(), {80, 595}, {0.5f, 0.1f}, 0},
        {"prince eyelid", s->princeEyelid(), "KS_C1_Close.png", s->princeFace(), {0, 0}, {0, 0}, 0},
        {"prince lips", s->princeLips(), "KS_C1_Lips_1.png", s->princeFace(), {0, 0}, {0, 0}, 0},
        {"prince shoulder", s->princeShoulder(), "KS_C1_Sholder.png", s->princeBody(), {135, 530}, {0.5f, 0.9f}, 0},
        {"prince hand", s->princeHand(), "KS_C1_Hand.png", s->princeShoulder(), {58, 45}, {0.8f, 0.9f}, 0},
        {"mermaid face", s->mermaidFace(), "KS_C2_Face.png", s->mermaidBody(), {170, 550}, {0.6f, 0.4f}, 1},
        {"mermaid eyelid", s->mermaidEyelid(), "KS_C2_Close.png", s->mermaidFace(), {0, 0}, {0, 0}, 0},
        {"mermaid lips", s->mermaidLips(), "KS_C2_Lips_1.png", s->mermaidFace(), {0, 0}, {0, 0}, 0},
        {"mermaid hand", s->mermaidHand(), "KS_C2_Hand_1.png", s->mermaidBody(), {95, 500}, {0, 1}, 0},
    };
    for (const Part& p : parts) {
        SCOPED_TRACE(p.what);
        EXPECT_EQ(kittest::pictureOf(p.node), p.picture);
        EXPECT_EQ(p.node->getParent(), p.parent);
        EXPECT_EQ(p.node->getPosition(), p.at);
        EXPECT_EQ(p.node->getAnchorPoint(), p.anchor);
        EXPECT_EQ(p.node->getLocalZOrder(), p.z);
        // A part with the picture scale of its own would be scaled twice, once by itself and once
        // through the holder.
        EXPECT_FLOAT_EQ(p.node->getScaleX(), 1) << "children inherit their holder's scale";
    }
    EXPECT_FALSE(s->princeEyelid()->isVisible());
    EXPECT_FALSE(s->mermaidEyelid()->isVisible());
    // The prince's face goes in before his body, which draws over its neck.
    const auto& kids = s->princeHolder()->getChildren();
    // Compares places in the child list. A body that was not in the list would come out as the end
    // and let this pass, but its parent has already been checked above.
    EXPECT_LT(std::find(kids.begin(), kids.end(), s->princeFace()),
              std::find(kids.begin(), kids.end(), s->princeBody()));

    // The heart, hidden until the kiss.
    EXPECT_EQ(kittest::pictureOf(s->heartBack()), "MM_Heart_Back.png");
    EXPECT_EQ(s->heartBack()->getPosition(), s->D(500, 180));
    EXPECT_EQ(s->heartBack()->getAnchorPoint(), eng::Vec2(0.5f, 0));
    EXPECT_EQ(s->heartBack()->getLocalZOrder(), 3);
    EXPECT_FALSE(s->heartBack()->isVisible());
    eng::ClippingNode* clip = s->heartClip();
    EXPECT_EQ(clip->getParent(), s);
    // With the clip at the origin, its fill and its mask use the same coordinates as the heart's
    // back on the layer, so all three can be given design places through D().
    EXPECT_EQ(clip->getPosition(), eng::Vec2(0, 0));
    EXPECT_EQ(clip->getLocalZOrder(), 6);
    EXPECT_FALSE(clip->isVisible());
    EXPECT_FALSE(clip->isInverted());
    EXPECT_EQ(clip->getAlphaThreshold(), 0);
    ASSERT_EQ(clip->getStencil(), s->heartMask());
    EXPECT_EQ(s->heartMask()->getParent(), nullptr) << "the mask is a stencil only";
    EXPECT_EQ(kittest::pictureOf(s->heartMask()), "MM_Heart_Front.png");
    EXPECT_EQ(s->heartMask()->getPosition(), s->D(500, 180));
    EXPECT_EQ(s->heartMask()->getAnchorPoint(), eng::Vec2(0.5f, 0));
    EXPECT_FLOAT_EQ(s->heartMask()->getScaleX(), s->getPS());
    EXPECT_EQ(kittest::pictureOf(s->heartFill()), "MM_Heart_Clip.png");
    EXPECT_EQ(s->heartFill()->getParent(), clip);
    // The fill starts 180 design units below the mask, and the kiss raises it by just that much.
    // Both are anchored at the bottom centre, so their y values compare directly.
    EXPECT_EQ(s->heartFill()->getPosition(), s->D(500, 0));
    EXPECT_EQ(s->heartFill()->getAnchorPoint(), eng::Vec2(0.5f, 0));
    // Unlike the body parts, the fill carries the picture scale itself, because it hangs on the
    // clip and not on a scaled holder.
    EXPECT_FLOAT_EQ(s->heartFill()->getScaleX(), s->getPS());

    // The water waves under its grid, which is the last thing on the layer.
    EXPECT_EQ(kittest::pictureOf(s->water()), "Lvl_Water_Up.png");
    EXPECT_EQ(s->water()->getParent(), s->waterGrid());
    EXPECT_EQ(s->waterGrid()->getChildrenCount(), 1u);
    EXPECT_EQ(s->water()->getPosition(), s->D(512, 384));
    EXPECT_FLOAT_EQ(s->water()->getScaleX(), s->getPS());
    EXPECT_EQ(s->waterGrid()->getPosition(), eng::Vec2(0, 0));
    EXPECT_EQ(s->waterGrid()->getLocalZOrder(), 0);
    // This is about the place in the child list, not the z order: the grid's z is 0, below the
    // heart's 3 and 6.
    EXPECT_EQ(s->getChildren().back(), s->waterGrid());

    // The frame's nodes.
    EXPECT_EQ(s->talkPanel()->getOpacity(), 0);
    // The first line's text is in place from the start and is kept from view by opacity alone. The
    // counter names the next line to be spoken, counted from 1.
    EXPECT_EQ(s->caption()->getString(), kLines[0].text);
    EXPECT_EQ(s->lineCounter(), 1);
    EXPECT_EQ(s->speakerFlag(), 1);
    // Design (60, 600) spreads with the width, at least 24 clear of the left edge (x 74).
    EXPECT_EQ(s->backButton()->getPosition(), (eng::Vec2{std::max(74.f, s->D(60, 600).x), 600}));
    EXPECT_EQ(s->hintHand()->getPosition(), s->parkPosition());
}

// Faces sit on their bodies where heads belong: seen at their talking places.
TEST(KissScreen, CharactersStandAssembled)
{
    GameHarness h(kittest::startAt("Kiss_Screen", 1, kWide));
    auto* s = start(h);
    // Both walks are over by now, the prince's at 6 s and the mermaid's at 11 s. The faces go on
    // tilting by up to a degree, so the checks below are bounds and not exact places.
    h.advanceTo(12);
    struct Who {
        const char* who;
        eng::Sprite *body, *face, *limb;
    };
    for (const Who& w : {Who{"prince", s->princeBody(), s->princeFace(), s->princeHand()},
                         Who{"mermaid", s->mermaidBody(), s->mermaidFace(), s->mermaidHand()}}) {
        SCOPED_TRACE(w.who);
        const eng::Rect body = worldBox(w.body), face = worldBox(w.face), limb = worldBox(w.limb);
        // The face's middle lies over the body's width, in its upper part or above it.
        EXPECT_GT(face.getMidX(), body.getMinX());
        EXPECT_LT(face.getMidX(), body.getMaxX());
        // Three quarters up the body: for a body 400 high with its bottom at -100, the middle of
        // the face has to be above 200.
        EXPECT_GT(face.getMidY(), body.getMinY() + body.size.height * 0.75f);
        EXPECT_LT(face.getMinY(), body.getMaxY()) << "the head touches the body";
        // The arm overlaps the body.
        EXPECT_TRUE(limb.intersectsRect(body));
        // A bottom above minus the height means that the top is above 0. With the next check, the
        // window's lower edge has to cut through the body.
        EXPECT_GT(body.getMinY(), -body.size.height) << "standing on the bottom edge, not sunk below it";
        EXPECT_LT(body.getMinY(), 0);
    }
}

TEST(KissScreen, BothWalkInOneAfterTheOtherBobbing)
{
    GameHarness h(kittest::startAt("Kiss_Screen", 1, kWide));
    auto* s = start(h);
    const float ps = s->getPS(), sy = s->getSY();
    struct Walk {
        const char* who;
        eng::Sprite* holder;
        double from;
        float startX, toX, y;
    };
    // Places are in design units. Each walk covers 500 units in 5 s, and the mermaid sets off at 6
    // s, the moment the prince arrives.
    const Walk walks[] = {{"prince", s->princeHolder(), 1, 1200, 700, -170},
                          {"mermaid", s->mermaidHolder(), 6, -200, 300, -100}};
    h.advanceTo(1 - 2 * kFrame);
    for (const Walk& w : walks)
        EXPECT_EQ(w.holder->getPosition(), s->D(w.startX, w.y)) << w.who;
    for (const Walk& w : walks) {
        SCOPED_TRACE(w.who);
        // Linear: half way at half time, with a small bob all the way.
        float smallest = 1e9f, largest = 0;
        // The loop takes single frames because the bob's extremes have to be caught on the way. It
        // stops a frame short of the arrival, which is checked separately below.
        while (h.now() < w.from + 5 - kFrame) {
            h.step();
            // This applies during the prince's walk. By the time the loop runs for the mermaid it
            // is past 6 s and she is moving.
            if (h.now() < 6 - 2 * kFrame) {
                EXPECT_EQ(s->mermaidHolder()->getPosition(), s->D(-200, -100)) << "she waits for him";
            }
            smallest = std::min(smallest, w.holder->getScaleX());
            largest = std::max(largest, w.holder->getScaleX());
            // The bob is a change of scale, so the height stays fixed throughout.
            EXPECT_FLOAT_EQ(w.holder->getPositionY(), w.y * sy);
            // Half a frame to either side picks out the single frame nearest to the middle of the
            // walk, at 3.5 s for the prince and 8.5 s for the mermaid.
            if (std::abs(h.now() - (w.from + 2.5)) < kFrame / 2) {
                const float from = s->D(w.startX, w.y).x, to = s->D(w.toX, w.y).x;
                // The tolerance is a time turned into a distance: speed, which is the distance
                // over 5 s, times kTol. For the prince the middle is design x 950 and the speed
                // about 133 window units a second.
                EXPECT_NEAR(w.holder->getPositionX(), (from + to) / 2, std::abs(to - from) / 5 * kTol);
            }
        }
        // The frames need not fall exactly on the deepest point of a bob, so the 1% shrink is
        // checked with some slack.
        EXPECT_NEAR(smallest, 0.99f * ps, 1e-3f);
        EXPECT_FLOAT_EQ(largest, ps);
        h.advanceTo(w.from + 5 + kFrame);
        EXPECT_EQ(w.holder->getPosition(), s->D(w.toX, w.y));
        EXPECT_FLOAT_EQ(w.holder->getScaleX(), ps);
        EXPECT_FLOAT_EQ(w.holder->getScaleY(), ps);
        EXPECT_EQ(w.holder->getNumberOfRunningActions(), 0u) << "five bobs, then still";
    }
    // Checked a second time because the mermaid's whole walk has passed since the first.
    EXPECT_EQ(s->princeHolder()->getPosition(), s->D(700, -170)) << "the prince waits where he stopped";
    h.advanceTo(kLines[0].at - kFrame);
    EXPECT_TRUE(h.effectFiles().empty()) << "nothing is said before 12 s";
    EXPECT_EQ(s->talkPanel()->getOpacity(), 0);
}

TEST(KissScreen, EyelidsBlinkPrinceFromOneSecondMermaidFromTwo)
{
    GameHarness h(kittest::startAt("Kiss_Screen"));
    auto* s = start(h);
    struct Moment {
        double t;
        bool prince, mermaid; ///< eyelid shown
    };
    // An eyelid shows for 0.2 s and the blink repeats every 3.2 s: the prince's at 1, 4.2 and so
    // on, the tenth at 1 + 9 * 3.2 = 29.8; the mermaid's a second later, up to 30.8. The late
    // moments would reveal drift, and also show that blinking goes on during the kiss. They are in
    // rising order because one run passes through them all.
    const Moment moments[] = {{1 - kFrame, false, false},  {1 + kFrame, true, false},    {1.2 + kFrame, false, false},
                              {2 + kFrame, false, true},   {2.2 + kFrame, false, false}, {4.2 + kFrame, true, false},
                              {5.2 + kFrame, false, true}, {29.8 + kFrame, true, false}, {30 + kFrame, false, false},
                              {30.8 + kFrame, false, true}};
    for (const Moment& m : moments) {
        h.advanceTo(m.t);
        EXPECT_EQ(s->princeEyelid()->isVisible(), m.prince) << "at " << m.t;
        EXPECT_EQ(s->mermaidEyelid()->isVisible(), m.mermaid) << "at " << m.t;
    }
}

TEST(KissScreen, FacesTiltAndTheWaterWaves)
{
    GameHarness h(kittest::startAt("Kiss_Screen"));
    auto* s = start(h);
    // The limits start beyond every possible angle, so the first frame replaces both.
    float faceLo[2] = {1e9f, 1e9f}, faceHi[2] = {-1e9f, -1e9f};
    float highest = 0;
    eng::GridHolder* grid = s->waterGrid();
    while (h.now() < 8) {
        h.step();
        const eng::Sprite* faces[2] = {s->princeFace(), s->mermaidFace()};
        for (int i = 0; i < 2; ++i) {
            faceLo[i] = std::min(faceLo[i], faces[i]->getRotation());
            faceHi[i] = std::max(faceHi[i], faces[i]->getRotation());
        }
        // Fatal and repeated each frame, because the heights read next need a live grid.
        ASSERT_TRUE(grid->hasGrid());
        // Ten cells have eleven vertices along a side, so both ends are included: 121 vertices a
        // frame.
        for (int x = 0; x <= 10; ++x) {
            for (int y = 0; y <= 10; ++y) {
                highest = std::max(highest, std::abs(grid->vertexHeight(x, y)));
            }
        }
    }
    for (int i = 0; i < 2; ++i) {
        EXPECT_NEAR(faceLo[i], -1, 0.02f) << i;
        EXPECT_NEAR(faceHi[i], 0, 0.02f) << i;
    }
    EXPECT_EQ(grid->gridColumns(), 10);
    EXPECT_EQ(grid->gridRows(), 10);
    EXPECT_LE(highest, 10 + 1e-3f);
    // The lower bound rules out a grid that exists but lies flat; the one above it limits how far
    // the water may rise or sink.
    EXPECT_GT(highest, 5);
}

// The parameter is the value given to MUSIC: 1 for sound on, 0 for sound off.
class KissTimeline : public ::testing::TestWithParam<int32_t> {};

// The whole level with sound on and with sound off: the same moments either way.
TEST_P(KissTimeline, LinesKissAndPopupOnTime)
{
    const int32_t music = GetParam();
    // A marker no voice is expected to have as its id. With sound off it has to survive all five
    // lines, which proves that the level does not write to VocalSound.
    constexpr int32_t kOldVoice = 4242;
    GameHarness h(kittest::startAt("Kiss_Screen", 3, kWide));
    MUSIC = music;
    auto* s = start(h);
    // Planted after the screen has started, so whatever the start does to the slot cannot disturb
    // the marker.
    VocalSound = kOldVoice;
    std::set<std::string> princeSaid, mermaidSaid; // lip pictures seen while talking

    // Each pass follows one line: just before it, just after its start, after the fades, while the
    // lips move, and just after its end. The clock runs on from pass to pass, so the table has to
    // be in time order.
    for (size_t k = 0; k < std::size(kLines); ++k) {
        const Line& l = kLines[k];
        SCOPED_TRACE(eng::format("line %zu", k + 1));
        const std::string voice = voiceOf(k + 1);
        h.advanceTo(l.at - 2 * kFrame);
        EXPECT_EQ(s->lineCounter(), int(k + 1));
        // Until a line comes, the one before it stays on the panel.
        const uint8_t shown = k == 0 ? 0 : 255;
        EXPECT_EQ(s->speakerSign()->getOpacity(), shown);
        EXPECT_EQ(s->caption()->getOpacity(), shown);
        h.advanceTo(l.at + kFrame);
        const auto voiced = kittest::timesOf(h, "effect", "file", voice);
        if (music == 1) {
            // Fatal because the next check reads the first element. The count also shows that the
            // voice was not started twice.
            ASSERT_EQ(voiced.size(), 1u);
            EXPECT_NEAR(voiced[0], l.at, kTol);
            EXPECT_EQ(VocalSound, kittest::effectId(h, voice));
        } else {
            EXPECT_TRUE(voiced.empty());
            EXPECT_EQ(VocalSound, kOldVoice) << "sound off leaves the voice slot's id alone";
        }
        // Once the fades are done: text, sign side, panel.
        h.advanceTo(l.at + 0.5 + 2 * kFrame);
        EXPECT_EQ(s->dialogueText(int(k + 1)), l.text);
        EXPECT_EQ(s->caption()->getString(), l.text);
        EXPECT_EQ(s->caption()->getOpacity(), 255);
        EXPECT_EQ(s->speakerFlag(), l.right ? 1 : 0);
        EXPECT_EQ(kittest::pictureOf(s->speakerSign()), l.right ? "Talk_Sign_5.png" : "Talk_Sign_1.png");
        EXPECT_EQ(s->speakerSign()->getPosition(), l.right ? eng::Vec2(630, 150) : eng::Vec2(140, 150));
        EXPECT_EQ(s->speakerSign()->getOpacity(), 255);
        EXPECT_EQ(s->talkPanel()->getOpacity(), 255);
        // Only the speaker's lips move, through the speaker's own frames.
        while (h.now() < l.at + l.seconds - kFrame) {
            // The listener has no lip action at all, so two characters moving their lips at once
            // would fail on that frame.
            EXPECT_EQ(s->princeLips()->getNumberOfRunningActions() > 0, l.right);
            EXPECT_EQ(s->mermaidLips()->getNumberOfRunningActions() > 0, !l.right);
            princeSaid.insert(kittest::pictureOf(s->princeLips()));
            mermaidSaid.insert(kittest::pictureOf(s->mermaidLips()));
            h.step();
        }
        h.advanceTo(l.at + l.seconds + kFrame);
        EXPECT_EQ(s->princeLips()->getNumberOfRunningActions(), 0u);
        EXPECT_EQ(s->mermaidLips()->getNumberOfRunningActions(), 0u);
        EXPECT_EQ(kittest::pictureOf(s->princeLips()), "KS_C1_Lips_1.png");
        EXPECT_EQ(kittest::pictureOf(s->mermaidLips()), "KS_C2_Lips_1.png");
        if (music == 1) {
            EXPECT_NEAR(kittest::stopTime(h, kittest::effectId(h, voice)), l.at + l.seconds, kTol)
                << "a voice still playing is cut off when its line ends";
        }
    }
    // Equality works both ways: every frame of the animation was seen, and no picture of the other
    // character. The listener's closed lips are collected too, but that picture is in the set
    // anyway.
    EXPECT_EQ(princeSaid, (std::set<std::string>{"KS_C1_Lips_1.png", "KS_C1_Lips_2.png", "KS_C1_Lips_3.png"}));
    EXPECT_EQ(mermaidSaid, (std::set<std::string>{"KS_C2_Lips_1.png", "KS_C2_Lips_2.png", "KS_C2_Lips_3.png",
                                                  "KS_C2_Lips_4.png", "KS_C2_Lips_5.png"}));

    // After the last line everything of the talk is hidden and stays so.
    EXPECT_EQ(s->lineCounter(), 6);
    // The fade out ends at 25.5 s, half a second before the kiss begins.
    h.advanceTo(kLastLineEnds + 0.5 + kFrame);
    EXPECT_EQ(s->talkPanel()->getOpacity(), 0);
    EXPECT_EQ(s->caption()->getOpacity(), 0);
    EXPECT_EQ(s->speakerSign()->getOpacity(), 0);

    // The kiss: 1 s after the last line both step closer and the heart appears.
    h.advanceTo(kKissAt - kFrame);
    EXPECT_EQ(s->princeHolder()->getPosition(), s->D(700, -170));
    EXPECT_EQ(s->mermaidHolder()->getPosition(), s->D(300, -100));
    EXPECT_FALSE(s->heartBack()->isVisible());
    h.advanceTo(kKissAt + kFrame);
    // A jump and not a walk: two frames earlier both were still at their talking places. Each
    // moves 120 design units inwards, which brings them from 400 apart to 160.
    EXPECT_EQ(s->princeHolder()->getPosition(), s->D(580, -170));
    EXPECT_EQ(s->mermaidHolder()->getPosition(), s->D(420, -100));
    EXPECT_EQ(kittest::pictureOf(s->mermaidHand()), "KS_C2_Hand_2.png");
    // The second hand picture needs an anchor of its own, so picture and anchor have to change
    // together, here and again when the kiss ends.
    EXPECT_EQ(s->mermaidHand()->getAnchorPoint(), eng::Vec2(0, 0.8f));
    EXPECT_TRUE(s->heartBack()->isVisible());
    EXPECT_TRUE(s->heartClip()->isVisible());
    EXPECT_EQ(COMP_LVL_1, 0);

    // The fill rises linearly from design y 0 to 180 over 9.5 s, then rests.
    for (double f : {0.25, 0.5, 0.75}) {
        // At a quarter of the way, 26 + 2.375 = 28.375 s, the fill is at y 45. The tolerance is
        // its speed, 180 / 9.5 or about 19 units a second, times kTol.
        h.advanceTo(kKissAt + 9.5 * f);
        EXPECT_NEAR(s->heartFill()->getPositionY(), 180 * f, 180 / 9.5 * kTol) << f;
        EXPECT_FLOAT_EQ(s->heartFill()->getPositionX(), s->D(500, 0).x);
    }
    h.advanceTo(kKissAt + 9.5 + kFrame);
    EXPECT_EQ(s->heartFill()->getPosition(), s->D(500, 180));
    // The fill arrives at 35.5 s and rests for half a second. Up to the last frame of the kiss the
    // pair stays close and the level does not yet count as done.
    h.advanceTo(kKissEnds - kFrame);
    EXPECT_TRUE(s->heartClip()->isVisible());
    EXPECT_EQ(s->princeHolder()->getPosition(), s->D(580, -170));
    EXPECT_EQ(kittest::timesOf(h, "store", "key", "COMP_LVL_1_KEY").size(), 1u) << "only start-up's seed so far";

    // The end: both step back, the heart goes, the popup follows at once.
    h.advanceTo(kKissEnds + kFrame);
    EXPECT_EQ(s->princeHolder()->getPosition(), s->D(700, -170));
    EXPECT_EQ(s->mermaidHolder()->getPosition(), s->D(300, -100));
    EXPECT_EQ(kittest::pictureOf(s->mermaidHand()), "KS_C2_Hand_1.png");
    EXPECT_EQ(s->mermaidHand()->getAnchorPoint(), eng::Vec2(0, 1));
    EXPECT_FALSE(s->heartBack()->isVisible());
    EXPECT_FALSE(s->heartClip()->isVisible());
    EXPECT_EQ(COMP_LVL_1, 1);
    // Start-up seeds the key at 0 s on a first run; the level writes it once.
    const auto stored = kittest::timesOf(h, "store", "key", "COMP_LVL_1_KEY");
    // Two writes are expected, the seed and the completion; the fatal check guards the two reads
    // that follow.
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_EQ(stored[0], 0);
    EXPECT_NEAR(stored[1], kKissEnds, kTol);
    // The completion has to reach the stored settings as well as the global checked above.
    EXPECT_EQ(h.engine().settings().getIntegerForKey("COMP_LVL_1_KEY"), 1);
    for (const char* fanfare : {"Sparkle_S_1.mp3", "Well_Done.mp3"}) {
        const auto played = kittest::timesOf(h, "effect", "file", fanfare);
        if (music == 1) {
            ASSERT_EQ(played.size(), 1u) << fanfare;
            EXPECT_NEAR(played[0], kKissEnds, kTol) << fanfare;
        } else {
            EXPECT_TRUE(played.empty()) << fanfare;
        }
    }
    h.advanceTo(kKissEnds + 2 + kFrame);
    EXPECT_EQ(s->popupBackground()->getOpacity(), 255);
    EXPECT_NEAR(s->popupFrame()->getPositionY(), 384, 1e-3);
    EXPECT_EQ(s->hintHand()->getPosition(), s->parkPosition()) << "the hand stays parked the whole level";
    EXPECT_EQ(s->lineCounter(), 6);
    // Nothing more is said, and nothing but the fanfare was played.
    h.advance(10);
    // The trace is not cleared in this test, so the list covers the whole run and its order
    // matters: five voices, then the two fanfares. With sound off it stays empty.
    std::vector<std::string> expected;
    if (music == 1) {
        for (size_t k = 1; k <= std::size(kLines); ++k)
            expected.push_back(voiceOf(k));
        expected.push_back("Sparkle_S_1.mp3");
        expected.push_back("Well_Done.mp3");
    }
    EXPECT_EQ(h.effectFiles(), expected);
}

// The names replace the bare index in the test's name, giving .../On and .../Off.
INSTANTIATE_TEST_SUITE_P(Sound, KissTimeline, ::testing::Values(1, 0),
                         [](const auto& info) { return info.param == 1 ? "On" : "Off"; });

// The heart is empty when it appears and full when the fill has risen: the
// fill picture, at its two places, against the mask it shows through.
TEST(KissScreen, HeartFillsFromEmptyToFull)
{
    GameHarness h(kittest::startAt("Kiss_Screen", 1, kWide));
    auto* s = start(h);
    h.advanceTo(kKissAt + kFrame);
    const eng::Rect mask = s->heartMask()->getBoundingBox();
    const eng::Rect empty = s->heartFill()->getBoundingBox();
    // The mask's bottom is at y 180 and the fill's at 0, so the fill may be at most 181 high; a
    // taller picture would show in the heart before it starts to fill.
    EXPECT_LE(empty.getMaxY(), mask.getMinY() + 1) << "nothing of the fill shows at first";
    EXPECT_LE(empty.getMinX(), mask.getMinX());
    EXPECT_GE(empty.getMaxX(), mask.getMaxX());
    h.advanceTo(kKissAt + 9.5 + kFrame);
    const eng::Rect full = s->heartFill()->getBoundingBox();
    // After the rise both bottoms are at 180, so the fill has to be at least as tall as the mask
    // to cover it.
    EXPECT_LE(full.getMinY(), mask.getMinY());
    EXPECT_GE(full.getMaxY(), mask.getMaxY()) << "the risen fill covers the whole mask";
    EXPECT_LE(full.getMinX(), mask.getMinX());
    EXPECT_GE(full.getMaxX(), mask.getMaxX());
    // The heart's back and its mask are the same shape in the same place.
    EXPECT_EQ(s->heartBack()->getBoundingBox().size.width, mask.size.width);
    EXPECT_EQ(s->heartBack()->getBoundingBox().origin, mask.origin);
}

// Leaving before the end: a new level map at once, the voice cut, nothing more
// of this level happens.
TEST(KissScreen, LeavingEndsTheLevelAtOnce)
{
    struct Case {
        const char* name;
        double at;
        bool button;   ///< the back button, else the back key
        int voiceLine; ///< the line being spoken, 0 for none
    };
    const Case cases[] = {
        {"button during line 2", 16, true, 2},
        {"key during line 5", 24, false, 5},
        {"button while walking in", 3, true, 0},
        {"key during the kiss", 30, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameHarness h(kittest::startAt("Kiss_Screen", 1, kWide));
        auto* s = start(h);
        h.advanceTo(c.at);
        const int64_t voice = c.voiceLine ? kittest::effectId(h, voiceOf(size_t(c.voiceLine))) : -1;
        // A found voice has an id of 0 or more. Without this check a failed lookup would turn up
        // later as a puzzling stop time.
        if (c.voiceLine) {
            ASSERT_GE(voice, 0);
        }
        // From here on the trace holds just what leaving causes. The seeding of COMP_LVL_1_KEY at
        // start-up is dropped too, which is why no write at all is expected below. The voice's id
        // has been taken beforehand.
        h.trace().clear();
        if (c.button) {
            const eng::Vec2 p = kittest::tapPoint(s->backButton());
            h.tap(p.x, p.y);
        } else {
            h.key(eng::kKeyBack);
        }
        EXPECT_EQ(kittest::sceneSwitches(h), (std::vector<std::string>{"Level_Screen@0.5"}));
        EXPECT_EQ(kittest::timesOf(h, "effect", "file", "Tap_3.mp3").size(), c.button ? 1u : 0u);
        if (c.voiceLine) {
            EXPECT_NEAR(kittest::stopTime(h, voice), c.at, kTol) << "the level map stops the voice";
        }
        h.advance(15);
        for (const auto& e : h.events("effect"))
            EXPECT_EQ(e.str("file").rfind("Vocal_L8_", 0), std::string::npos) << e.str("file");
        EXPECT_TRUE(kittest::timesOf(h, "store", "key", "COMP_LVL_1_KEY").empty());
        EXPECT_EQ(COMP_LVL_1, 0);
    }
}

TEST(KissScreen, OtherKeysAndTapsChangeNothing)
{
    GameHarness h(kittest::startAt("Kiss_Screen"));
    auto* s = start(h);
    h.advanceTo(13);
    h.trace().clear();
    h.key(4);
    h.tap(512, 400);
    h.tap(900, 700);
    h.advanceTo(kLines[1].at + kFrame);
    EXPECT_EQ(h.screen<Kiss_Screen>(), s);
    EXPECT_EQ(kittest::sceneSwitches(h), std::vector<std::string>{});
    EXPECT_EQ(s->lineCounter(), 2) << "a touch never skips a line";
    EXPECT_EQ(kittest::timesOf(h, "effect", "file", voiceOf(2)).size(), 1u);
    // The log entry proves that the tap reached the screen, so the checks above do not pass merely
    // because the touch was lost.
    EXPECT_EQ(kittest::timesOf(h, "log", "text", "x==>900.000000,y==>700.000000").size(), 1u);
}

// Replay: a fresh level from its start; a second click during the fade does nothing.
TEST(KissScreen, ReplayStartsAgainFromTheWalkIn)
{
    GameHarness h(kittest::startAt("Kiss_Screen", 1, kWide));
    auto* s = start(h);
    // The popup has finished coming in 2 s after the kiss ends, so its buttons are in their final
    // places when the tap points are taken.
    h.advanceTo(kKissEnds + 2.1);
    h.trace().clear();
    const eng::Vec2 replay = kittest::tapPoint(s->replayButton());
    h.tap(replay.x, replay.y);
    h.advance(0.3);
    h.tap(replay.x, replay.y);
    const eng::Vec2 home = kittest::tapPoint(s->homeButton());
    h.tap(home.x, home.y);
    EXPECT_EQ(kittest::sceneSwitches(h), (std::vector<std::string>{"Kiss_Screen@1.0"}));
    EXPECT_EQ(kittest::timesOf(h, "effect", "file", "Sparkle_S_7.mp3").size(), 1u)
        << "during the fade nothing reacts a second time";
    // The time of the switch is kept as the zero of the new visit's clock.
    const double switchedAt = h.events("scene").at(0).t;

    // With the 0.3 s already waited, this goes past the change of scene, so the harness now gives
    // the new screen.
    h.advance(1.1);
    auto* fresh = h.screen<Kiss_Screen>();
    ASSERT_NE(fresh, nullptr);
    ASSERT_NE(fresh, s);
    EXPECT_EQ(fresh->lineCounter(), 1);
    EXPECT_EQ(fresh->speakerFlag(), 1);
    // A bound and not an exact place: about 1.4 s into the new visit he has been walking for some
    // 0.4 s and is near design x 1160. The mermaid waits until 6 s, so her place can be exact.
    EXPECT_GT(fresh->princeHolder()->getPositionX(), fresh->D(1024, 0).x) << "the prince is off screen again";
    EXPECT_EQ(fresh->mermaidHolder()->getPosition(), fresh->D(-200, -100));
    EXPECT_FALSE(fresh->heartBack()->isVisible());
    EXPECT_FALSE(fresh->heartClip()->isVisible());
    EXPECT_EQ(fresh->heartFill()->getPosition(), fresh->D(500, 0));
    EXPECT_EQ(kittest::pictureOf(fresh->mermaidHand()), "KS_C2_Hand_1.png");
    EXPECT_EQ(fresh->popupBackground()->getOpacity(), 0);
    EXPECT_EQ(fresh->replayButton()->getTag(), 1);
    // Its first line comes 12 s after it was made, as the first visit's did.
    h.advanceTo(switchedAt + 12 + 2 * kFrame);
    // The trace was cleared before the replay, so the first visit's voice is not counted.
    const auto voiced = kittest::timesOf(h, "effect", "file", voiceOf(1));
    ASSERT_EQ(voiced.size(), 1u);
    EXPECT_NEAR(voiced[0], switchedAt + 12, kTol);
    // The completion earned on the first visit survives the replay.
    EXPECT_EQ(COMP_LVL_1, 1);
}

} // namespace
