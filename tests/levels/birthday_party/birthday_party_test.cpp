// Level 3 from its first frame to its popup.
#include "app/Globals.h"
#include "levels/Birthday_Party.h"
#include "tests/kit/KitTest.h"
#include "tests/levels/LevelTest.h"

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>

using kittest::kFrame;
using testsupport::GameHarness;

namespace {

using leveltest::kTol;

using leveltest::Line;
// The rows are in speaking order, because a row's place gives its number: row k is voice file k +
// 1 and is current while the line counter reads k + 1. Each row starts one second after the one
// before ends, for instance 3 + 2.5 = 5.5, then 6.5. The timeline test steps from row to row in
// that gap.
const Line kLines[] = {
    {3, 2.5, true, "Happy birthday, my dearest sister."},
    {6.5, 2, false, "Thank you so much, sister."},
    {9.5, 2.5, true, "What would you like for your birthday?"},
    {13, 3, false, "I wish I could see the world above the sea."},
    {17, 4, true, "Yes, little sister! You may go and see the world."},
    {22, 4, true, "But be careful, little sister. The world up there is new to you."},
    {27, 2, false, "Thank you so much, sister."},
};
// These follow from the table: the last line starts at 27 and lasts 2 s, so the ending begins at
// 29. A changed last line moves all four. The swim out takes the 5 s from 30 to 35, and the popup
// follows a second later.
constexpr double kEndingAt = 29, kLeaveAt = 30, kGoneAt = 35, kPopupAt = 36;

// Every picture of both characters, in creation order: its parent (a row
// above, or -1 for the layer), where it sits in its parent's units, anchor,
// z-order and whether it is mirrored.
using leveltest::Part;
constexpr eng::Vec2 kMid{0.5f, 0.5f};
// A parent must stand in an earlier row, since checkParts looks it up among the nodes already
// found, and siblings must keep the order in which they hang on their parent. The body picture
// appears twice: row 0 is the transparent holder, placed in design units, and row 4 is the body
// that shows.
const Part kSister[] = {
    /* 0 */ {-1, "BP_C1_Body.png", {812, 384}, kMid, 1, false},
    /* 1 */ {0, "BP_C1_LSolder.png", {15, 205}, {0.75f, 0.9f}, 0, false},
    /* 2 */ {1, "BP_C1_LHand.png", {12, 0}, {0.83f, 0.9f}, 0, false},
    /* 3 */ {2, "BP_C1_LFinger.png", {8, 13}, {0.85f, 0.9f}, 0, false},
    /* 4 */ {0, "BP_C1_Body.png", {60.5f, 150}, kMid, 1, false},
    /* 5 */ {4, "BP_C1_Face.png", {65, 260}, {0.6f, 0.1f}, 1, false},
    /* 6 */ {5, "BP_C1_Eyes.png", {0, 0}, {0, 0}, 0, false},
    /* 7 */ {5, "BP_C1_Lips_1.png", {0, 0}, {0, 0}, 0, false},
    /* 8 */ {4, "BP_C1_Tail.png", {54, 54}, {0.26f, 0.9f}, 0, false},
    /* 9 */ {4, "BP_C1_Dress.png", {50, 85}, {0.5f, 1}, 0, false},
    /* 10 */ {4, "BP_C1_RSolder.png", {100, 205}, {0.2f, 0.9f}, 0, false},
    /* 11 */ {10, "BP_C1_RHand.png", {36, 15}, {0.2f, 0.9f}, 0, false},
    /* 12 */ {11, "BP_C1_RFinger.png", {48, 12}, {0.1f, 0.9f}, 0, false},
    /* 13 */ {5, "BP_C1_Hair.png", {63, 136}, {0.5f, 0.9f}, 0, false},
};
// Rows 14 on: the young mermaid.
std::vector<Part> allParts()
{
    std::vector<Part> rows(std::begin(kSister), std::end(kSister));
    // Passing the current size, 14, shifts the mermaid's parent rows to where they land in the
    // joined table. Without the bottle her list has 15 rows and those after the gap move up one,
    // so her eyes, row 7 of the full list, become 14 + 6 = 20.
    const auto mermaid = leveltest::visitingMermaid(int(rows.size()), false);
    rows.insert(rows.end(), mermaid.begin(), mermaid.end());
    return rows;
}

TEST(BirthdayParty, EveryPartInItsPlace)
{
    // A wide screen, so that a missing design-space conversion shows.
    GameHarness h(kittest::startAt("Birthday_Party", 1, {1365, 768}));
    auto* s = kittest::firstFrame<Birthday_Party>(h);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(kittest::pictureOf(s->backgroundSprite()), "Play_BG_2.png");
    EXPECT_EQ(s->ambientParticles()->getPosition(), s->D(512, 384));
    EXPECT_FLOAT_EQ(s->ambientParticles()->getScaleX(), s->getPS());

    const std::vector<Part> parts = allParts();
    const std::vector<eng::Sprite*> found = leveltest::checkParts(*s, parts);
    // checkParts stops at the first missing part and returns a short list, so the fixed indexes
    // below need this to be an ASSERT.
    ASSERT_EQ(found.size(), parts.size());
    for (size_t i : {size_t(0), size_t(14)}) {
        // The holders stand where they start; the mermaid has begun her swim in.
        const eng::Sprite* n = found[i];
        // The tolerance is one frame of the mermaid's swim: from -300 to 212 is 512 design units
        // in 2 s, scaled to the screen. The sister shares it here; the tests that follow check
        // exactly that she stays put.
        EXPECT_NEAR(n->getPositionX(), s->D(parts[i].at).x, (212 + 300) * s->getSX() / 2 * kFrame + 1e-3);
        EXPECT_EQ(n->getPositionY(), s->D(parts[i].at).y);
    }
    // The layer holds the sister before the mermaid, both above the background.
    const auto& layer = s->getChildren();
    EXPECT_LT(std::find(layer.begin(), layer.end(), found[0]), std::find(layer.begin(), layer.end(), found[14]));

    // The accessors must hand out the very nodes found by walking the scene, as the other tests
    // rely on them. Indexes from 14 on are the mermaid's, so a row added to either table shifts
    // the numbers used here.
    EXPECT_EQ(s->sisterHolder(), found[0]);
    EXPECT_EQ(s->sisterEyes(), found[6]);
    EXPECT_EQ(s->sisterLips(), found[7]);
    EXPECT_EQ(s->sisterTail(), found[8]);
    EXPECT_EQ(s->mermaidHolder(), found[14]);
    EXPECT_EQ(s->mermaidEyes(), found[20]);
    EXPECT_EQ(s->mermaidLips(), found[21]);
    EXPECT_EQ(s->mermaidTail(), found[22]);
    EXPECT_EQ(s->hintHand()->getPosition(), s->parkPosition());
    EXPECT_EQ(s->lineCounter(), 1);
    EXPECT_EQ(s->speakerFlag(), 1);
}

// Where the pictures land on the screen, on a 4:3 and a 16:9 screen.
class BirthdayScreens : public ::testing::TestWithParam<eng::Size> {};

TEST_P(BirthdayScreens, TheMermaidComesFromOffScreenAndStandsClearOfHerSister)
{
    GameHarness h(kittest::startAt("Birthday_Party", 1, GetParam()));
    auto* s = kittest::firstFrame<Birthday_Party>(h);
    // The right edge of the design space in screen points, so the same limit works for both window
    // shapes.
    const float width = s->D(1024, 0).x;
    // screenBox leaves out the holder itself, so this speaks of her visible parts only, including
    // any that reach out beyond her body.
    EXPECT_LT(leveltest::screenBox(s->mermaidHolder()).getMaxX(), 0) << "not a hair of her shows before she swims in";

    // Her swim in ends at 2 s; the extra frame lets the last step of the move land before the
    // boxes are measured.
    h.advanceTo(2 + kFrame);
    const eng::Rect mermaid = leveltest::screenBox(s->mermaidHolder()),
                    sister = leveltest::screenBox(s->sisterHolder());
    for (const eng::Rect& r : {mermaid, sister}) {
        EXPECT_GT(r.getMinX(), 0);
        EXPECT_LT(r.getMaxX(), width);
        EXPECT_LT(r.getMaxY(), 768);
    }
    EXPECT_LT(mermaid.getMaxX(), sister.getMinX()) << "the two sisters do not overlap";
    // Each face sits on the top of its body, each head above the talk panel.
    for (eng::Sprite* body : {s->sisterBody(), s->mermaidBody()}) {
        const eng::Sprite* face = body == s->sisterBody() ? s->sisterFace() : s->mermaidFace();
        const eng::Vec2 faceMid = kittest::tapPoint(face);
        const eng::Rect b = body->getBoundingBox();
        // The bounding box is in the units of the body's parent, so it is the parent, not the
        // body, that must convert the point to the screen.
        const eng::Vec2 bodyTop = body->getParent()->convertToWorldSpace({b.getMidX(), b.getMaxY()});
        // Sideways the face may be 30 design units off the middle of the body's top edge. Its
        // height is compared in screen points: at most 40 below that edge, and more than 100 above
        // design height 180.
        EXPECT_NEAR(faceMid.x, bodyTop.x, 30 * s->getSX());
        EXPECT_GT(faceMid.y, bodyTop.y - 40);
        EXPECT_GT(faceMid.y, s->D(0, 180).y + 100);
    }

    h.advanceTo(kGoneAt + kFrame);
    EXPECT_LT(leveltest::screenBox(s->mermaidHolder()).getMaxX(), 0) << "she leaves the screen entirely";
}

// The generated names must be unique within the suite. A second size wider than 1024 would also be
// called "Wide", so adding one means changing this function too.
INSTANTIATE_TEST_SUITE_P(Shapes, BirthdayScreens, ::testing::Values(eng::Size{1024, 768}, eng::Size{1365, 768}),
                         [](const auto& info) { return info.param.width > 1024 ? "Wide" : "FourByThree"; });

TEST(BirthdayParty, TheMermaidIsInPlaceOneSecondBeforeTheFirstLine)
{
    GameHarness h(kittest::startAt("Birthday_Party", 1, {1365, 768}));
    auto* s = kittest::firstFrame<Birthday_Party>(h);
    const eng::Vec2 place = s->D(212, 384);
    // The two stops enclose the arrival at 2 s: two frames before it she must still be more than a
    // point short, and one frame after it she must stand exactly on her place.
    h.advanceTo(2 - 2 * kFrame);
    EXPECT_LT(s->mermaidHolder()->getPositionX(), place.x - 1);
    h.advanceTo(2 + kFrame);
    EXPECT_EQ(s->mermaidHolder()->getPosition(), place);
    EXPECT_EQ(s->sisterHolder()->getPosition(), s->D(812, 384)) << "the sister waits where she is";
    h.advanceTo(3 - kFrame);
    EXPECT_TRUE(h.effectFiles().empty()) << "nothing is said before 3 s";
    EXPECT_EQ(s->talkPanel()->getOpacity(), 0);
}

// The parameter is the value given to MUSIC: 1 for sound on, 0 for sound off.
class BirthdayTimeline : public ::testing::TestWithParam<int32_t> {};

// The whole level, with sound on and with sound off: the same moments either way.
TEST_P(BirthdayTimeline, LinesEndingAndPopupOnTime)
{
    const int32_t music = GetParam();
    GameHarness h(kittest::startAt("Birthday_Party", 4));
    // Set before the first frame is run, so that the scene plays from its beginning with this
    // setting.
    MUSIC = music;
    auto* s = kittest::firstFrame<Birthday_Party>(h);
    const eng::Vec2 sisterAt = s->sisterHolder()->getPosition();
    for (size_t k = 0; k < std::size(kLines); ++k) {
        const Line& l = kLines[k];
        SCOPED_TRACE(eng::format("line %zu", k + 1));
        const std::string voice = eng::format("Vocal_L3_%zu.mp3", k + 1);
        h.advanceTo(l.at - 2 * kFrame);
        EXPECT_EQ(s->lineCounter(), int(k + 1));
        EXPECT_EQ(s->speakerSign()->getOpacity(), 0);
        EXPECT_EQ(s->caption()->getOpacity(), 0);
        h.advanceTo(l.at + kFrame);
        const auto voiced = kittest::timesOf(h, "effect", "file", voice);
        if (music == 1) {
            ASSERT_EQ(voiced.size(), 1u);
            EXPECT_NEAR(voiced[0], l.at, kTol);
        } else {
            EXPECT_TRUE(voiced.empty());
        }
        EXPECT_EQ(s->speakerFlag(), l.right ? 1 : 0);
        // The shortest lines last 2 s, so panel, sign and caption have at most one second to
        // become fully opaque.
        h.advanceTo(l.at + l.seconds / 2);
        EXPECT_EQ(s->dialogueText(int(k + 1)), l.text);
        EXPECT_EQ(s->caption()->getString(), l.text);
        EXPECT_EQ(s->caption()->getOpacity(), 255);
        EXPECT_EQ(kittest::pictureOf(s->speakerSign()), l.right ? "Talk_Sign_3.png" : "Talk_Sign_1.png");
        EXPECT_EQ(s->speakerSign()->getPosition(), l.right ? eng::Vec2(630, 150) : eng::Vec2(140, 150));
        EXPECT_EQ(s->speakerSign()->getOpacity(), 255);
        EXPECT_EQ(s->talkPanel()->getOpacity(), 255);
        // Only the speaker's lips move, through the talking frames.
        EXPECT_EQ(s->sisterLips()->getNumberOfRunningActions() > 0, l.right);
        EXPECT_EQ(s->mermaidLips()->getNumberOfRunningActions() > 0, !l.right);
        eng::Sprite* silent = l.right ? s->mermaidLips() : s->sisterLips();
        EXPECT_EQ(kittest::pictureOf(silent), "BP_C1_Lips_1.png");
        const std::string talking = kittest::pictureOf(l.right ? s->sisterLips() : s->mermaidLips());
        // Which of the two talking frames is up depends on the moment, so either will do; the
        // closed mouth, frame 1, will not.
        EXPECT_TRUE(talking == "BP_C1_Lips_2.png" || talking == "BP_C1_Lips_3.png") << talking;
        // The line ends on time, its voice cut off with it; both mouths close.
        h.advanceTo(l.at + l.seconds - 2 * kFrame);
        EXPECT_EQ(s->lineCounter(), int(k + 1));
        h.advanceTo(l.at + l.seconds + kFrame);
        EXPECT_EQ(s->lineCounter(), int(k + 2));
        // With sound off no voice was played, so there is no effect id whose stop could be looked
        // up.
        if (music == 1) {
            EXPECT_NEAR(kittest::stopTime(h, kittest::effectId(h, voice)), l.at + l.seconds, kTol);
        }
        for (eng::Sprite* lips : {s->sisterLips(), s->mermaidLips()}) {
            EXPECT_EQ(lips->getNumberOfRunningActions(), 0u);
            EXPECT_EQ(kittest::pictureOf(lips), "BP_C1_Lips_1.png");
        }
    }

    // The ending: a second's pause, then she swims back out to the left, not turned.
    h.advanceTo(kEndingAt + kFrame);
    // One past the seven lines: the last line's end moves the counter on as usual, and it stays at
    // 8 from here.
    EXPECT_EQ(s->lineCounter(), 8);
    const eng::Vec2 mermaidAt = s->mermaidHolder()->getPosition();
    EXPECT_EQ(mermaidAt, s->D(212, 384));
    h.advanceTo(kLeaveAt - kFrame);
    EXPECT_EQ(s->mermaidHolder()->getPosition(), mermaidAt);
    EXPECT_EQ(s->talkPanel()->getOpacity(), 0);
    EXPECT_EQ(s->caption()->getOpacity(), 0);
    EXPECT_EQ(s->speakerSign()->getOpacity(), 0);
    h.advanceTo(kLeaveAt + 2.5);
    EXPECT_LT(s->mermaidHolder()->getPositionX(), mermaidAt.x - 1);
    // The holder is not mirrored, while the face is a mirrored part from the start. Turning the
    // holder for the way out would show up here.
    EXPECT_FALSE(s->mermaidHolder()->isFlippedX());
    EXPECT_TRUE(s->mermaidFace()->isFlippedX()) << "she still faces her sister";
    h.advanceTo(kGoneAt + kFrame);
    EXPECT_EQ(s->mermaidHolder()->getPosition(), eng::Vec2(s->D(-300, 0).x, mermaidAt.y));
    EXPECT_EQ(s->sisterHolder()->getPosition(), sisterAt);
    // Her leaving at 35 s does not complete the level yet; the flag and the fanfare belong to the
    // popup a second later.
    EXPECT_EQ(COMP_LVL_1, 0);
    EXPECT_TRUE(kittest::timesOf(h, "effect", "file", "Well_Done.mp3").empty());

    h.advanceTo(kPopupAt + 2 * kFrame);
    EXPECT_EQ(COMP_LVL_1, 1);
    // Start-up seeds the key at 0 s on a first run; the level writes it once.
    const auto stored = kittest::timesOf(h, "store", "key", "COMP_LVL_1_KEY");
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_EQ(stored[0], 0);
    EXPECT_NEAR(stored[1], kPopupAt, kTol);
    for (const char* fanfare : {"Sparkle_S_1.mp3", "Well_Done.mp3"}) {
        const auto played = kittest::timesOf(h, "effect", "file", fanfare);
        // The size is asserted first because played[0] is read next. With sound off the list must
        // be empty, although the level is still stored as completed.
        ASSERT_EQ(played.size(), music == 1 ? 1u : 0u) << fanfare;
        if (music == 1) {
            EXPECT_NEAR(played[0], kPopupAt, kTol) << fanfare;
        }
    }
    h.advanceTo(kPopupAt + 2.1);
    EXPECT_EQ(s->popupBackground()->getOpacity(), 255);
    EXPECT_EQ(s->popupFrame()->getPosition(), s->D(512, 384));
    EXPECT_EQ(s->hintHand()->getPosition(), s->parkPosition()) << "the hand stays parked the whole level";
    // No line comes back after the last one.
    h.advanceTo(kPopupAt + 10);
    EXPECT_EQ(s->lineCounter(), 8);
    EXPECT_EQ(s->caption()->getOpacity(), 0);
    // A counter resting at 8 would not reveal a talk timer that is still running, so the schedule
    // is asked directly.
    EXPECT_FALSE(s->isScheduled("Talk_Show"));
    // Counts the file names that start with the voice prefix; rfind from position 0 matches only
    // there. The total catches a line spoken twice or at a moment not looked at above.
    size_t voices = 0;
    for (const std::string& f : h.effectFiles())
        voices += f.rfind("Vocal_L3_", 0) == 0;
    EXPECT_EQ(voices, music == 1 ? std::size(kLines) : 0u);
}

// Both values run the same test body, which ties the story's timing to the clock and not to the
// playing of the voices.
INSTANTIATE_TEST_SUITE_P(Sound, BirthdayTimeline, ::testing::Values(1, 0),
                         [](const auto& info) { return info.param == 1 ? "On" : "Off"; });

TEST(BirthdayParty, SisterBlinksFirstAndTheMermaidASecondLater)
{
    GameHarness h(kittest::startAt("Birthday_Party"));
    auto* s = kittest::firstFrame<Birthday_Party>(h);
    // Closed 0.2 s in every 3.2 s: the sister from 1 s, the mermaid from 2 s.
    struct Moment {
        double t;
        bool sisterClosed, mermaidClosed;
    };
    // The times must ascend, as the test only advances. Most sit 0.1 s into a blink: the sister's
    // second one runs from 1 + 3.2 = 4.2 to 4.4, hence 4.3, and her eleventh starts at 1 + 32 =
    // 33. At 40.3 both are open, just before the mermaid's next blink at 40.4.
    const Moment moments[] = {
        {0.5, false, false}, {1.1, true, false},  {1.5, false, false}, {2.1, false, true},
        {2.5, false, false}, {4.3, true, false},  {5.3, false, true},  {7.5, true, false},
        {8.5, false, true},  {33.1, true, false}, {34.1, false, true}, {40.3, false, false},
    };
    for (const Moment& m : moments) {
        h.advanceTo(m.t);
        EXPECT_EQ(kittest::pictureOf(s->sisterEyes()), m.sisterClosed ? "BP_C1_Close.png" : "BP_C1_Eyes.png")
            << "t " << m.t;
        EXPECT_EQ(kittest::pictureOf(s->mermaidEyes()), m.mermaidClosed ? "BP_C1_Close.png" : "BP_C1_Eyes.png")
            << "t " << m.t;
    }
}

TEST(BirthdayParty, HandsRockAndTailsSwayWithinTheirAngles)
{
    GameHarness h(kittest::startAt("Birthday_Party", 3));
    auto* s = kittest::firstFrame<Birthday_Party>(h);
    struct Range {
        const char* what;
        std::function<float()> value;
        float lo, hi;
        // Starting values beyond any angle, so the first sample replaces both.
        float seenLo = 1e9f, seenHi = -1e9f;
    };
    std::vector<Range> ranges;
    // The same hand turns opposite ways on the two characters: the mermaid's arm parts are
    // mirrored, the sister's are not.
    ranges.push_back({"sister left hand", [s] { return s->sisterHand(true)->getRotation(); }, -2, 0});
    ranges.push_back({"sister right hand", [s] { return s->sisterHand(false)->getRotation(); }, 0, 2});
    ranges.push_back({"mermaid left hand", [s] { return s->mermaidHand(true)->getRotation(); }, 0, 2});
    ranges.push_back({"mermaid right hand", [s] { return s->mermaidHand(false)->getRotation(); }, -2, 0});
    while (h.now() < 8) {
        h.step();
        for (Range& r : ranges) {
            r.seenLo = std::min(r.seenLo, r.value());
            r.seenHi = std::max(r.seenHi, r.value());
        }
    }
    for (const Range& r : ranges) {
        // The extremes must match the limits from both sides, so a hand that overshoots fails, and
        // so does one that stands still or stops short.
        EXPECT_NEAR(r.seenLo, r.lo, 0.05f) << r.what;
        EXPECT_NEAR(r.seenHi, r.hi, 0.05f) << r.what;
    }
    // Both tails sway, each on its own random values: never still, never in step.
    for (eng::Sprite* tail : {s->sisterTail(), s->mermaidTail()}) {
        // Exactly one running action: the sway keeps going and does not pile up.
        EXPECT_EQ(tail->getNumberOfRunningActions(), 1u);
        EXPECT_NE(tail->getSkewX(), 0);
        EXPECT_LE(std::abs(tail->getSkewX()), 5 + 2);
    }
    EXPECT_NE(s->sisterTail()->getSkewX(), s->mermaidTail()->getSkewX());
}

TEST(BirthdayParty, LeavingMidTalkStopsTheStory)
{
    GameHarness h(kittest::startAt("Birthday_Party"));
    auto* s = kittest::firstFrame<Birthday_Party>(h);
    h.advanceTo(10);
    ASSERT_EQ(s->lineCounter(), 3);
    const int64_t voice = kittest::effectId(h, "Vocal_L3_3.mp3");
    ASSERT_GE(voice, 0);
    const eng::Vec2 back = kittest::tapPoint(s->backButton());
    h.tap(back.x, back.y);
    h.advanceTo(20);
    // The number after @ is not the clock time of the switch, since the tap comes at 10 s.
    EXPECT_EQ(kittest::sceneSwitches(h), (std::vector<std::string>{"Birthday_Party@0.0", "Level_Screen@0.5"}));
    const double cut = kittest::stopTime(h, voice);
    EXPECT_GE(cut, 10);
    // The upper bound lies a full second before the line's own end at 12 s, so a voice that merely
    // ran its course fails.
    EXPECT_LT(cut, 11) << "the line's voice stops when the map is made, not when the line would have ended";
    for (const std::string& f : h.effectFiles())
        EXPECT_NE(f, "Vocal_L3_4.mp3") << "no line after leaving";
}

TEST(BirthdayParty, ReplayStartsTheLevelAfresh)
{
    GameHarness h(kittest::startAt("Birthday_Party"));
    auto* first = kittest::firstFrame<Birthday_Party>(h);
    h.advanceTo(kPopupAt + 2.5);
    // The button is located while the first scene is still on screen; after the replay `first` is
    // only compared, not used.
    const eng::Vec2 replay = kittest::tapPoint(first->replayButton());
    h.tap(replay.x, replay.y);
    h.advance(1.5);
    auto* again = h.screen<Birthday_Party>();
    ASSERT_NE(again, nullptr);
    EXPECT_NE(again, first);
    EXPECT_EQ(kittest::sceneSwitches(h), (std::vector<std::string>{"Birthday_Party@0.0", "Birthday_Party@1.0"}));
    EXPECT_EQ(again->lineCounter(), 1);
    // Her swim takes 2 s, so the wait after the tap must stay short; a longer one would find her
    // in place and prove nothing.
    EXPECT_LT(again->mermaidHolder()->getPositionX(), again->D(212, 0).x - 100) << "she swims in again";
    EXPECT_EQ(again->talkPanel()->getOpacity(), 0);
    EXPECT_EQ(again->popupBackground()->getOpacity(), 0);
    EXPECT_EQ(again->replayButton()->getTag(), 1);
}

} // namespace
