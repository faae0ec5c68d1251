// Level 2 and the tool mechanic it is built on: taking the offered tool, the
// tool and its hit dot following the finger, the four task rules, the looped
// rub sound, completion and hand-over, the automatic pans with input off, and
// the popup at the end; then the whole level from its walkthrough script.
#include "app/Globals.h"
#include "engine/platform/headless/Script.h"
#include "engine/scene/ParticleSystem.h"
#include "kit/TapArea.h"
#include "levels/CleanUp_Screen.h"
#include "tests/kit/KitTest.h"
#include "tests/levels/LevelTest.h"

#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <sstream>

using kittest::kFrame;
using kittest::pictureOf;
using testsupport::GameHarness;

namespace {

using leveltest::expectNear;

using leveltest::kTol;
// Task 4 ends with one pan, when the character rises, and task 5 with the other, when she sinks
// back. Input is off for its whole length, so a test has to let it pass before it can take another
// tool.
constexpr double kPan = 2; // seconds of each automatic pan

// Far from every target: the tools do nothing here.
constexpr eng::Vec2 kNowhere{750, 650};
// Where each tool works (design points of the finger).
constexpr eng::Vec2 kFaceRub{512, 543};
constexpr eng::Vec2 kSprayAt{512, 330};
constexpr eng::Vec2 kTailRub{512, 384};
// The tweezers' tips are under the finger: the plate's middle.
constexpr eng::Vec2 kOverPlate{150, 150};

// Design points where flakes 1 to 5 and, below, smudges 1 to 5 are laid out. The arrays start at 0
// while the scene counts from 1, hence the i - 1 wherever they are read. The layout test compares
// them with the real sprites, so a moved sprite shows up there first.
const eng::Vec2 kFlakes[] = {{460, 461}, {511, 661}, {584, 485}, {609, 326}, {511, 299}};
const eng::Vec2 kSmudges[] = {{517, 434}, {497, 598}, {548, 511}, {510, 313}, {420, 347}};

eng::Vec2 fingerForFlake(int i)
{
    return kFlakes[i - 1];
}
eng::Vec2 fingerForSmudge(int i)
{
    return {kSmudges[i - 1].x + 15, kSmudges[i - 1].y - 85};
}

// Ids of the logged plays of one file, in log order. The size tells how often a loop was started
// since the harness began, and an id lets a test ask the audio whether that very loop still runs.
std::vector<int64_t> idsOf(const GameHarness& h, const std::string& file)
{
    std::vector<int64_t> out;
    for (const auto& e : h.events("effect"))
        if (e.str("file") == file) out.push_back(e.integer("id"));
    return out;
}

/// Positions of the bursts from `file` on the layer (z 100), oldest first.
std::vector<eng::Vec2> burstsOf(const eng::Node* layer, const char* file)
{
    // The file name is not compared; a system is created from the file just to have its settings
    // to match against. Two files with the same particle limit, duration and texture would count
    // as one here.
    const eng::ParticleConfig& want = eng::ParticleSystem::create(file)->config();
    std::vector<eng::Vec2> out;
    // Direct children of the layer are searched and nothing deeper, so the spray particle, which
    // hangs under the sprayer's picture, is not among them. The positions returned are layer
    // positions, which is why tests compare them with s->D(...).
    for (const eng::Node* n : layer->getChildren()) {
        auto* p = dynamic_cast<const eng::ParticleSystem*>(n);
        if (!p || n->getLocalZOrder() != 100) continue;
        const eng::ParticleConfig& c = p->config();
        if (c.maxParticles == want.maxParticles && c.duration == want.duration && c.textureFile == want.textureFile)
            out.push_back(n->getPosition());
    }
    return out;
}

class CleanUp : public leveltest::ToolLevelTest<CleanUp_Screen> {
protected:
    CleanUp() : ToolLevelTest("CleanUp_Screen") {}

    /// Tasks before `n` done through the scene's task members.
    void skipTo(int n)
    {
        if (n > 1) s->tools().check(1, kit::ToolTasks::kParts);
        if (n > 2) s->tools().complete(2);
        if (n > 3) s->tools().check(3, kit::ToolTasks::kParts);
        if (n > 4) {
            s->tools().complete(4);
            h->advance(kPan + 2 * kFrame);
        }
        ASSERT_EQ(s->taskStep(), n);
    }
    /// Effects played since `mark` (a count of effect events).
    size_t effectMark() const { return h->effectFiles().size(); }
    /// The completion of task n: praise, sparkles, desk done and back, tool parked.
    void expectCompleted(int n, size_t mark, size_t cleanBurstsBefore) const
    {
        SCOPED_TRACE(eng::format("task %d", n));
        EXPECT_EQ(s->taskStep(), n + 1);
        EXPECT_EQ(s->toolDrag(), 0);
        EXPECT_EQ(tools().desk(n)->getTag(), kit::ToolTasks::kDeskDone);
        EXPECT_TRUE(tools().desk(n)->isVisible());
        expectParked(n);
        EXPECT_EQ(VocalSoundFlag, 0);
        const auto played = leveltest::effectsSince(*h, mark);
        ASSERT_GE(played.size(), 2u);
        EXPECT_EQ(played[played.size() - 2], "Sparkle_S_1.mp3");
        const std::string& praise = played.back();
        ASSERT_EQ(praise.size(), std::string("Vocal_S_1.mp3").size()) << praise;
        EXPECT_EQ(praise.substr(0, 8), "Vocal_S_");
        EXPECT_GE(praise[8], '1');
        EXPECT_LE(praise[8], '9');
        const auto clean = burstsOf(s, "ALL_Clean.plist");
        ASSERT_GT(clean.size(), cleanBurstsBefore);
        EXPECT_EQ(clean.back(), s->D(512, 384)) << "sparkles over the whole scene";
    }
};

// --- the scene as it is created ------------------------------------------------------

TEST_F(CleanUp, LayoutAtCreation)
{
    start({1365, 768});
    EXPECT_EQ(pictureOf(s->backgroundSprite()), "Play_BG_4.png");
    EXPECT_EQ(s->taskStep(), 1);
    EXPECT_EQ(s->toolDrag(), 0);
    EXPECT_EQ(tools().pieceHeld(), 0);
    EXPECT_EQ(tools().sprayCount(), 0);
    EXPECT_EQ(tools().sprayAnimOn(), 0);

    eng::Sprite* holder = s->holder();
    EXPECT_EQ(pictureOf(holder), "CS_Body.png");
    EXPECT_EQ(holder->getPosition(), s->D(512, 330));
    EXPECT_EQ(holder->getOpacity(), 0);
    EXPECT_EQ(holder->getLocalZOrder(), 1);
    EXPECT_FLOAT_EQ(holder->getScaleX(), s->getPS());

    struct Part {
        const char* what;
        eng::Sprite* node;
        const char* picture;
        eng::Node* parent;
        eng::Vec2 at, anchor;
        int z;
        bool mirrored;
    };
    const Part parts[] = {
        {"left shoulder", s->shoulder(true), "CS_Sholder.png", holder, {20, 246}, {0.8f, 0.8f}, 0, true},
        {"right shoulder", s->shoulder(false), "CS_Sholder.png", holder, {145, 246}, {0.2f, 0.8f}, 0, false},
        {"left hand", s->hand(true), "CS_Hand.png", s->shoulder(true), {0, 12}, {0.8f, 0.9f}, 0, true},
        {"right hand", s->hand(false), "CS_Hand.png", s->shoulder(false), {63, 16}, {0.2f, 0.9f}, 0, false},
        {"body", s->body(), "CS_Body.png", holder, {84.5f, 155}, {0.5f, 0.5f}, 1, false},
        {"face", s->face(), "CS_Face.png", s->body(), {85, 310}, {0.5f, 0.1f}, 1, false},
        {"eyes", s->eyes(), "CS_Eyes.png", s->face(), {0, 0}, {0, 0}, 0, true},
        {"lips", s->lips(), "CS_Lips_1.png", s->face(), {0, 0}, {0, 0}, 0, true},
        {"face stain", s->faceStain(), "CS_Face_Dust.png", s->face(), {82, 0}, {0.5f, 0}, 0, false},
        {"tail", s->tail(), "CS_Tail.png", s->body(), {86, 65}, {0.75f, 0.9f}, 0, false},
        {"tail stain", s->tailStain(), "CS_Tail_Dust.png", s->tail(), {0, 0}, {0, 0}, 0, false},
        {"hair", s->hair(), "CS_Hair.png", s->face(), {85, 185}, {0.5f, 0.9f}, 0, false},
    };
    for (const Part& p : parts) {
        SCOPED_TRACE(p.what);
        EXPECT_EQ(pictureOf(p.node), p.picture);
        EXPECT_EQ(p.node->getParent(), p.parent);
        EXPECT_EQ(p.node->getPosition(), p.at);
        EXPECT_EQ(p.node->getAnchorPoint(), p.anchor);
        EXPECT_EQ(p.node->getLocalZOrder(), p.z);
        EXPECT_EQ(p.node->isFlippedX(), p.mirrored);
        EXPECT_FLOAT_EQ(p.node->getScaleX(), 1);
    }
    EXPECT_EQ(s->faceStain()->getOpacity(), 255);
    EXPECT_EQ(s->tailStain()->getOpacity(), 255);

    // The hidden copies of the stains lie under the background.
    struct Hidden {
        eng::Sprite* node;
        const char* picture;
        eng::Vec2 at;
    };
    for (const Hidden& t : {Hidden{s->faceTarget(), "CS_Face_Dust.png", {512, 543}},
                            Hidden{s->tailTarget(), "CS_Tail_Dust.png", {512, 384}}}) {
        SCOPED_TRACE(t.picture);
        EXPECT_EQ(pictureOf(t.node), t.picture);
        EXPECT_EQ(t.node->getParent(), s);
        EXPECT_EQ(t.node->getPosition(), s->D(t.at));
        EXPECT_EQ(t.node->getLocalZOrder(), -1);
        EXPECT_EQ(t.node->getOpacity(), 255);
        EXPECT_FLOAT_EQ(t.node->getScaleX(), s->getPS());
    }

    EXPECT_EQ(pictureOf(tools().tray()), "Tool_Panel.png");
    EXPECT_EQ(tools().tray()->getAnchorPoint(), eng::Vec2(1, 0.5f));
    EXPECT_EQ(tools().tray()->getPosition(), s->D(1024, 280));
    EXPECT_EQ(tools().tray()->getLocalZOrder(), 4);
    EXPECT_EQ(pictureOf(tools().plate()), "Plate.png");
    EXPECT_EQ(tools().plate()->getPosition(), s->D(150, 150));
    EXPECT_EQ(tools().plate()->getLocalZOrder(), 9);
    EXPECT_FALSE(tools().plate()->isVisible());
    EXPECT_EQ(pictureOf(tools().plateDot()), "dott_sprite.png");
    EXPECT_EQ(tools().plateDot()->getPosition(), s->D(150, 150));
    EXPECT_EQ(tools().plateDot()->getLocalZOrder(), -1);

    const eng::Vec2 anchors[] = {{0.06f, 0.84f}, {0.5f, 0.7f}, {0.9f, 0.1f}, {0.3f, 0.1f}, {0.5f, 0.5f}};
    for (int i = 1; i <= 5; ++i) {
        SCOPED_TRACE(eng::format("number %d", i));
        eng::Sprite* d = tools().desk(i);
        EXPECT_EQ(pictureOf(d), eng::format("CS_Tool_Desk_%d.png", i));
        EXPECT_EQ(d->getPosition(), s->D(956, 480 - 100 * float(i - 1)));
        EXPECT_EQ(d->getLocalZOrder(), 5);
        EXPECT_EQ(d->getTag(), 1);
        EXPECT_TRUE(d->isVisible());
        EXPECT_FLOAT_EQ(d->getScaleX(), s->getPS());
        eng::Sprite* tool = tools().toolUp(i);
        EXPECT_EQ(pictureOf(tool), eng::format("CS_Tool_Up_%d.png", i));
        EXPECT_EQ(tool->getAnchorPoint(), anchors[i - 1]);
        EXPECT_EQ(tool->getLocalZOrder(), 10);
        eng::Sprite* dot = tools().hitDot(i);
        EXPECT_EQ(pictureOf(dot), "dott_sprite.png");
        EXPECT_EQ(dot->getLocalZOrder(), -1);
        EXPECT_FLOAT_EQ(dot->getScaleX(), (i == 1 ? 0.4f : 1.0f) * s->getPS());
        EXPECT_FLOAT_EQ(dot->getScaleY(), (i == 1 ? 0.4f : 1.0f) * s->getPS());
        expectParked(i);

        eng::Sprite* flake = tools().piece(i);
        EXPECT_EQ(pictureOf(flake), eng::format("CS_T1_Dust_%d.png", i));
        EXPECT_EQ(flake->getPosition(), s->D(kFlakes[i - 1]));
        EXPECT_EQ(flake->getLocalZOrder(), 2);
        EXPECT_EQ(flake->getTag(), 1);
        eng::Sprite* smudge = tools().stain(i);
        EXPECT_EQ(pictureOf(smudge), eng::format("CS_T3_Dust_%d.png", i));
        EXPECT_EQ(smudge->getPosition(), s->D(kSmudges[i - 1]));
        EXPECT_EQ(smudge->getLocalZOrder(), 2);
        EXPECT_EQ(smudge->getTag(), 1);
        EXPECT_EQ(smudge->getOpacity(), 255);

        // Plate pieces: drawn at random once, on the plate's own units.
        eng::Sprite* p = tools().platePiece(i);
        EXPECT_EQ(pictureOf(p), "CS_T1_Dust_2.png");
        EXPECT_EQ(p->getParent(), tools().plate());
        EXPECT_FALSE(p->isVisible());
        EXPECT_FLOAT_EQ(p->getScaleX(), 1);
        const eng::Vec2 a = p->getAnchorPoint(), at = p->getPosition();
        EXPECT_TRUE(a.x >= 0 && a.x < 1 && a.y >= 0 && a.y < 1) << a.x << "," << a.y;
        EXPECT_TRUE(at.x >= 60 && at.x <= 160 && at.x == float(int(at.x))) << at.x;
        EXPECT_TRUE(at.y >= 70 && at.y <= 80 && at.y == float(int(at.y))) << at.y;
        EXPECT_TRUE(p->getRotation() >= 1 && p->getRotation() <= 360) << p->getRotation();
    }
    // Five different draws.
    EXPECT_NE(tools().platePiece(1)->getRotation(), tools().platePiece(2)->getRotation());
}

TEST_F(CleanUp, FirstHintBlinksAndSwayingHands)
{
    start();
    expectHint(1, {460, 461}); // flake 1: the tweezers' tips are under the finger
    // Blinks: closed from 1 s for 0.2 s; hands swing to ±2° over 2 s.
    start();
    h->advanceTo(1 + 2 * kFrame);
    EXPECT_EQ(pictureOf(s->eyes()), "CS_Close.png");
    h->advanceTo(1.2 + 2 * kFrame);
    EXPECT_EQ(pictureOf(s->eyes()), "CS_Eyes.png");
    h->advanceTo(2 + kFrame);
    EXPECT_NEAR(s->hand(true)->getRotation(), 2, 0.05f);
    EXPECT_NEAR(s->hand(false)->getRotation(), -2, 0.05f);
    EXPECT_GT(s->tail()->getNumberOfRunningActions(), 0u) << "the tail sways";
}

// --- taking a tool and dragging it ------------------------------------------------------

TEST_F(CleanUp, OnlyTheOfferedToolCanBeTaken)
{
    start();
    struct Miss {
        const char* what;
        eng::Vec2 at;
        int wrongDesk;     ///< the desk of another tool that answers "not yet", or 0
        const char* sound; ///< what answers the touch: "not yet", a giggle, or nothing
    };
    const Miss misses[] = {
        {"desk 2 (a later tool)", {956, 380}, 2, "Not_Yet.mp3"},
        {"desk 5", {956, 80}, 5, "Not_Yet.mp3"},
        {"the character", {512, 384}, 0, "Giggle.mp3"},
        {"just beside desk 1's tap area", {956 - kit::kMinTap / 2 - 5, 480}, 0, nullptr},
        {"the tray below the desks, in desk 5's tap area", {956, 30}, 5, "Not_Yet.mp3"},
    };
    for (const Miss& m : misses) {
        SCOPED_TRACE(m.what);
        h->advance(0.5); // the last row's wobble is over
        const size_t mark = effectMark();
        down(m.at);
        EXPECT_EQ(s->toolDrag(), 0);
        strokes(fingerForFlake(1), 3);
        move(kOverPlate);
        up(kOverPlate);
        EXPECT_EQ(leveltest::effectsSince(*h, mark),
                  m.sound ? std::vector<std::string>{m.sound} : std::vector<std::string>{});
        for (int n = 1; n <= 5; ++n) {
            EXPECT_TRUE(tools().desk(n)->isVisible());
            EXPECT_EQ(tools().desk(n)->getNumberOfRunningActions() > 0, n == m.wrongDesk) << n << " wobbles";
            expectParked(n);
        }
        EXPECT_EQ(tools().piece(1)->getTag(), kit::ToolTasks::kPieceInPlace);
        EXPECT_NE(s->hintHand()->getPosition(), s->parkPosition()) << "the hint goes on";
    }

    // Desk 1 is taken: tap, hint parked at its full scale; the desk stays until the first move.
    const size_t mark = effectMark();
    h->advance(0.7); // the hand somewhere along its slide
    take(1);
    EXPECT_EQ(s->toolDrag(), 1);
    EXPECT_EQ(leveltest::effectsSince(*h, mark), std::vector<std::string>{"Tap_1.mp3"});
    EXPECT_EQ(s->hintHand()->getPosition(), s->parkPosition());
    EXPECT_EQ(s->hintHand()->getNumberOfRunningActions(), 0u);
    EXPECT_TRUE(tools().desk(1)->isVisible());
    up(desk(1));
    EXPECT_EQ(s->toolDrag(), 0);
    EXPECT_EQ(leveltest::effectsSince(*h, mark).back(), "Not_Yet.mp3") << "a tap is a try that did nothing";
    h->advance(kit::ToolTasks::kHintReturnSeconds - 0.1);
    EXPECT_EQ(s->hintHand()->getPosition(), s->parkPosition()) << "the hint waits 6 s";
    h->advance(0.2);
    expectNear(s->hintHand()->getPosition(), s->D(desk(1)), "the hint back at the desk", 30);

    // A finished task's desk is never taken again; the next one is.
    skipTo(2);
    take(1);
    EXPECT_EQ(s->toolDrag(), 0);
    move(kNowhere);
    EXPECT_TRUE(tools().desk(1)->isVisible());
    up(kNowhere);
    take(2);
    EXPECT_EQ(s->toolDrag(), 2);
}

// The parameter is the tool's number, 1 to 5, which is also the task that offers it.
class CleanUpFollow : public CleanUp, public ::testing::WithParamInterface<int> {};

// Each tool follows the finger, and its dot keeps one place on the tool's
// picture as it goes (at the pictures' scale, so on every screen). Where that
// place must be for the tool to work is shown by the hint hand: a finger that
// follows it gets every task done (tests/levels/hint_follow).
TEST_P(CleanUpFollow, ToolAndDotFollowTheFingerAndGoBackOnLift)
{
    const int n = GetParam();
    start({1365, 768});
    skipTo(n);
    take(n);
    std::optional<eng::Vec2> offset;
    for (eng::Vec2 finger : {eng::Vec2{700, 640}, eng::Vec2{760, 660}, kNowhere}) {
        move(finger);
        EXPECT_FALSE(tools().desk(n)->isVisible());
        const eng::Vec2 p = s->getTouchPoint();
        expectNear(p, s->D(finger), "touch point", 0.5f);
        EXPECT_EQ(tools().toolUp(n)->getPosition(), p);
        // The dot works on the tool's own picture (its tip, its sponge ...),
        // and keeps its offset from the finger in the picture's own units.
        const eng::Vec2 dot = tools().hitDot(n)->getPosition();
        EXPECT_TRUE(tools().toolUp(n)->getBoundingBox().containsPoint(dot)) << "on the tool";
        const eng::Vec2 own{(dot.x - p.x) / s->getPS(), (dot.y - p.y) / s->getPS()};
        if (offset) {
            expectNear(own, *offset, "the dot keeps its place on the tool");
        }
        offset = own;
    }
    EXPECT_EQ(s->hintHand()->getPosition(), s->parkPosition());
    up(kNowhere);
    EXPECT_EQ(s->toolDrag(), 0);
    EXPECT_TRUE(tools().desk(n)->isVisible());
    expectParked(n);
    EXPECT_EQ(pictureOf(tools().toolUp(n)), eng::format("CS_Tool_Up_%d.png", n));
    // Moves after the lift do nothing.
    move(kFaceRub);
    EXPECT_EQ(tools().toolUp(n)->getPosition(), s->parkPosition());
    EXPECT_EQ(s->taskStep(), n);
}

// Range leaves out its upper end, so this runs tools 1 to 5 and names the tests Tool1 to Tool5.
INSTANTIATE_TEST_SUITE_P(Tools, CleanUpFollow, ::testing::Range(1, 6),
                         [](const auto& info) { return eng::format("Tool%d", info.param); });

// --- task 1: tweezers, pick and drop ---------------------------------------------------------

TEST_F(CleanUp, TweezersPickFlakesAndDropThemOnThePlate)
{
    start();
    std::vector<eng::Vec2> platePlaces, plateAnchors;
    std::vector<float> plateTurns;
    for (int i = 1; i <= 5; ++i) {
        platePlaces.push_back(tools().platePiece(i)->getPosition());
        plateAnchors.push_back(tools().platePiece(i)->getAnchorPoint());
        plateTurns.push_back(tools().platePiece(i)->getRotation());
    }
    take(1);

    // Flake 3 first: taken, hidden, held in the tweezers; the plate shows up.
    size_t mark = effectMark();
    move(fingerForFlake(3));
    EXPECT_EQ(leveltest::effectsSince(*h, mark), std::vector<std::string>{"Twizzer.mp3"});
    EXPECT_EQ(tools().pieceHeld(), 1);
    EXPECT_EQ(tools().piece(3)->getTag(), kit::ToolTasks::kPieceHeld);
    EXPECT_FALSE(tools().piece(3)->isVisible());
    EXPECT_EQ(pictureOf(tools().toolUp(1)), "CS_Tool_Up_1x.png");
    // What the child sees on the flake is the tweezers' tips (drawn 6 % from
    // the picture's left and 16 % from its top): they are under the finger.
    const eng::Rect drawn = tools().toolUp(1)->getBoundingBox();
    expectNear({drawn.getMinX() + 0.06f * drawn.size.width, drawn.getMaxY() - 0.16f * drawn.size.height},
               s->D(kFlakes[2]), "tips on the flake", 0.5f);
    EXPECT_TRUE(tools().plate()->isVisible());
    ASSERT_EQ(burstsOf(s, "Touch_Part.plist").size(), 1u);
    EXPECT_EQ(burstsOf(s, "Touch_Part.plist").back(), s->D(kFlakes[2]));

    // While one is held no other is taken; just beside the plate (220 × 140
    // about its middle) nothing drops.
    mark = effectMark();
    strokes(fingerForFlake(1), 2);
    EXPECT_EQ(tools().piece(1)->getTag(), kit::ToolTasks::kPieceInPlace);
    move({kOverPlate.x + 125, kOverPlate.y});
    move({kOverPlate.x, kOverPlate.y + 85});
    EXPECT_EQ(tools().piece(3)->getTag(), kit::ToolTasks::kPieceHeld);
    EXPECT_TRUE(leveltest::effectsSince(*h, mark).empty());

    // On the plate, near its rim: dropped, shown on the plate where it was drawn.
    move({kOverPlate.x + 95, kOverPlate.y - 50});
    EXPECT_EQ(leveltest::effectsSince(*h, mark), std::vector<std::string>{"Tap_9.mp3"});
    EXPECT_EQ(tools().pieceHeld(), 0);
    EXPECT_EQ(tools().piece(3)->getTag(), kit::ToolTasks::kPieceOnPlate);
    EXPECT_TRUE(tools().platePiece(3)->isVisible());
    EXPECT_FALSE(tools().platePiece(1)->isVisible());
    EXPECT_EQ(pictureOf(tools().toolUp(1)), "CS_Tool_Up_1.png");
    EXPECT_EQ(burstsOf(s, "Touch_Part.plist").back(), s->D(150, 150));
    // Over the plate with nothing held: nothing.
    mark = effectMark();
    strokes(kOverPlate, 3);
    EXPECT_TRUE(leveltest::effectsSince(*h, mark).empty());

    // Flake 1 taken, then the finger lifts: it goes back; flake 3 stays on the plate.
    move(fingerForFlake(1));
    ASSERT_EQ(tools().piece(1)->getTag(), kit::ToolTasks::kPieceHeld);
    up(fingerForFlake(1));
    EXPECT_EQ(tools().piece(1)->getTag(), kit::ToolTasks::kPieceInPlace);
    EXPECT_TRUE(tools().piece(1)->isVisible());
    EXPECT_EQ(tools().pieceHeld(), 0);
    EXPECT_FALSE(tools().plate()->isVisible());
    EXPECT_EQ(pictureOf(tools().toolUp(1)), "CS_Tool_Up_1.png");
    EXPECT_EQ(tools().piece(3)->getTag(), kit::ToolTasks::kPieceOnPlate);
    EXPECT_EQ(s->taskStep(), 1);
    EXPECT_EQ(s->hintHand()->getPosition(), s->parkPosition());

    // The other four, in any order; the fifth on the plate ends the task.
    take(1);
    mark = effectMark();
    for (int i : {5, 1, 4, 2}) {
        SCOPED_TRACE(eng::format("flake %d", i));
        move(fingerForFlake(i));
        EXPECT_EQ(tools().piece(i)->getTag(), kit::ToolTasks::kPieceHeld);
        EXPECT_TRUE(tools().plate()->isVisible());
        move({400, 200});
        move(kOverPlate);
        if (i != 2) {
            EXPECT_EQ(tools().piece(i)->getTag(), kit::ToolTasks::kPieceOnPlate);
            EXPECT_EQ(s->taskStep(), 1);
        }
    }
    for (int i = 1; i <= 5; ++i) {
        SCOPED_TRACE(eng::format("plate piece %d", i));
        EXPECT_EQ(tools().piece(i)->getTag(), kit::ToolTasks::kPieceOnPlate);
        EXPECT_TRUE(tools().platePiece(i)->isVisible());
        EXPECT_EQ(tools().platePiece(i)->getPosition(), platePlaces[size_t(i - 1)]);
        EXPECT_EQ(tools().platePiece(i)->getAnchorPoint(), plateAnchors[size_t(i - 1)]);
        EXPECT_EQ(tools().platePiece(i)->getRotation(), plateTurns[size_t(i - 1)]);
    }
    expectCompleted(1, mark, 0);
    EXPECT_FALSE(tools().plate()->isVisible()) << "the plate goes with the task";
    // The finger still down does nothing more.
    const size_t after = effectMark();
    strokes(fingerForFlake(2), 3);
    up(kOverPlate);
    EXPECT_TRUE(leveltest::effectsSince(*h, after).empty());
    expectHint(2, {512, 543});
}

// --- task 2: face wipe, rub one ---------------------------------------------------------------

TEST_F(CleanUp, FaceWipeTakesFiftyOneStrokesWithOneLoopedRubSound)
{
    start();
    skipTo(2);
    take(2);
    strokes(kFaceRub, 50);
    EXPECT_EQ(s->faceTarget()->getOpacity(), 5);
    EXPECT_EQ(s->faceStain()->getOpacity(), 5);
    auto masks = idsOf(*h, "Mask.mp3");
    ASSERT_EQ(masks.size(), 1u) << "started once, never stacked";
    for (const auto& e : h->events("effect")) {
        if (e.str("file") == "Mask.mp3") {
            EXPECT_TRUE(e.flag("loop"));
        }
    }
    EXPECT_TRUE(h->audio().isPlaying(unsigned(masks[0])));
    EXPECT_EQ(VocalSoundFlag, 1);

    // Off the face: the rub sound stops at once, and nothing fades.
    move(kNowhere);
    EXPECT_FALSE(h->audio().isPlaying(unsigned(masks[0])));
    EXPECT_EQ(VocalSoundFlag, 0);
    EXPECT_EQ(s->faceTarget()->getOpacity(), 5);
    // Back on: a new loop.
    const size_t mark = effectMark();
    const size_t cleanBefore = burstsOf(s, "ALL_Clean.plist").size();
    move(kFaceRub);
    masks = idsOf(*h, "Mask.mp3");
    ASSERT_EQ(masks.size(), 2u);
    // The 51st stroke: a sparkle on the face, the task done, the rub sound off.
    EXPECT_EQ(s->faceTarget()->getOpacity(), 0);
    EXPECT_EQ(s->faceStain()->getOpacity(), 0);
    EXPECT_FALSE(h->audio().isPlaying(unsigned(masks[1])));
    EXPECT_EQ(burstsOf(s, "Touch_Part.plist").back(), s->D(kFaceRub));
    expectCompleted(2, mark, cleanBefore);
    strokes(kFaceRub, 3);
    EXPECT_EQ(idsOf(*h, "Mask.mp3").size(), 2u);
    up(kFaceRub);
    expectHint(3, {532, 349}); // smudge 1 less the swab's dot offset
}

// The rub sound belongs to the voice slot: lifting stops it, another voice keeps it from starting,
// sound off plays nothing; the rubbing itself goes on in every case.
TEST_F(CleanUp, RubSoundFollowsTheVoiceSlot)
{
    struct Case {
        const char* what;
        int32_t music, slotBusy;
        size_t loops;
    };
    for (const Case& c : {Case{"sound on", 1, 0, 1}, Case{"slot busy", 1, 1, 0}, Case{"sound off", 0, 0, 0}}) {
        SCOPED_TRACE(c.what);
        start();
        skipTo(2);
        // Set after skipTo, so that the praise of the skipped task is not part of the case, and
        // before the mark, so that even the tap for taking the tool is covered when sound is off.
        MUSIC = c.music;
        const size_t mark = effectMark();
        take(2);
        VocalSoundFlag = c.slotBusy;
        strokes(kFaceRub, 10);
        EXPECT_EQ(s->faceTarget()->getOpacity(), 255 - 50);
        const auto masks = idsOf(*h, "Mask.mp3");
        EXPECT_EQ(masks.size(), c.loops);
        if (c.music != 1) {
            EXPECT_TRUE(leveltest::effectsSince(*h, mark).empty());
        }
        // The count must go up by one in the cases without a loop as well: the lift clears the
        // voice slot whether or not the rub itself had put a sound there.
        const size_t stops = h->events("effect_stop").size();
        up(kFaceRub);
        EXPECT_EQ(VocalSoundFlag, 0);
        EXPECT_EQ(h->events("effect_stop").size(), stops + 1) << "lifting clears the voice slot";
        for (int64_t id : masks)
            EXPECT_FALSE(h->audio().isPlaying(unsigned(id)));
        // MUSIC is a global that outlives the scene, so it is put back for whatever runs next.
        MUSIC = 1;
    }
}

// --- task 3: smudges, rub five ----------------------------------------------------------------

TEST_F(CleanUp, SmudgesFadeOnlyUnderTheSwabsDot)
{
    start();
    skipTo(3);
    take(3);
    strokes(fingerForSmudge(2), 50);
    for (int i = 1; i <= 5; ++i)
        EXPECT_EQ(tools().stain(i)->getOpacity(), i == 2 ? 5 : 255) << "smudge " << i;
    const auto masks = idsOf(*h, "Mask.mp3");
    ASSERT_EQ(masks.size(), 1u);
    move(fingerForSmudge(2));
    EXPECT_EQ(tools().stain(2)->getOpacity(), 0);
    EXPECT_EQ(burstsOf(s, "Touch_Part.plist").back(), s->D(kSmudges[1]));
    EXPECT_EQ(s->taskStep(), 3) << "four to go";
    // Rubbing a clean smudge stops the sound.
    move(fingerForSmudge(2));
    EXPECT_FALSE(h->audio().isPlaying(unsigned(masks[0])));

    // The swab's own picture does not rub: here it covers smudge 1 while its dot, 15 left of
    // and 85 above the finger, touches none.
    move({480, 410});
    // This checks the setup, not the rule. With the finger at (480, 410) the dot is at (465, 495);
    // if the swab's picture did not overlap smudge 1, the unchanged opacities below would prove
    // nothing.
    ASSERT_TRUE(tools().toolUp(3)->getBoundingBox().intersectsRect(tools().stain(1)->getBoundingBox()));
    for (int i : {1, 3, 4, 5})
        EXPECT_EQ(tools().stain(i)->getOpacity(), 255) << "smudge " << i;

    const size_t cleanBefore = burstsOf(s, "ALL_Clean.plist").size();
    size_t mark = 0;
    // Smudge 3 goes last, so the step stays at 3 for the others and becomes 4 with it. The mark is
    // renewed for each smudge, which leaves it just before the strokes that finish the task.
    for (int i : {4, 1, 5, 3}) {
        SCOPED_TRACE(eng::format("smudge %d", i));
        mark = effectMark();
        strokes(fingerForSmudge(i), 51);
        EXPECT_EQ(tools().stain(i)->getOpacity(), 0);
        EXPECT_EQ(s->taskStep(), i == 3 ? 4 : 3);
    }
    expectCompleted(3, mark, cleanBefore);
    up(kNowhere);
    expectHint(4, {512, 330});
}

// --- task 4: the sprayer ---------------------------------------------------------------------------

TEST_F(CleanUp, SprayerPuffsWhileOverTheTailAndCountsTwoHundredMoves)
{
    start();
    skipTo(4);
    take(4);
    move(kSprayAt);
    const double t0 = h->now();
    EXPECT_EQ(tools().sprayAnimOn(), 1);
    EXPECT_EQ(tools().sprayCount(), 1);

    // Held still: puffs every 0.6 s, each 0.3 s long; from the sixth frame
    // without a move on, every still frame sprays as a move would.
    std::vector<double> on, off;
    bool spraying = false;
    while (h->now() < t0 + 2.15) {
        h->step();
        const bool now = pictureOf(tools().toolUp(4)) == "CS_Tool_Up_4x.png";
        if (now != spraying) (now ? on : off).push_back(h->now() - t0);
        spraying = now;
    }
    ASSERT_EQ(on.size(), 3u);
    ASSERT_EQ(off.size(), 3u);
    for (size_t k = 0; k < 3; ++k) {
        EXPECT_NEAR(on[k], 0.6 * double(k + 1), kTol + kFrame) << k;
        EXPECT_NEAR(off[k], 0.6 * double(k + 1) + 0.3, kTol + kFrame) << k;
    }
    EXPECT_EQ(kittest::timesOf(*h, "effect", "file", "Slide.mp3").size(), 3u);
    EXPECT_NEAR(tools().sprayCount(), 1 + 2.15 * 60 - 5, 2);
    ASSERT_NE(tools().lastSprayParticle(), nullptr);
    EXPECT_EQ(tools().lastSprayParticle()->getParent(), tools().toolUp(4));
    EXPECT_EQ(tools().lastSprayParticle()->getPosition(), eng::Vec2(30, 95));

    // Off the tail: the puffs stop, the count stays.
    move(kNowhere);
    const int32_t counted = tools().sprayCount();
    EXPECT_EQ(tools().sprayAnimOn(), 0);
    EXPECT_EQ(pictureOf(tools().toolUp(4)), "CS_Tool_Up_4.png");
    size_t slides = kittest::timesOf(*h, "effect", "file", "Slide.mp3").size();
    h->advance(1.5);
    EXPECT_EQ(kittest::timesOf(*h, "effect", "file", "Slide.mp3").size(), slides);
    EXPECT_EQ(tools().sprayCount(), counted) << "held still off the tail: nothing";

    // Lifting mid-puff: plain picture, no more puffs; the count survives the lift.
    strokes(kSprayAt, 1);
    h->advance(0.6 + 2 * kFrame);
    ASSERT_EQ(pictureOf(tools().toolUp(4)), "CS_Tool_Up_4x.png");
    up(kSprayAt);
    const int32_t lifted = tools().sprayCount();
    EXPECT_GT(lifted, counted + 1) << "held still over the tail";
    EXPECT_EQ(tools().sprayAnimOn(), 0);
    EXPECT_EQ(pictureOf(tools().toolUp(4)), "CS_Tool_Up_4.png");
    slides = kittest::timesOf(*h, "effect", "file", "Slide.mp3").size();
    h->advance(1.5);
    EXPECT_EQ(kittest::timesOf(*h, "effect", "file", "Slide.mp3").size(), slides);
    EXPECT_EQ(tools().sprayCount(), lifted);

    // A second drag brings it to 200.
    take(4);
    strokes(kSprayAt, 199 - lifted);
    EXPECT_EQ(s->taskStep(), 4);
    const size_t mark = effectMark();
    const size_t cleanBefore = burstsOf(s, "ALL_Clean.plist").size();
    move(kSprayAt);
    EXPECT_EQ(tools().sprayCount(), 200);
    const auto clean = burstsOf(s, "ALL_Clean.plist");
    ASSERT_EQ(clean.size(), cleanBefore + 2);
    EXPECT_EQ(clean[cleanBefore], s->D(512, 330)) << "first at the character";
    expectCompleted(4, mark, cleanBefore + 1);
    EXPECT_EQ(tools().sprayAnimOn(), 0);
    EXPECT_EQ(pictureOf(tools().toolUp(4)), "CS_Tool_Up_4.png");
    const double done = h->now();

    // She rises for 2 s with input off; the hint for the towel waits for the end.
    strokes(kSprayAt, 5);
    EXPECT_EQ(tools().sprayCount(), 200);
    up(kSprayAt);
    h->advance(0.5);
    EXPECT_EQ(s->hintHand()->getPosition(), s->parkPosition());
    const size_t before = effectMark();
    h->tap(s->D(desk(5)).x, s->D(desk(5)).y);
    h->tap(s->D(74, 600).x, s->D(74, 600).y); // back button
    EXPECT_EQ(s->toolDrag(), 0);
    ASSERT_TRUE(leveltest::effectsSince(*h, before).empty()) << "input is off";
    h->advanceTo(done + kPan - 2 * kFrame);
    EXPECT_EQ(s->hintHand()->getPosition(), s->parkPosition());
    EXPECT_GT(s->holder()->getPositionY(), s->D(512, 700).y);
    h->advanceTo(done + kPan + 2 * kFrame);
    EXPECT_EQ(s->holder()->getPosition(), s->D(512, 750));
    EXPECT_EQ(kittest::sceneSwitches(*h).size(), 1u) << "the back button did nothing";
    expectHint(5, {512, 384});
    take(5);
    EXPECT_EQ(s->toolDrag(), 5) << "input is back";
}

// --- task 5 and the ending ----------------------------------------------------------------------------

TEST_F(CleanUp, TailWipeThenSheSinksBackAndThePopupComes)
{
    start();
    skipTo(5);
    take(5);
    strokes(kTailRub, 254);
    EXPECT_EQ(s->tailTarget()->getOpacity(), 1);
    EXPECT_EQ(s->tailStain()->getOpacity(), 1);
    EXPECT_EQ(s->taskStep(), 5);
    const size_t mark = effectMark();
    const size_t cleanBefore = burstsOf(s, "ALL_Clean.plist").size();
    move(kTailRub);
    const double done = h->now();
    EXPECT_EQ(s->tailTarget()->getOpacity(), 0);
    EXPECT_EQ(burstsOf(s, "Touch_Part.plist").back(), s->D(kTailRub));
    expectCompleted(5, mark, cleanBefore);
    EXPECT_EQ(s->taskStep(), 6);
    EXPECT_EQ(s->hintHand()->getPosition(), s->parkPosition());

    // During the pan: desk 5 back in its place, touches do nothing.
    up(kTailRub);
    h->advance(0.5);
    EXPECT_TRUE(tools().desk(5)->isVisible());
    EXPECT_EQ(tools().desk(5)->getPosition(), s->D(desk(5)));
    const size_t during = effectMark();
    h->tap(s->D(74, 600).x, s->D(74, 600).y);
    take(5);
    ASSERT_TRUE(leveltest::effectsSince(*h, during).empty()) << "input is off";
    up(desk(5));

    h->advanceTo(done + kPan + 2 * kFrame);
    EXPECT_EQ(s->holder()->getPosition(), s->D(512, 330));
    for (const char* f : {"Sparkle_S_5.mp3", "Well_Done.mp3"}) {
        const auto at = kittest::timesOf(*h, "effect", "file", f);
        ASSERT_EQ(at.size(), 1u) << f;
        EXPECT_NEAR(at[0], done + kPan, kTol + kFrame) << f;
    }
    const auto stored = kittest::timesOf(*h, "store", "key", "COMP_LVL_1_KEY");
    ASSERT_FALSE(stored.empty());
    EXPECT_NEAR(stored.back(), done + kPan, kTol + kFrame);
    EXPECT_EQ(COMP_LVL_1, 1);

    // Input stays off for good; only the popup answers.
    h->advance(kPan + 0.1);
    EXPECT_EQ(s->popupBackground()->getOpacity(), 255);
    h->key(6);
    h->tap(s->D(74, 600).x, s->D(74, 600).y);
    h->advance(0.1);
    EXPECT_EQ(kittest::sceneSwitches(*h).size(), 1u);
    const eng::Vec2 replay = kittest::tapPoint(s->replayButton());
    h->tap(replay.x, replay.y);
    h->advance(1.2);
    auto* fresh = h->screen<CleanUp_Screen>();
    ASSERT_NE(fresh, nullptr);
    ASSERT_NE(fresh, s);
    EXPECT_EQ(kittest::sceneSwitches(*h).back(), "CleanUp_Screen@1.0");
    EXPECT_EQ(fresh->taskStep(), 1);
    EXPECT_EQ(fresh->tools().desk(5)->getTag(), 1);
    EXPECT_EQ(fresh->tailTarget()->getOpacity(), 255);
}

TEST_F(CleanUp, LeavingWhileRubbingStopsTheRubSound)
{
    start();
    skipTo(2);
    take(2);
    strokes(kFaceRub, 10);
    const auto masks = idsOf(*h, "Mask.mp3");
    ASSERT_EQ(masks.size(), 1u);
    h->key(6);
    // The level is left in the middle of a stroke, with no lift to stop the loop, so the scene has
    // to stop it on its way out or it would go on over the next screen.
    h->advance(0.6);
    EXPECT_EQ(kittest::sceneSwitches(*h).back(), "Level_Screen@0.5");
    EXPECT_FALSE(h->audio().isPlaying(unsigned(masks[0])));
}

} // namespace
