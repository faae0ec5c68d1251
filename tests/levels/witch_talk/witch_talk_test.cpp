// Level 4 from its first frame to its popup, with the hand-over of the bottle.
#include "app/Globals.h"
#include "engine/core/Engine.h"
#include "engine/director/Director.h"
#include "levels/Witch_Talk.h"
#include "tests/kit/KitTest.h"
#include "tests/levels/LevelTest.h"

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#include <set>

using kittest::kFrame;
using testsupport::GameHarness;

namespace {

using leveltest::kTol;

using leveltest::Line;
// Start, length, whether the speaker is the witch on the right, and the caption. Each line starts
// 1 s after the one before it ends: 3 + 2 + 1 = 6, then 6 + 2 + 1 = 9. The array index plus one is
// the line number used for the voice files.
const Line kLines[] = {
    {3, 2, true, "Happy birthday, Marel."},
    {6, 2, false, "Thank you so much."},
    {9, 3, true, "What would you like for your birthday?"},
    {13, 4, false, "I wish I could become a human. Is that possible?"},
    {18, 2, true, "It's possible, my dear!"},
    {21, 5, true, "Here is a magic potion for you. It will turn you into a human."},
    {27, 2, false, "Thank you so much."},
};
constexpr double kArmUpAt = 23, kBottleAt = 24, kGiveAt = 29;
// The ending starts at the same moment as the hand-over. She waits 1 s, swims for 5 s, and the
// popup follows 1 s after she is gone.
constexpr double kEndingAt = 29, kLeaveAt = 30, kGoneAt = 35, kPopupAt = 36;

/// The screen box of one picture alone.
eng::Rect ownBox(const eng::Node* n)
{
    // A bounding box is given in the parent's units, so it is the parent, not the node itself,
    // that converts the corners to the screen.
    const eng::Rect b = n->getBoundingBox();
    const eng::Vec2 a = n->getParent()->convertToWorldSpace({b.getMinX(), b.getMinY()});
    const eng::Vec2 c = n->getParent()->convertToWorldSpace({b.getMaxX(), b.getMaxY()});
    // A mirrored parent can swap the corners; taking the smaller coordinate and the absolute
    // difference keeps the width and height from going negative.
    return {std::min(a.x, c.x), std::min(a.y, c.y), std::abs(c.x - a.x), std::abs(c.y - a.y)};
}

// Every picture of both characters, in creation order: its parent (a row
// above, or -1 for the layer), where it sits in its parent's units, anchor,
// z-order, mirrored, shown at creation.
using leveltest::Part;
// Anchor at the centre of the picture.
constexpr eng::Vec2 kMid{0.5f, 0.5f};
// The tests pick parts by row number, so a row put in the middle shifts all later indexes and the
// parent numbers with them. Following the parents from row 5 gives 4, 3, 2 and 0: finger, hand,
// shoulder and holder, which is why turning the shoulder carries the bottle along.
const Part kWitch[] = {
    /* 0 */ {-1, "Witch_Body.png", {812, 384}, kMid, 1, false, true},
    /* 1 */ {0, "Witch_Dress.png", {60, 233}, {0.5f, 0.9f}, 0, false, true},
    /* 2 */ {0, "Witch_LSolder.png", {20, 203}, {0.75f, 0.9f}, 0, false, true},
    /* 3 */ {2, "Witch_LHand.png", {12, 13}, {0.83f, 0.9f}, 0, false, true},
    /* 4 */ {3, "Witch_LFinger.png", {10, 15}, {0.85f, 0.9f}, 0, false, true},
    /* 5 */ {4, "MH_Liquid.png", {28, 35}, {0.5f, 0}, 0, false, false},
    /* 6 */ {0, "Witch_Body.png", {60.5f, 150}, kMid, 1, false, true},
    /* 7 */ {6, "Witch_Face.png", {65, 260}, {0.6f, 0.1f}, 1, false, true},
    /* 8 */ {7, "BP_C1_Eyes.png", {0, 0}, {0, 0}, 0, false, true},
    /* 9 */ {7, "Witch_Lips_1.png", {0, 0}, {0, 0}, 0, false, true},
    /* 10 */ {6, "Witch_Tail.png", {56, 60}, {0.3f, 0.9f}, 0, false, true},
    /* 11 */ {6, "Witch_RSolder.png", {100, 205}, {0.2f, 0.9f}, 0, false, true},
    /* 12 */ {11, "Witch_RHand.png", {36, 20}, {0.2f, 0.9f}, 0, false, true},
    /* 13 */ {12, "Witch_RFinger.png", {40, 12}, {0.1f, 0.9f}, 0, false, true},
    /* 14 */ {7, "Witch_Hair.png", {55, 136}, {0.5f, 0.9f}, 0, false, true},
    /* 15 */ {14, "Witch_Hair2.png", {0, 0}, {0, 0}, 0, false, true},
    /* 16 */ {7, "Witch_Cap.png", {55, 136}, {0.5f, 0.3f}, 0, false, true},
};
// Rows 17 on: the young mermaid, with the bottle (row 20) waiting hidden in her hand.
std::vector<Part> allParts()
{
    std::vector<Part> rows(std::begin(kWitch), std::end(kWitch));
    // Her rows are built to start at 17, the number of rows so far, so this has to be called
    // before anything else is added to the list.
    const auto mermaid = leveltest::visitingMermaid(int(rows.size()), true);
    rows.insert(rows.end(), mermaid.begin(), mermaid.end());
    return rows;
}

// Checks the tree as it is built, then ties each accessor used by the other tests to its row in
// the table.
TEST(WitchTalk, EveryPartInItsPlace)
{
    // A wide screen, so that a missing design-space conversion shows.
    GameHarness h(kittest::startAt("Witch_Talk", 1, {1365, 768}));
    auto* s = kittest::firstFrame<Witch_Talk>(h);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(kittest::pictureOf(s->backgroundSprite()), "Play_BG_2.png");
    EXPECT_EQ(s->ambientParticles()->getPosition(), s->D(512, 384));

    const std::vector<Part> parts = allParts();
    const std::vector<eng::Sprite*> found = leveltest::checkParts(*s, parts);
    // The checks below index found by fixed row numbers, so a short list must end the test here.
    ASSERT_EQ(found.size(), parts.size());
    // Rows 0 and 17 hang on the layer itself, so their places are design coordinates and go
    // through D(); the other parts sit in their parent's units.
    for (size_t i : {size_t(0), size_t(17)}) {
        // The holders stand where they start; the mermaid has begun her swim in.
        const eng::Sprite* n = found[i];
        // She swims from -300 to 212 in 2 s, and one frame of that speed, scaled to the screen, is
        // the slack. The witch stands still and fits within it easily.
        EXPECT_NEAR(n->getPositionX(), s->D(parts[i].at).x, (212 + 300) * s->getSX() / 2 * kFrame + 1e-3);
        // The swim is purely sideways, so the height must match exactly.
        EXPECT_EQ(n->getPositionY(), s->D(parts[i].at).y);
    }
    // The witch's bottle waits tilted in her fingers.
    EXPECT_EQ(found[5]->getRotation(), -50);
    // The mermaid's bottle, unlike the witch's, is not tilted.
    EXPECT_EQ(found[20]->getRotation(), 0);

    EXPECT_EQ(s->witchHolder(), found[0]);
    EXPECT_EQ(s->witchShoulder(), found[2]);
    EXPECT_EQ(s->witchHand(), found[3]);
    EXPECT_EQ(s->witchFinger(), found[4]);
    EXPECT_EQ(s->witchBottle(), found[5]);
    EXPECT_EQ(s->witchEyes(), found[8]);
    EXPECT_EQ(s->witchLips(), found[9]);
    EXPECT_EQ(s->witchTail(), found[10]);
    EXPECT_EQ(s->mermaidHolder(), found[17]);
    EXPECT_EQ(s->mermaidBottle(), found[20]);
    EXPECT_EQ(s->mermaidEyes(), found[24]);
    EXPECT_EQ(s->mermaidLips(), found[25]);
    EXPECT_EQ(s->mermaidTail(), found[26]);
    // The sparks are not made with the other parts; there are none until the bottle is shown.
    EXPECT_EQ(s->bottleSparks(), nullptr);
    EXPECT_EQ(s->hintHand()->getPosition(), s->parkPosition());
    EXPECT_EQ(s->lineCounter(), 1);
}

// Where the pictures land on the screen, on a 4:3 and a 16:9 screen.
class WitchScreens : public ::testing::TestWithParam<eng::Size> {};

// Compares boxes on the screen instead of positions in the tree, so a wrong scale, anchor or
// parent shows up even when each number looks right.
TEST_P(WitchScreens, BothOnScreenApartAndTheBottleInEachHand)
{
    GameHarness h(kittest::startAt("Witch_Talk", 1, GetParam()));
    auto* s = kittest::firstFrame<Witch_Talk>(h);
    const float width = s->D(1024, 0).x;
    EXPECT_LT(leveltest::screenBox(s->mermaidHolder()).getMaxX(), 0) << "not a hair of her shows before she swims in";

    // The swim in has just ended, so both characters stand at their places for the talk.
    h.advanceTo(2 + kFrame);
    const eng::Rect mermaid = leveltest::screenBox(s->mermaidHolder()), witch = leveltest::screenBox(s->witchHolder());
    for (const eng::Rect& r : {mermaid, witch}) {
        // The boxes include the child pictures, so no part of either character may touch an edge
        // of the screen.
        EXPECT_GT(r.getMinX(), 0);
        EXPECT_LT(r.getMaxX(), width);
        EXPECT_GT(r.getMinY(), 0);
        EXPECT_LT(r.getMaxY(), 768);
    }
    EXPECT_LT(mermaid.getMaxX(), witch.getMinX()) << "the two do not overlap";
    // The cap sits on the witch's head: above her face, centred on it.
    const eng::Sprite* cap = leveltest::childShowing(s->witchFace(), "Witch_Cap.png");
    ASSERT_NE(cap, nullptr);
    const eng::Rect face = ownBox(s->witchFace()), hat = ownBox(cap);
    // Sideways slack grows with the horizontal scale, so both screen shapes are judged alike.
    EXPECT_NEAR(hat.getMidX(), face.getMidX(), 15 * s->getSX());
    EXPECT_GT(hat.getMaxY(), face.getMaxY());
    // The lower edge of the cap may cover the forehead but must stay above the middle of the face.
    EXPECT_GT(hat.getMinY(), face.getMidY());

    // Raised, the bottle is in the witch's fingers and its sparks on it;
    // handed over, it hangs from the young mermaid's hand.
    h.advanceTo(kBottleAt + 0.5);
    const eng::Vec2 bottle = kittest::tapPoint(s->witchBottle()), finger = kittest::tapPoint(s->witchFinger());
    // Uses the larger of the two scales, since the distance can lie in either direction.
    EXPECT_LT(bottle.distance(finger), 50 * std::max(s->getSX(), s->getSY()));
    ASSERT_NE(s->bottleSparks(), nullptr);
    EXPECT_LT(kittest::worldPosition(s->bottleSparks()).distance(bottle), 2);
    // The witch's box was measured at 2 s with her arm down, so a raised arm does not move the
    // middle it is compared with.
    EXPECT_LT(bottle.x, witch.getMidX()) << "held out towards the young mermaid";
    h.advanceTo(kGiveAt + kFrame);
    const eng::Rect held = ownBox(s->mermaidHand(true));
    const eng::Vec2 given = kittest::tapPoint(s->mermaidBottle());
    // Sideways the bottle must lie within the hand, with a little room on the right; the two
    // height checks below keep it from 80 under the hand's lower edge to 10 above it.
    EXPECT_GT(given.x, held.getMinX());
    EXPECT_LT(given.x, held.getMaxX() + 20 * s->getSX());
    EXPECT_LT(given.y, held.getMinY() + 10) << "it hangs below her hand";
    EXPECT_GT(given.y, held.getMinY() - 80);

    h.advanceTo(kGoneAt + kFrame);
    EXPECT_LT(leveltest::screenBox(s->mermaidHolder()).getMaxX(), 0)
        << "she leaves the screen entirely, bottle and all";
}

// Names the cases by width: 1365 gives "Wide" and 1024 "FourByThree".
INSTANTIATE_TEST_SUITE_P(Shapes, WitchScreens, ::testing::Values(eng::Size{1024, 768}, eng::Size{1365, 768}),
                         [](const auto& info) { return info.param.width > 1024 ? "Wide" : "FourByThree"; });

// The parameter is the value put into MUSIC, 1 for on and 0 for off. The talk and the hand-over
// both run with each.
class WitchTimeline : public ::testing::TestWithParam<int32_t> {};

// The whole talk, with sound on and with sound off: the same moments either way.
TEST_P(WitchTimeline, LinesEndingAndPopupOnTime)
{
    const int32_t music = GetParam();
    GameHarness h(kittest::startAt("Witch_Talk", 4));
    MUSIC = music;
    auto* s = kittest::firstFrame<Witch_Talk>(h);
    // Kept until the end, to show that the witch has not moved during the whole talk.
    const eng::Vec2 witchAt = s->witchHolder()->getPosition();
    h.advanceTo(2 + kFrame);
    EXPECT_EQ(s->mermaidHolder()->getPosition(), s->D(212, 384)) << "in place a second before the first line";
    for (size_t k = 0; k < std::size(kLines); ++k) {
        const Line& l = kLines[k];
        SCOPED_TRACE(eng::format("line %zu", k + 1));
        const std::string voice = eng::format("Vocal_L4_%zu.mp3", k + 1);
        // The counter already names the coming line here, because it goes up when a line ends and
        // not when the next one starts.
        h.advanceTo(l.at - 2 * kFrame);
        EXPECT_EQ(s->lineCounter(), int(k + 1));
        // Until a line comes, the one before it stays on the panel.
        EXPECT_EQ(s->speakerSign()->getOpacity(), k == 0 ? 0 : 255);
        h.advanceTo(l.at + kFrame);
        const auto voiced = kittest::timesOf(h, "effect", "file", voice);
        if (music == 1) {
            ASSERT_EQ(voiced.size(), 1u);
            EXPECT_NEAR(voiced[0], l.at, kTol);
        } else {
            // With the sound off the voice must not be played at all, while the caption, sign and
            // lips below are checked just the same.
            EXPECT_TRUE(voiced.empty());
        }
        EXPECT_EQ(s->speakerFlag(), l.right ? 1 : 0);
        EXPECT_EQ(s->caption()->getString(), l.text);
        EXPECT_EQ(s->dialogueText(int(k + 1)), l.text);
        EXPECT_EQ(kittest::pictureOf(s->speakerSign()), l.right ? "Talk_Sign_4.png" : "Talk_Sign_1.png");
        // The sign's place is compared as it stands, without D(), so the same numbers hold on any
        // screen.
        EXPECT_EQ(s->speakerSign()->getPosition(), l.right ? eng::Vec2(630, 150) : eng::Vec2(140, 150));
        // Only the speaker's lips move, through her own talking frames.
        eng::Sprite* speaking = l.right ? s->witchLips() : s->mermaidLips();
        eng::Sprite* silent = l.right ? s->mermaidLips() : s->witchLips();
        const std::set<std::string> talking =
            l.right ? std::set<std::string>{"Witch_Lips_2.png", "Witch_Lips_3.png", "Witch_Lips_4.png"}
                    : std::set<std::string>{"BP_C1_Lips_2.png", "BP_C1_Lips_3.png"};
        std::set<std::string> shown;
        // Looks at the lips on every frame and gathers the pictures shown. It stops two frames
        // early, so that the closed mouth at the line's end does not get into the set.
        while (h.now() < l.at + l.seconds - 2 * kFrame) {
            h.step();
            shown.insert(kittest::pictureOf(speaking));
            EXPECT_EQ(silent->getNumberOfRunningActions(), 0u);
        }
        // The sets must be equal: each talking picture has to turn up, and the resting one must
        // not appear while she speaks.
        EXPECT_EQ(shown, talking);
        EXPECT_EQ(kittest::pictureOf(silent), l.right ? "BP_C1_Lips_1.png" : "Witch_Lips_1.png");
        EXPECT_EQ(s->caption()->getOpacity(), 255);
        EXPECT_EQ(s->talkPanel()->getOpacity(), 255);
        EXPECT_EQ(s->lineCounter(), int(k + 1));
        h.advanceTo(l.at + l.seconds + kFrame);
        // One frame after the line ends the counter has moved on, a full second before the next
        // line shows.
        EXPECT_EQ(s->lineCounter(), int(k + 2));
        if (music == 1) {
            EXPECT_NEAR(kittest::stopTime(h, kittest::effectId(h, voice)), l.at + l.seconds, kTol);
        }
        EXPECT_EQ(kittest::pictureOf(s->witchLips()), "Witch_Lips_1.png");
        EXPECT_EQ(kittest::pictureOf(s->mermaidLips()), "BP_C1_Lips_1.png");
        // Nothing may still be running on either mouth, or the lips would move on through the gap.
        EXPECT_EQ(s->witchLips()->getNumberOfRunningActions(), 0u);
        EXPECT_EQ(s->mermaidLips()->getNumberOfRunningActions(), 0u);
    }

    // The ending: a second's pause, then she swims back out to the left, not turned.
    h.advanceTo(kEndingAt + kFrame);
    const eng::Vec2 mermaidAt = s->mermaidHolder()->getPosition();
    EXPECT_EQ(mermaidAt, s->D(212, 384));
    h.advanceTo(kLeaveAt - kFrame);
    // One frame before she leaves she has not moved yet, which fixes the 1 s pause from its far
    // end.
    EXPECT_EQ(s->mermaidHolder()->getPosition(), mermaidAt);
    EXPECT_EQ(s->talkPanel()->getOpacity(), 0);
    EXPECT_EQ(s->caption()->getOpacity(), 0);
    EXPECT_EQ(s->speakerSign()->getOpacity(), 0);
    h.advanceTo(kGoneAt + kFrame);
    // She goes back to the -300 where she started, at an unchanged height. The way out takes 5 s,
    // against 2 s for the way in.
    EXPECT_EQ(s->mermaidHolder()->getPosition(), eng::Vec2(s->D(-300, 0).x, mermaidAt.y));
    EXPECT_FALSE(s->mermaidHolder()->isFlippedX());
    EXPECT_EQ(s->witchHolder()->getPosition(), witchAt) << "the witch stays";
    // She is gone, but the level does not count as complete until the popup comes.
    EXPECT_EQ(COMP_LVL_1, 0);

    h.advanceTo(kPopupAt + 2 * kFrame);
    EXPECT_EQ(COMP_LVL_1, 1);
    const auto stored = kittest::timesOf(h, "store", "key", "COMP_LVL_1_KEY");
    ASSERT_EQ(stored.size(), 2u) << "seeded at start-up, written once by the level";
    // Entry 0 is the value seeded at start-up, so the level's own write is entry 1.
    EXPECT_NEAR(stored[1], kPopupAt, kTol);
    for (const char* fanfare : {"Sparkle_S_1.mp3", "Well_Done.mp3"}) {
        const auto played = kittest::timesOf(h, "effect", "file", fanfare);
        ASSERT_EQ(played.size(), music == 1 ? 1u : 0u) << fanfare;
        if (music == 1) {
            EXPECT_NEAR(played[0], kPopupAt, kTol) << fanfare;
        }
    }
    // Well after the popup: nothing may have gone on in the background, neither another line nor
    // the hint hand.
    h.advanceTo(kPopupAt + 10);
    EXPECT_EQ(s->popupFrame()->getPosition(), s->D(512, 384));
    // One past the seven lines, since the counter also goes up when the last line ends.
    EXPECT_EQ(s->lineCounter(), 8);
    EXPECT_FALSE(s->isScheduled("Talk_Show"));
    EXPECT_EQ(s->hintHand()->getPosition(), s->parkPosition()) << "the hand stays parked the whole level";
}

// The bottle and the witch's arm, with sound on and off: the same timeline.
TEST_P(WitchTimeline, TheBottlePassesFromTheWitchToTheMermaid)
{
    GameHarness h(kittest::startAt("Witch_Talk", 2));
    MUSIC = GetParam();
    auto* s = kittest::firstFrame<Witch_Talk>(h);
    struct Moment {
        double t;
        float shoulder, hand, finger; ///< degrees
        const char* fingerPicture;
        // Whether each one can be seen at that moment. For the sparks this is visibility, not
        // existence, as they outlive the hand-over.
        bool witchBottle, sparks, mermaidBottle;
    };
    // Pairs of times one frame either side of a change pin when it happens, and the half-second
    // ones catch the arm in mid-turn. The shoulder goes from 0 to 40 degrees in 1 s, so 0.5 s in
    // it stands at 20. The finger's picture changes as the arm starts up and stays changed, even
    // after the arm is down again.
    const Moment moments[] = {
        {kArmUpAt - kFrame, 0, 0, 0, "Witch_LFinger.png", false, false, false},
        {kArmUpAt + 0.5, 20, -5, 10, "Witch_LFinger2.png", false, false, false},
        {kBottleAt - kFrame, 40, -10, 20, "Witch_LFinger2.png", false, false, false},
        {kBottleAt + kFrame, 40, -10, 20, "Witch_LFinger2.png", true, true, false},
        {kGiveAt - kFrame, 40, -10, 20, "Witch_LFinger2.png", true, true, false},
        {kGiveAt + 0.5, 20, -5, 10, "Witch_LFinger2.png", false, false, true},
        {kGiveAt + 1 + kFrame, 0, 0, 0, "Witch_LFinger2.png", false, false, true},
        {kPopupAt + 1, 0, 0, 0, "Witch_LFinger2.png", false, false, true},
    };
    // Still until the hand-over: the witch's arm never moves before 23 s.
    while (h.now() < kArmUpAt - 2 * kFrame) {
        h.step();
        // Asserting ends the test at the first wrong frame instead of reporting the same failure
        // for each frame that follows.
        ASSERT_EQ(s->witchShoulder()->getNumberOfRunningActions(), 0u) << "t " << h.now();
        ASSERT_EQ(s->witchShoulder()->getRotation(), 0);
    }
    for (const Moment& m : moments) {
        // Time only runs forward here, so the moments have to be listed in rising order.
        h.advanceTo(m.t);
        SCOPED_TRACE(eng::format("t %.2f", m.t));
        // Half-way through a 1 s turn the angle is half-way, within a frame's worth.
        const float slack = 40.0f / 60 + 0.01f;
        EXPECT_NEAR(s->witchShoulder()->getRotation(), m.shoulder, slack);
        EXPECT_NEAR(s->witchHand()->getRotation(), m.hand, slack / 2);
        EXPECT_NEAR(s->witchFinger()->getRotation(), m.finger, slack / 2);
        EXPECT_EQ(kittest::pictureOf(s->witchFinger()), m.fingerPicture);
        EXPECT_EQ(s->witchBottle()->isVisible(), m.witchBottle);
        EXPECT_EQ(s->witchBottle()->getRotation(), -50);
        EXPECT_EQ(s->mermaidBottle()->isVisible(), m.mermaidBottle);
        // The flag alone is not enough: a hidden parent would hide the bottle too, so the whole
        // chain above it is checked.
        EXPECT_EQ(s->mermaidBottle()->isVisibleInTree(), m.mermaidBottle);
        if (m.sparks) {
            ASSERT_NE(s->bottleSparks(), nullptr);
            EXPECT_EQ(s->bottleSparks()->getParent(), s->witchBottle());
            EXPECT_EQ(s->bottleSparks()->getLocalZOrder(), 100);
            const eng::Size b = s->witchBottle()->getContentSize();
            // A child's place counts from its parent's lower left corner, so half the bottle's
            // size is its middle.
            EXPECT_EQ(s->bottleSparks()->getPosition(), eng::Vec2(b.width / 2, b.height / 2));
        }
        // Before 24 s there are no sparks to ask. After 29 s they still exist, but as children of
        // the hidden bottle they must not be seen.
        if (s->bottleSparks()) {
            EXPECT_EQ(s->bottleSparks()->isVisibleInTree(), m.sparks) << "the sparks go with the witch's bottle";
        }
    }
    // One set of sparks, made once.
    size_t sparks = 0;
    for (eng::Node* c : s->witchBottle()->getChildren())
        sparks += dynamic_cast<eng::ParticleSystem*>(c) != nullptr;
    // A second set lying on top of the first would look almost the same, so the children are
    // counted.
    EXPECT_EQ(sparks, 1u);
}

INSTANTIATE_TEST_SUITE_P(Sound, WitchTimeline, ::testing::Values(1, 0),
                         [](const auto& info) { return info.param == 1 ? "On" : "Off"; });

// The two blink cycles have the same length but start a second apart, and neither the hand-over
// nor the popup may disturb them.
TEST(WitchTalk, TheWitchClosesHerOwnEyesFirstAndTheMermaidASecondLater)
{
    GameHarness h(kittest::startAt("Witch_Talk"));
    auto* s = kittest::firstFrame<Witch_Talk>(h);
    // Closed 0.2 s in every 3.2 s: the witch from 1 s, the mermaid from 2 s;
    // both open on the same picture, each closes on her own.
    struct Moment {
        double t;
        bool witchClosed, mermaidClosed;
    };
    // Each closed moment lies in the middle of a 0.2 s blink. The witch's eighth starts at 1 + 7 *
    // 3.2 = 23.4 s, so 23.5 finds her eyes closed; the mermaid's starts at 24.4 s. The last two
    // moments come after the popup at 36 s, so the blinking has to go on behind it.
    const Moment moments[] = {
        {0.5, false, false}, {1.1, true, false},  {1.5, false, false}, {2.1, false, true},
        {2.5, false, false}, {4.3, true, false},  {5.3, false, true},  {23.5, true, false},
        {24.5, false, true}, {39.5, true, false}, {40.5, false, true},
    };
    for (const Moment& m : moments) {
        h.advanceTo(m.t);
        EXPECT_EQ(kittest::pictureOf(s->witchEyes()), m.witchClosed ? "Witch_Close.png" : "BP_C1_Eyes.png")
            << "t " << m.t;
        EXPECT_EQ(kittest::pictureOf(s->mermaidEyes()), m.mermaidClosed ? "BP_C1_Close.png" : "BP_C1_Eyes.png")
            << "t " << m.t;
    }
}

TEST(WitchTalk, MermaidHandsRockAndBothTailsSway)
{
    GameHarness h(kittest::startAt("Witch_Talk", 3));
    auto* s = kittest::firstFrame<Witch_Talk>(h);
    // Starting from far outside the range means that the first frame replaces all four values.
    float leftLo = 1e9f, leftHi = -1e9f, rightLo = 1e9f, rightHi = -1e9f;
    // Lowest and highest are gathered over every frame, so the test needs no knowledge of when a
    // hand turns back.
    while (h.now() < 8) {
        h.step();
        leftLo = std::min(leftLo, s->mermaidHand(true)->getRotation());
        leftHi = std::max(leftHi, s->mermaidHand(true)->getRotation());
        rightLo = std::min(rightLo, s->mermaidHand(false)->getRotation());
        rightHi = std::max(rightHi, s->mermaidHand(false)->getRotation());
    }
    // The hands mirror each other: one rocks between 0 and 2 degrees, the other between -2 and 0.
    // Both ends must be reached and not passed.
    EXPECT_NEAR(leftLo, 0, 0.05f);
    EXPECT_NEAR(leftHi, 2, 0.05f);
    EXPECT_NEAR(rightLo, -2, 0.05f);
    EXPECT_NEAR(rightHi, 0, 0.05f);
    for (eng::Sprite* tail : {s->witchTail(), s->mermaidTail()}) {
        // Exactly one action on each tail: with none it would be still, and a second would work
        // against the first.
        EXPECT_EQ(tail->getNumberOfRunningActions(), 1u);
        EXPECT_NE(tail->getSkewX(), 0);
        EXPECT_LE(std::abs(tail->getSkewX()), 5 + 2);
    }
    EXPECT_NE(s->witchTail()->getSkewX(), s->mermaidTail()->getSkewX()) << "each sways on its own values";
}

// Leaving in the middle of the hand-over leaves nothing pending: the next
// visit starts with the bottle hidden and the arm down, and keeps its own time.
class WitchLeaving : public ::testing::TestWithParam<double> {};

// Leaves by the back button in the middle of the hand-over, opens the level again and watches the
// second visit for anything left over from the first.
TEST_P(WitchLeaving, MidHandOverTheNextVisitStartsAfresh)
{
    const double leaveAt = GetParam();
    GameHarness h(kittest::startAt("Witch_Talk"));
    auto* s = kittest::firstFrame<Witch_Talk>(h);
    h.advanceTo(leaveAt);
    const eng::Vec2 back = kittest::tapPoint(s->backButton());
    h.tap(back.x, back.y);
    h.advance(1);
    // Just these two entries: leaving led to the level chooser and to nothing else.
    EXPECT_EQ(kittest::sceneSwitches(h), (std::vector<std::string>{"Witch_Talk@0.0", "Level_Screen@0.5"}));

    eng::Engine::get()->director().replaceScene(Witch_Talk::createScene());
    // Lets the director carry out the replacement, after which the new screen can be fetched. The
    // old pointer s must not be used any more.
    h.step();
    auto* again = h.screen<Witch_Talk>();
    ASSERT_NE(again, nullptr);
    // The clock runs on from the first visit, so all times of the second are counted from here.
    const double t0 = h.now();
    // Run past the moments the first visit had pending.
    while (h.now() < t0 + 10) {
        h.step();
        ASSERT_FALSE(again->witchBottle()->isVisible()) << "t " << h.now() - t0;
        ASSERT_FALSE(again->mermaidBottle()->isVisible());
        ASSERT_EQ(again->witchShoulder()->getRotation(), 0);
        ASSERT_EQ(kittest::pictureOf(again->witchFinger()), "Witch_LFinger.png");
        ASSERT_EQ(again->bottleSparks(), nullptr);
    }
    EXPECT_EQ(again->lineCounter(), 3) << "line 3 is up 10 s in";
    // Its own hand-over comes at its own 24 s.
    h.advanceTo(t0 + kBottleAt + 0.5);
    // The arm and bottle must still work on a second visit, not merely stay quiet.
    EXPECT_TRUE(again->witchBottle()->isVisible());
}

// At 23.5 s the arm is half-way up and the bottle still hidden; at 26 s the bottle and its sparks
// are out and the giving is yet to come.
INSTANTIATE_TEST_SUITE_P(During, WitchLeaving, ::testing::Values(23.5, 26.0),
                         [](const auto& info) { return info.param < 24 ? "ArmRising" : "BottleShown"; });

} // namespace
