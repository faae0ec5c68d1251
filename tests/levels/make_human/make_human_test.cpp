// Level 5: the mermaid made human with the five tools of the tray. Her nodes
// as created, the pour (tilt, stream, tail to legs, input off), the flakes,
// the stain, the cream one spot per take, the spray and the way back down to
// the popup; then the whole level from its walkthrough script.
#include "app/Globals.h"
#include "engine/platform/headless/Script.h"
#include "engine/scene/ParticleSystem.h"
#include "levels/Make_Human.h"
#include "tests/kit/KitTest.h"
#include "tests/levels/LevelTest.h"

#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <sstream>

using kittest::kFrame;
using kittest::pictureOf;
using testsupport::GameHarness;

namespace {

using leveltest::expectNear;

using leveltest::kTol;
// Seconds from the moment a tool meets its target: 0.5 to tilt, then 5 of pouring or 2 of cream,
// so input is off for 5.5 s in the pour and 2.5 s in a cream treatment. The last value is the 2 s
// her figure takes to move back down once the spraying is done.
constexpr double kTilt = 0.5, kPour = 5, kCream = 2, kSink = 2;

// Design coordinates where flake i, spot i and cream i lie once the pour has ended; part numbers
// start at 1, so part i is at index i - 1.
const eng::Vec2 kPlaces[] = {{481, 412}, {475, 283}, {476, 154}, {546, 218}, {550, 336}};
// The finger that puts the bottle's dot (70 above it) on the pour target.
constexpr eng::Vec2 kPourFinger{512, 210};
// With the bottle in hand this finger point puts its dot at (750, 720), clear of her tail, so a
// move here starts nothing.
constexpr eng::Vec2 kNowhere{750, 650};
// The tweezers' tips are under the finger: the plate's middle.
constexpr eng::Vec2 kOverPlate{150, 150};
// The sprayer's dot lies 60 left of the finger and 90 above it, which brings it to (512, 384), the
// middle of the hidden leg target.
constexpr eng::Vec2 kSprayFinger{572, 294};
// The same design point as the middle of the hidden leg-stain target.
constexpr eng::Vec2 kRubAt{512, 384};

// No offset is needed here, which is why the hint for task 2 is expected at the very place of
// flake 1.
eng::Vec2 fingerForFlake(int i)
{
    return kPlaces[i - 1];
}
// The tube's dot is 25 left of the finger and 100 above it, so the finger goes the opposite way:
// spot 1 at (481, 412) needs (506, 312), the point the hint for task 4 is checked against.
eng::Vec2 fingerForSpot(int i)
{
    return {kPlaces[i - 1].x + 25, kPlaces[i - 1].y - 100};
}

// Ids rather than file names, because stopping and playing are looked up by the id of one
// particular start of the sound.
std::vector<int64_t> idsOf(const GameHarness& h, const std::string& file)
{
    std::vector<int64_t> out;
    for (const auto& e : h.events("effect"))
        if (e.str("file") == file) out.push_back(e.integer("id"));
    return out;
}

// Gestures are given in design coordinates, and the helpers bring the scene to a chosen task.
// Later tasks need the flakes, spots and creams in place, and it is the pour that puts them there,
// so skipTo() runs the real pour for any task after the first.
class MakeHuman : public leveltest::ToolLevelTest<Make_Human> {
protected:
    MakeHuman() : ToolLevelTest("Make_Human") {}

    /// The pour through the child's hand; returns when input is back.
    void pour()
    {
        // Meeting the target in the move is what starts the pour; the lift after it falls in the
        // time with input off and changes nothing. The two extra frames carry the clock past the
        // end at 5.5 s.
        take(1);
        move(kPourFinger);
        up(kPourFinger);
        h->advance(kTilt + kPour + 2 * kFrame);
        // A failed ASSERT leaves only this helper; the calling test runs on with the scene at the
        // wrong step.
        ASSERT_EQ(s->taskStep(), 2);
    }
    /// Tasks before `n` done, the pour by hand and the rest through the scene's members.
    void skipTo(int n)
    {
        // The conditions add up: skipTo(4) pours, completes task 2 and then task 3. They must stay
        // in this order, since each call is made for the task then on offer.
        if (n > 1) pour();
        if (n > 2) s->tools().check(2, kit::ToolTasks::kParts);
        if (n > 3) s->tools().complete(3);
        if (n > 4) {
            // The spots get their treated tags before the check is called, standing in for five
            // takes of the tube. No cream is grown on this path, so a test that looks at the
            // creams has to treat the spots by hand.
            for (int i = 1; i <= kit::ToolTasks::kParts; ++i)
                s->spot(i)->setTag(kit::ToolTasks::kSpotTreated);
            s->T_4_Check(0);
        }
        ASSERT_EQ(s->taskStep(), n);
    }
    // False during the automatic phases, when the scene drops touches; the tests use it to find
    // where such a phase begins and ends.
    bool listening() const { return s->touchesOn(); }
};

// --- the scene as it is created --------------------------------------------------------

TEST_F(MakeHuman, LayoutAtCreation)
{
    // A wide window makes a mix-up of design and window coordinates show. Nodes placed on the
    // scene are compared through D(), while children are compared in their parent's own
    // coordinates, without it.
    start({1365, 768});
    EXPECT_EQ(pictureOf(s->backgroundSprite()), "Play_BG_6.png");
    EXPECT_EQ(s->taskStep(), 1);
    EXPECT_EQ(s->toolDrag(), 0);
    EXPECT_EQ(s->spotIndex(), 0);
    EXPECT_EQ(tools().pieceHeld(), 0);
    EXPECT_EQ(tools().sprayCount(), 0);

    // The holder uses the body's picture but is fully transparent: it carries her parts and moves
    // them together. Opacity does not pass down to children, so the parts still show.
    eng::Sprite* holder = s->holder();
    EXPECT_EQ(pictureOf(holder), "CS_Body.png");
    EXPECT_EQ(holder->getPosition(), s->D(512, 330));
    EXPECT_EQ(holder->getOpacity(), 0);
    EXPECT_FLOAT_EQ(holder->getScaleX(), s->getPS());

    struct Part {
        const char* what;
        eng::Sprite* node;
        const char* picture;
        eng::Node* parent;
        eng::Vec2 at, anchor;
        int z;
        bool mirrored;
        uint8_t opacity;
    };
    // Parents matter as much as places. The tail, legs and dress hang from the body and the hair,
    // eyes and lips from the face, so moving the holder alone raises or lowers the whole figure.
    const Part parts[] = {
        {"left shoulder", s->shoulder(true), "CS_Sholder.png", holder, {20, 246}, {0.8f, 0.8f}, 0, true, 255},
        {"right shoulder", s->shoulder(false), "CS_Sholder.png", holder, {145, 246}, {0.2f, 0.8f}, 0, false, 255},
        {"left hand", s->hand(true), "CS_Hand.png", s->shoulder(true), {0, 12}, {0.8f, 0.9f}, 0, true, 255},
        {"right hand", s->hand(false), "CS_Hand.png", s->shoulder(false), {63, 16}, {0.2f, 0.9f}, 0, false, 255},
        {"body", s->body(), "CS_Body.png", holder, {84.5f, 155}, {0.5f, 0.5f}, 1, false, 255},
        {"face", s->face(), "CS_Face.png", s->body(), {85, 310}, {0.5f, 0.1f}, 1, false, 255},
        {"eyes", s->eyes(), "CS_Eyes.png", s->face(), {0, 0}, {0, 0}, 0, true, 255},
        {"lips", s->lips(), "CS_Lips_1.png", s->face(), {0, 0}, {0, 0}, 0, true, 255},
        {"tail", s->tail(), "CS_Tail.png", s->body(), {86, 65}, {0.75f, 0.9f}, 0, false, 255},
        {"legs", s->legs(), "MH_Leg.png", s->body(), {85, 70}, {0.5f, 1}, 0, false, 0},
        // hidden on its own: the legs' opacity 0 does not hide their children
        {"leg stain", s->legStain(), "MH_T3_Dust.png", s->legs(), {0, 0}, {0, 0}, 0, false, 0},
        {"dress", s->dress(), "CS_Dress.png", s->body(), {80, 115}, {0.5f, 1}, 0, false, 255},
        {"hair", s->hair(), "CS_Hair.png", s->face(), {85, 185}, {0.5f, 0.9f}, 0, false, 255},
        {"bottle overlay", s->bottleOverlay(), "MH_Tool_Up_1x.png", tools().toolUp(1), {0, 0}, {0, 0}, 0, false, 255},
    };
    for (const Part& p : parts) {
        SCOPED_TRACE(p.what);
        // Stops the test before a missing node is dereferenced by the checks below.
        ASSERT_NE(p.node, nullptr);
        EXPECT_EQ(pictureOf(p.node), p.picture);
        EXPECT_EQ(p.node->getParent(), p.parent);
        EXPECT_EQ(p.node->getPosition(), p.at);
        EXPECT_EQ(p.node->getAnchorPoint(), p.anchor);
        EXPECT_EQ(p.node->getLocalZOrder(), p.z);
        EXPECT_EQ(p.node->isFlippedX(), p.mirrored);
        EXPECT_EQ(p.node->getOpacity(), p.opacity);
    }

    // The hidden probes under the background.
    struct Probe {
        const char* what;
        eng::Sprite* node;
        const char* picture;
        eng::Vec2 at;
    };
    // These stay at full opacity and are kept out of sight by z -1, under the background. Opacity
    // could not be used to hide the stain target, because rubbing counts it down from 255.
    const Probe probes[] = {{"pour target", s->pourTarget(), "dott_sprite.png", {512, 280}},
                            {"leg-stain target", s->legStainTarget(), "MH_T3_Dust.png", {512, 384}},
                            {"leg target", s->legTarget(), "MH_Leg.png", {512, 384}}};
    for (const Probe& p : probes) {
        SCOPED_TRACE(p.what);
        EXPECT_EQ(pictureOf(p.node), p.picture);
        EXPECT_EQ(p.node->getParent(), s);
        EXPECT_EQ(p.node->getPosition(), s->D(p.at));
        EXPECT_EQ(p.node->getLocalZOrder(), -1);
        EXPECT_FLOAT_EQ(p.node->getScaleY(), s->getPS());
        EXPECT_EQ(p.node->getOpacity(), 255);
    }
    // Tag 1 means not yet poured on; it turns to 2 the moment the bottle meets her tail.
    EXPECT_EQ(s->pourTarget()->getTag(), 1);

    // The tray: pictures, anchors and dot sizes of the five tools.
    struct Tool {
        eng::Vec2 anchor;
        float dotScale;
    };
    // Anchor of the lifted picture, then the size of its hit dot as a multiple of getPS(). A dot
    // of 0.4 has to come closer to its target than one of 1.
    const Tool toolsTable[] = {
        {{0.5f, 0.1f}, 1}, {{0.06f, 0.84f}, 0.4f}, {{0.5f, 0.7f}, 1}, {{0.6f, 0.2f}, 0.4f}, {{0.7f, 0.2f}, 0.4f}};
    for (int n = 1; n <= 5; ++n) {
        SCOPED_TRACE(eng::format("tool %d", n));
        EXPECT_EQ(pictureOf(tools().desk(n)), eng::format("MH_Tool_Desk_%d.png", n));
        EXPECT_EQ(tools().desk(n)->getPosition(), s->D(desk(n)));
        EXPECT_EQ(pictureOf(tools().toolUp(n)), eng::format("MH_Tool_Up_%d.png", n));
        EXPECT_EQ(tools().toolUp(n)->getAnchorPoint(), toolsTable[n - 1].anchor);
        EXPECT_FLOAT_EQ(tools().hitDot(n)->getScaleX(), toolsTable[n - 1].dotScale * s->getPS());
        expectParked(n);
    }

    // Flakes, spots and creams wait off screen; the flakes lie over the spots.
    for (int i = 1; i <= 5; ++i) {
        SCOPED_TRACE(eng::format("part %d", i));
        EXPECT_EQ(pictureOf(s->flake(i)), eng::format("MH_T2_Dust_%d.png", i));
        EXPECT_EQ(pictureOf(s->spot(i)), eng::format("MH_T4_Dust_%d.png", i));
        EXPECT_EQ(pictureOf(s->cream(i)), "MH_Cream.png");
        EXPECT_EQ(pictureOf(tools().platePiece(i)), eng::format("MH_T2_Dust_%d.png", i));
        // Before the pour there is nothing on her legs to meet, so all fifteen sprites must still
        // be parked.
        for (eng::Sprite* p : {s->flake(i), s->spot(i), s->cream(i)})
            EXPECT_EQ(p->getPosition(), s->parkPosition());
        EXPECT_EQ(s->flake(i)->getTag(), 1);
        EXPECT_EQ(s->spot(i)->getTag(), 1);
        EXPECT_EQ(s->cream(i)->getLocalZOrder(), 3);
        // The cream starts at scale 0 and grows during its treatment, so it stays unseen even
        // after the pour has moved it onto its spot.
        EXPECT_FLOAT_EQ(s->cream(i)->getScaleX(), 0);
        EXPECT_GT(s->flake(i)->orderOfArrival(), s->spot(i)->orderOfArrival());
    }
    EXPECT_FALSE(tools().plate()->isVisible());

    // The first hint runs from the bottle to the pour target.
    expectHint(1, {512, 210}); // the pour target less the bottle's dot offset
}

// --- the pour ------------------------------------------------------------------------------

TEST_F(MakeHuman, LiftingBeforeThePourTargetReturnsTheBottle)
{
    start();
    take(1);
    move(kNowhere);
    EXPECT_FALSE(tools().desk(1)->isVisible());
    EXPECT_EQ(tools().hitDot(1)->getPosition(), s->D(kNowhere.x, kNowhere.y + 70));
    // Beside her tail the bottle does not pour.
    move({650, 300});
    // The bottle's dot is at (650, 370) here, level with her figure but to the side of it.
    EXPECT_EQ(s->pourTarget()->getTag(), 1);
    up(kNowhere);
    EXPECT_EQ(s->toolDrag(), 0);
    EXPECT_TRUE(tools().desk(1)->isVisible());
    expectParked(1);
    EXPECT_EQ(s->pourTarget()->getTag(), 1);
    // One second is twice the tilt, long enough for a pour started by mistake to show in the
    // tail's opacity.
    h->advance(1);
    EXPECT_EQ(s->taskStep(), 1);
    EXPECT_EQ(s->tail()->getOpacity(), 255);
    EXPECT_TRUE(listening());
}

// The bottle pours wherever its dot meets her tail, not only on its middle.
TEST_F(MakeHuman, TheBottlePoursAnywhereOnHerTail)
{
    start();
    take(1);
    move({560, 520}); // the dot near the top of her tail, on its right
    EXPECT_EQ(s->pourTarget()->getTag(), kit::ToolTasks::kSpotTreated);
    EXPECT_FALSE(listening()) << "the pour runs";
}

// Follows one pour from contact to the return of input. Times are measured from the contact, and
// the end is bracketed by looking two frames before and two frames after 5.5 s.
TEST_F(MakeHuman, ThePourTurnsTheTailIntoLegsWithInputOff)
{
    start();
    take(1);
    move(kPourFinger);
    const double at = h->now();
    eng::Sprite* bottle = tools().toolUp(1);
    EXPECT_EQ(s->pourTarget()->getTag(), 2);
    EXPECT_FALSE(listening());
    // The anchor changes and the bottle jumps to the pour target in the same move, so the tilt
    // turns it about that point instead of about the finger. Both have to be undone at the end.
    EXPECT_EQ(bottle->getAnchorPoint(), eng::Vec2(0.2f, 0.7f));
    EXPECT_EQ(bottle->getPosition(), s->pourTarget()->getPosition());
    up(kPourFinger); // lost: the sequence runs on

    h->advance(kTilt + kFrame);
    EXPECT_NEAR(bottle->getRotation(), -90, 0.01);
    ASSERT_NE(s->liquid(), nullptr);
    EXPECT_EQ(s->liquid()->getLocalZOrder(), 100);
    const auto showers = idsOf(*h, "Shower.mp3");
    ASSERT_EQ(showers.size(), 1u);
    // The shower sound belongs to the stream, not to the contact: it starts when the tilt is over,
    // 0.5 s in.
    EXPECT_NEAR(kittest::timesOf(*h, "effect", "file", "Shower.mp3")[0], at + kTilt, kTol);
    EXPECT_EQ(VocalSoundFlag, 1);

    // Halfway: she is rising, the tail going, the legs coming; touches are lost.
    h->advance(kPour / 2);
    // The limits are loose on purpose: the check is that the rise and both fades run side by side,
    // not their exact values half way.
    EXPECT_GT(s->holder()->getPosition().y, s->D(512, 330).y);
    EXPECT_LT(s->tail()->getOpacity(), 200);
    EXPECT_GT(s->legs()->getOpacity(), 55);
    EXPECT_EQ(s->legStain()->getOpacity(), s->legs()->getOpacity()) << "the stain comes with the legs";
    take(1);
    EXPECT_EQ(s->toolDrag(), 1) << "still the pour's own";
    EXPECT_EQ(s->taskStep(), 1);

    // 5.5 s less two frames: the step, the drag and the input must all still be as the pour holds
    // them.
    h->advanceTo(at + kTilt + kPour - 2 * kFrame);
    EXPECT_EQ(s->taskStep(), 1);
    EXPECT_FALSE(listening());
    h->advanceTo(at + kTilt + kPour + 2 * kFrame);
    EXPECT_TRUE(listening());
    EXPECT_EQ(s->taskStep(), 2);
    EXPECT_EQ(s->toolDrag(), 0);
    EXPECT_EQ(s->liquid(), nullptr);
    EXPECT_EQ(VocalSoundFlag, 0);
    // A stop time of 0 or more shows that this very start of the shower was stopped, not just that
    // the flag was cleared.
    EXPECT_GE(kittest::stopTime(*h, showers[0]), 0);
    EXPECT_EQ(s->holder()->getPosition(), s->D(512, 700));
    EXPECT_EQ(s->tail()->getOpacity(), 0);
    EXPECT_EQ(s->legs()->getOpacity(), 255);
    EXPECT_EQ(s->legStain()->getOpacity(), 255);
    // Anchor and rotation are back to the values from creation; otherwise the parked bottle would
    // keep the pose of the pour.
    EXPECT_EQ(bottle->getAnchorPoint(), eng::Vec2(0.5f, 0.1f));
    EXPECT_EQ(bottle->getRotation(), 0);
    expectParked(1);
    EXPECT_TRUE(tools().desk(1)->isVisible());
    // The three sprites of a part share one place, so once a flake is lifted its spot is bare, and
    // the cream grows exactly over it.
    for (int i = 1; i <= 5; ++i) {
        SCOPED_TRACE(i);
        for (eng::Sprite* p : {s->flake(i), s->spot(i), s->cream(i)})
            EXPECT_EQ(p->getPosition(), s->D(kPlaces[i - 1]));
    }
    const auto praise = kittest::timesOf(*h, "effect", "file", "Sparkle_S_1.mp3");
    ASSERT_EQ(praise.size(), 1u);
    // The praise comes with the end of the task at 5.5 s, and only once.
    EXPECT_NEAR(praise[0], at + kTilt + kPour, kTol);
    expectHint(2, {481, 412}); // flake 1: the tweezers' tips are under the finger
}

// --- flakes and stain -------------------------------------------------------------------------

TEST_F(MakeHuman, FlakesGoToThePlateAndTheStainIsRubbedOff)
{
    start();
    skipTo(2);
    take(2);
    // One take serves for all five flakes: the tweezers stay in hand, and a flake goes from held
    // to on the plate by moving alone, with no lift.
    for (int i = 1; i <= 5; ++i) {
        SCOPED_TRACE(i);
        move(fingerForFlake(i));
        EXPECT_EQ(s->flake(i)->getTag(), kit::ToolTasks::kPieceHeld);
        EXPECT_EQ(pictureOf(tools().toolUp(2)), "MH_Tool_Up_2x.png");
        move(kOverPlate);
        EXPECT_EQ(s->flake(i)->getTag(), kit::ToolTasks::kPieceOnPlate);
        EXPECT_TRUE(tools().platePiece(i)->isVisible());
    }
    // The fifth flake completes the task while the finger is still down; the lift comes after and
    // must not disturb the new step.
    EXPECT_EQ(s->taskStep(), 3);
    EXPECT_FALSE(tools().plate()->isVisible());
    up(kOverPlate);
    expectHint(3, {470, 340});

    take(3);
    // A stroke takes 5 from the opacity: 50 strokes bring 255 down to 5, which is not enough, and
    // the 51st reaches 0 and ends the task. The hidden target and the stain she wears must fade
    // together.
    strokes(kRubAt, 50);
    EXPECT_EQ(s->legStainTarget()->getOpacity(), 5);
    EXPECT_EQ(s->legStain()->getOpacity(), 5);
    EXPECT_EQ(s->taskStep(), 3);
    strokes(kRubAt, 1);
    EXPECT_EQ(s->legStain()->getOpacity(), 0);
    EXPECT_EQ(s->taskStep(), 4);
    expectHint(4, {506, 312}); // spot 1 less the tube's dot offset
}

// --- the cream -------------------------------------------------------------------------------------

TEST_F(MakeHuman, CreamGoesOnOneSpotPerTake)
{
    start();
    skipTo(4);
    const auto tubeAt = [&] { return tools().toolUp(4)->getPosition(); };
    for (int i = 1; i <= 5; ++i) {
        SCOPED_TRACE(eng::format("spot %d", i));
        take(4);
        // Carrying the tube about must not mark a spot; only the meeting in the next move does.
        move(kNowhere);
        EXPECT_EQ(s->spot(i)->getTag(), 1);
        move(fingerForSpot(i));
        const double at = h->now();
        EXPECT_EQ(s->spotIndex(), i);
        EXPECT_EQ(s->spot(i)->getTag(), 2);
        EXPECT_FALSE(listening());
        // As with the bottle, the tube is pinned to its target by a new anchor and then turned, so
        // the finger no longer leads it.
        EXPECT_EQ(tools().toolUp(4)->getAnchorPoint(), eng::Vec2(0.1f, 1));
        EXPECT_EQ(tubeAt(), s->spot(i)->getPosition());

        h->advance(kTilt + kFrame);
        EXPECT_EQ(pictureOf(tools().toolUp(4)), "MH_Tool_Up_4x.png");
        EXPECT_NEAR(tools().toolUp(4)->getRotation(), -90, 0.01);
        EXPECT_EQ(VocalSoundFlag, 1);
        h->advanceTo(at + kTilt + kCream - 2 * kFrame);
        // Just before the end the cream has grown from 0 to more than nine tenths of its full
        // size.
        EXPECT_GT(s->cream(i)->getScaleX(), 0.9f * s->getPS());
        EXPECT_FALSE(listening());

        h->advanceTo(at + kTilt + kCream + kFrame);
        EXPECT_TRUE(listening());
        EXPECT_EQ(s->toolDrag(), 0);
        EXPECT_EQ(VocalSoundFlag, 0);
        EXPECT_EQ(pictureOf(tools().toolUp(4)), "MH_Tool_Up_4.png");
        EXPECT_EQ(tools().toolUp(4)->getAnchorPoint(), eng::Vec2(0.6f, 0.2f));
        EXPECT_EQ(tools().toolUp(4)->getRotation(), 0);
        expectParked(4);
        EXPECT_TRUE(tools().desk(4)->isVisible());
        // After the fifth spot the step is already 5 and there is no next spot to move to, so
        // these checks are for the first four.
        if (i < 5) {
            EXPECT_EQ(s->taskStep(), 4);
            // The same touch goes on over the next spot: nothing, a new take is needed.
            move(fingerForSpot(i + 1));
            EXPECT_EQ(s->spot(i + 1)->getTag(), 1);
            up(fingerForSpot(i + 1));
        }
        // The treated spot and its cream fade out after input is back; 1.1 s is enough for both to
        // reach 0.
        h->advance(1.1);
        EXPECT_EQ(s->spot(i)->getOpacity(), 0);
        EXPECT_EQ(s->cream(i)->getOpacity(), 0);
    }
    EXPECT_EQ(s->taskStep(), 5);
    EXPECT_EQ(tools().desk(4)->getTag(), kit::ToolTasks::kDeskDone);
    EXPECT_EQ(kittest::timesOf(*h, "effect", "file", "Bubble_SFX.mp3").size(), 5u);
    // Once all five are treated nothing takes the tube again.
    take(4);
    EXPECT_EQ(s->toolDrag(), 0);
}

// A treated spot must let the tube pass. The drag stays with the tube and input stays on, whereas
// a second treatment would take input away and play the sound again.
TEST_F(MakeHuman, ATreatedSpotIsNotTreatedAgain)
{
    start();
    skipTo(4);
    take(4);
    move(fingerForSpot(2));
    h->advance(kTilt + kCream + 2 * kFrame);
    up(fingerForSpot(2));
    take(4);
    move(fingerForSpot(2));
    EXPECT_EQ(s->toolDrag(), 4);
    EXPECT_TRUE(listening());
    // Still 2 from the first treatment, so this value alone proves little; the single start of the
    // sound is what shows that nothing new began.
    EXPECT_EQ(s->spotIndex(), 2);
    EXPECT_EQ(kittest::timesOf(*h, "effect", "file", "Bubble_SFX.mp3").size(), 1u);
    up(fingerForSpot(2));
    expectParked(4);
}

// With both spots in reach the lower number wins, and the other must keep tag 1. Were it marked as
// well, the task could count it as treated though its cream had not been applied.
TEST_F(MakeHuman, TwoSpotsUnderTheTubeGetOneTreatmentEach)
{
    start();
    skipTo(4);
    // Spot 2 laid over spot 1: one move meets both, the first is treated.
    s->spot(2)->setPosition(s->spot(1)->getPosition());
    take(4);
    move(fingerForSpot(1));
    EXPECT_EQ(s->spotIndex(), 1);
    EXPECT_EQ(s->spot(1)->getTag(), 2);
    EXPECT_EQ(s->spot(2)->getTag(), 1) << "not marked without its cream";
    h->advance(kTilt + kCream + 2 * kFrame);
    EXPECT_GT(s->cream(1)->getScaleX(), 0.9f * s->getPS());
    up(fingerForSpot(1));
    take(4);
    // The same finger point now reaches spot 2, because spot 1 carries the treated tag and is
    // passed over.
    move(fingerForSpot(1));
    EXPECT_EQ(s->spotIndex(), 2);
    h->advance(kTilt + kCream + 2 * kFrame);
    EXPECT_GT(s->cream(2)->getScaleX(), 0.9f * s->getPS());
}

// --- spray and the way out -----------------------------------------------------------------------

TEST_F(MakeHuman, SprayingTheLegsEndsTheLevel)
{
    start();
    skipTo(5);
    expectHint(5, {572, 294}); // the legs less the sprayer's dot offset
    take(5);
    strokes(kSprayFinger, 120);
    up(kSprayFinger); // the count is kept over drags
    // Lifting ends the spray animation but not the count, so the next drag goes on from 120.
    EXPECT_EQ(tools().sprayCount(), 120);
    EXPECT_EQ(tools().sprayAnimOn(), 0);
    take(5);
    // 120 and 39 make 159, and the 40 moves below bring 199, one short of the 200 that end the
    // task.
    strokes(kSprayFinger, 39);
    EXPECT_EQ(tools().sprayAnimOn(), 1);
    EXPECT_EQ(s->taskStep(), 5);
    // The puff depends on time over the legs as well as on moves, so the clock has to step between
    // them.
    for (int k = 0; k < 40; ++k) { // over the legs for 0.6 s and more, moving: a puff
        h->step();
        move(kSprayFinger);
    }
    EXPECT_EQ(tools().sprayCount(), 199);
    EXPECT_FALSE(kittest::timesOf(*h, "effect", "file", "Slide.mp3").empty());
    ASSERT_NE(tools().lastSprayParticle(), nullptr);
    EXPECT_EQ(tools().lastSprayParticle()->getParent(), tools().toolUp(5));
    EXPECT_EQ(tools().lastSprayParticle()->getPosition(), eng::Vec2(25, 120));
    strokes(kSprayFinger, 1);
    const double at = h->now();
    EXPECT_EQ(s->taskStep(), 6);
    EXPECT_FALSE(listening());
    // The key may have been stored before this point, so the test looks for exactly one more
    // entry, not for a total.
    const size_t before = kittest::timesOf(*h, "store", "key", "COMP_LVL_1_KEY").size();
    h->advanceTo(at + kSink - 2 * kFrame);
    EXPECT_EQ(kittest::timesOf(*h, "store", "key", "COMP_LVL_1_KEY").size(), before);
    // Two frames short of the end she is still above her first place, and nothing has been stored
    // yet.
    EXPECT_GT(s->holder()->getPosition().y, s->D(512, 330).y);
    h->advanceTo(at + kSink + 2 * kFrame);
    EXPECT_EQ(s->holder()->getPosition(), s->D(512, 330));
    const auto stored = kittest::timesOf(*h, "store", "key", "COMP_LVL_1_KEY");
    ASSERT_EQ(stored.size(), before + 1);
    // The level is stored when she arrives, 2 s after the last stroke, not when the last task is
    // completed.
    EXPECT_NEAR(stored.back(), at + kSink, kTol);
    EXPECT_FALSE(listening()) << "for good";
    EXPECT_EQ(kittest::timesOf(*h, "effect", "file", "Well_Done.mp3").size(), 1u);
}

// The back key is pressed twice: in the pour it is lost, not kept for later, and after the pour
// the same key leaves the level.
TEST_F(MakeHuman, TheBackKeyWaitsForThePourToEnd)
{
    start();
    take(1);
    move(kPourFinger);
    h->advance(kTilt + 1);
    const auto showers = idsOf(*h, "Shower.mp3");
    ASSERT_EQ(showers.size(), 1u);
    // All of the scene's listeners are off during the pour, the back key's too.
    h->key(6);
    h->advance(0.6);
    // The last scene switch is still the one that opened this level.
    EXPECT_EQ(kittest::sceneSwitches(*h).back(), "Make_Human@0.0");
    EXPECT_TRUE(h->audio().isPlaying(unsigned(showers[0])));
    // 1.5, 0.6 and 5 s add up to 7.1 s since the contact, well past the end of the pour at 5.5 s.
    h->advance(kPour);
    EXPECT_EQ(s->taskStep(), 2);
    EXPECT_FALSE(h->audio().isPlaying(unsigned(showers[0])));
    h->key(6);
    h->advance(0.6);
    EXPECT_EQ(kittest::sceneSwitches(*h).back(), "Level_Screen@0.5");
}

} // namespace
