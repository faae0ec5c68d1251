// Level 1 from its first frame to its popup.
#include "app/Globals.h"
#include "levels/Fish_Screen.h"
#include "tests/kit/KitTest.h"
#include "tests/levels/LevelTest.h"

#include <functional>
#include <gtest/gtest.h>

using kittest::kFrame;
using testsupport::GameHarness;

namespace {

using leveltest::kTol;

using leveltest::Line;
// Each row holds the start in seconds, the length, whether the speaker is the fish on the right,
// and the caption. Rows must stay in spoken order, because a row's index plus one gives both the
// clip name and the expected line counter. Every line ends one second before the next begins: the
// fifth runs from 19 to 23.5 and the sixth starts at 24.5. The timeline test uses that gap to look
// at the silent moment before each line.
const Line kLines[] = {
    {4, 2, true, "Happy birthday, Marel."},
    {7, 2, false, "Thank you so much, Nimo."},
    {10, 4, true, "Come on, Marel! The party is about to start!"},
    {15, 3, true, "We are waiting for you. Hurry up!"},
    {19, 4.5, false, "Oh no! I don't want to be late for my sixteenth birthday party!"},
    {24.5, 2.5, true, "Your sister is waiting for you!"},
    {28, 2, false, "OK, I'm coming!"},
};
// The ending starts the moment the last line is over (28 + 2 = 30), and the popup follows seven
// seconds later. Changing the last row of the table means moving both.
constexpr double kEndingAt = 30, kPopupAt = 37;

// The window is wider than 4:3, so design x and screen x differ, and expected places go through
// D() instead of being written as raw numbers.
TEST(FishScreen, LayoutAtCreation)
{
    GameHarness h(kittest::startAt("Fish_Screen", 1, {1365, 768}));
    auto* s = kittest::firstFrame<Fish_Screen>(h);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(kittest::pictureOf(s->backgroundSprite()), "Play_BG_7.png");
    EXPECT_EQ(s->ambientParticles()->getPosition(), s->D(512, 384));
    struct Holder {
        eng::Sprite* node;
        const char* picture;
        eng::Vec2 at;
    };
    // The fish starts at design x 1736, which is 1024 to the right of its resting place at 712;
    // the mermaid is in place from the start.
    for (const Holder& c : {Holder{s->fishHolder(), "FS_Fish_Body.png", {1736, 384}},
                            Holder{s->mermaidHolder(), "BP_C2_Body.png", {212, 384}}}) {
        // The slack is one frame of the fish's swim: 1024 design units in 3 s, scaled to the
        // screen, times the frame length. The extra 1e-3 absorbs float rounding and is nearly all
        // the mermaid needs, as she isn't swimming.
        EXPECT_EQ(kittest::pictureOf(c.node), c.picture);
        // Seen after the first frame: the fish has begun its 3 s swim in.
        EXPECT_NEAR(c.node->getPositionX(), s->D(c.at).x, (1736 - 712) * s->getSX() / 3 * kFrame + 1e-3);
        EXPECT_EQ(c.node->getPositionY(), c.at.y);
        EXPECT_EQ(c.node->getOpacity(), 0) << "only the holder's children show";
        EXPECT_EQ(c.node->getLocalZOrder(), 1);
        EXPECT_FLOAT_EQ(c.node->getScaleX(), s->getPS());
    }
    // The visible fish body sits at the holder's centre; eyelid and lips on its corner.
    const eng::Size fish = s->fishHolder()->getContentSize();
    EXPECT_EQ(s->fishBody()->getPosition(), eng::Vec2(fish.width / 2, fish.height / 2));
    EXPECT_EQ(s->fishBody()->getParent(), s->fishHolder());
    EXPECT_EQ(s->fishEyelid()->getParent(), s->fishBody());
    EXPECT_FALSE(s->fishEyelid()->isVisible());
    EXPECT_EQ(kittest::pictureOf(s->fishLips()), "FS_Fish_Lips_1.png");
    EXPECT_EQ(s->fishFin(1)->getParent(), s->fishBody());
    EXPECT_EQ(kittest::pictureOf(s->mermaidLips()), "BP_C1_Lips_1.png");
    EXPECT_TRUE(s->mermaidLips()->isFlippedX());
    EXPECT_FALSE(s->mermaidTail()->isFlippedX());
    EXPECT_EQ(s->mermaidTail()->getAnchorPoint(), eng::Vec2(0.73f, 0.9f));
    EXPECT_EQ(s->hintHand()->getPosition(), s->parkPosition());
}

TEST(FishScreen, TheFishArrivesOneSecondBeforeTheFirstLine)
{
    GameHarness h(kittest::startAt("Fish_Screen", 1, {1365, 768}));
    auto* s = kittest::firstFrame<Fish_Screen>(h);
    const eng::Vec2 place = s->D(712, 384);
    // Two frames early the fish must still be short of its place, and one frame after 3 s exactly
    // on it, so a swim that is too fast fails as surely as one that is too slow.
    h.advanceTo(3 - 2 * kFrame);
    EXPECT_GT(s->fishHolder()->getPositionX(), place.x + 1);
    h.advanceTo(3 + kFrame);
    EXPECT_EQ(s->fishHolder()->getPosition(), place);
    EXPECT_TRUE(h.effectFiles().empty()) << "nothing is said before 4 s";
}

// The parameter is the value given to MUSIC: 1 for sound on, 0 for sound off.
class FishTimeline : public ::testing::TestWithParam<int32_t> {};

// The whole level, with sound on and with sound off: the same moments either way.
TEST_P(FishTimeline, LinesEndingAndPopupOnTime)
{
    const int32_t music = GetParam();
    GameHarness h(kittest::startAt("Fish_Screen", 6));
    MUSIC = music;
    auto* s = kittest::firstFrame<Fish_Screen>(h);
    for (size_t k = 0; k < std::size(kLines); ++k) {
        const Line& l = kLines[k];
        SCOPED_TRACE(eng::format("line %zu", k + 1));
        const std::string voice = eng::format("Vocal_L1_%zu.mp3", k + 1);
        // Four looks at each line: just before it, just after its start, halfway through and just
        // after its end. For the first line these fall around 4 s, at 5 s and just after 6 s.
        h.advanceTo(l.at - 2 * kFrame);
        // The counter already names the line about to be said: 1 before the first, 7 before the
        // last.
        EXPECT_EQ(s->lineCounter(), int(k + 1));
        EXPECT_EQ(s->speakerSign()->getOpacity(), 0);
        h.advanceTo(l.at + kFrame);
        const auto voiced = kittest::timesOf(h, "effect", "file", voice);
        // Sound decides only whether the clip is played. The caption, sign, panel and lips below
        // are checked alike in both runs, so a level that took its timing from the audio would
        // fail with sound off.
        if (music == 1) {
            ASSERT_EQ(voiced.size(), 1u);
            EXPECT_NEAR(voiced[0], l.at, kTol);
        } else {
            EXPECT_TRUE(voiced.empty());
        }
        h.advanceTo(l.at + l.seconds / 2);
        EXPECT_EQ(s->dialogueText(int(k + 1)), l.text);
        EXPECT_EQ(s->caption()->getString(), l.text);
        EXPECT_EQ(s->caption()->getOpacity(), 255);
        EXPECT_EQ(kittest::pictureOf(s->speakerSign()), l.right ? "Talk_Sign_2.png" : "Talk_Sign_1.png");
        EXPECT_EQ(s->speakerSign()->getPositionX(), l.right ? 630 : 140);
        EXPECT_EQ(s->talkPanel()->getOpacity(), 255);
        // Only the speaker's lips move.
        EXPECT_EQ(s->fishLips()->getNumberOfRunningActions() > 0, l.right);
        EXPECT_EQ(s->mermaidLips()->getNumberOfRunningActions() > 0, !l.right);
        // Once the line is over, both mouths must be back on their first picture, not frozen on
        // whichever frame the talking stopped at.
        h.advanceTo(l.at + l.seconds + kFrame);
        EXPECT_EQ(s->fishLips()->getNumberOfRunningActions(), 0u);
        EXPECT_EQ(kittest::pictureOf(s->fishLips()), "FS_Fish_Lips_1.png");
        EXPECT_EQ(kittest::pictureOf(s->mermaidLips()), "BP_C1_Lips_1.png");
    }

    // The ending: the fish turns round at once; both leave after a second.
    h.advanceTo(kEndingAt + kFrame);
    // After the seventh line the counter moves on to 8 and must still be there at the popup.
    EXPECT_EQ(s->lineCounter(), 8);
    // The turn is checked part by part, since a part left unflipped would face the wrong way. The
    // fins and tail are also checked for new positions and anchors: a mirrored picture needs its
    // joint on the other side.
    EXPECT_TRUE(s->fishBody()->isFlippedX());
    EXPECT_TRUE(s->fishHolder()->isFlippedX());
    EXPECT_TRUE(s->fishEyelid()->isFlippedX());
    EXPECT_TRUE(s->fishLips()->isFlippedX());
    for (int n = 1; n <= 3; ++n)
        EXPECT_TRUE(s->fishFin(n)->isFlippedX()) << "fin " << n;
    EXPECT_EQ(s->fishFin(2)->getPosition(), eng::Vec2(200, 15));
    EXPECT_EQ(s->fishFin(3)->getPosition(), eng::Vec2(160, 230));
    EXPECT_EQ(s->fishTail()->getAnchorPoint(), eng::Vec2(1, 0.45f));
    EXPECT_EQ(s->fishTail()->getPosition(), eng::Vec2(5, 121));
    EXPECT_EQ(s->fishFin(1)->getAnchorPoint(), eng::Vec2(1, 0.6f));
    EXPECT_EQ(s->fishFin(1)->getPosition(), eng::Vec2(170, 50));
    // Places are noted just after the ending begins and compared one frame before 31 s, which
    // proves that neither has set off during the first second.
    const eng::Vec2 fishAt = s->fishHolder()->getPosition(), mermaidAt = s->mermaidHolder()->getPosition();
    h.advanceTo(kEndingAt + 1 - kFrame);
    EXPECT_EQ(s->fishHolder()->getPosition(), fishAt);
    EXPECT_EQ(s->mermaidHolder()->getPosition(), mermaidAt);
    h.advanceTo(kEndingAt + 0.5 + kFrame);
    EXPECT_EQ(s->talkPanel()->getOpacity(), 0);
    h.advanceTo(kEndingAt + 6 + kFrame);
    // Both have moved 1024 design units to the right: the fish from 712 back to where it started,
    // the mermaid from 212 to 1236, her height unchanged. The level still doesn't count as
    // completed here, a second before the popup.
    EXPECT_EQ(s->fishHolder()->getPosition(), s->D(1736, 384));
    EXPECT_EQ(s->mermaidHolder()->getPosition(), eng::Vec2(s->D(1236, 0).x, mermaidAt.y));
    EXPECT_EQ(COMP_LVL_1, 0);

    h.advanceTo(kPopupAt + 2 * kFrame);
    // Start-up seeds the key at 0 s on a first run; the level writes it once.
    const auto stored = kittest::timesOf(h, "store", "key", "COMP_LVL_1_KEY");
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_EQ(stored[0], 0);
    EXPECT_NEAR(stored[1], kPopupAt, kTol);
    const auto fanfare = kittest::timesOf(h, "effect", "file", "Well_Done.mp3");
    EXPECT_EQ(fanfare.size(), music == 1 ? 1u : 0u);
    h.advanceTo(kPopupAt + 2.1);
    EXPECT_EQ(s->popupBackground()->getOpacity(), 255);
    EXPECT_EQ(s->hintHand()->getPosition(), s->parkPosition()) << "the hand stays parked the whole level";
    EXPECT_EQ(s->lineCounter(), 8);
}

// The name generator ends the test names in On and Off instead of 0 and 1, so a failure shows
// which sound setting broke.
INSTANTIATE_TEST_SUITE_P(Sound, FishTimeline, ::testing::Values(1, 0),
                         [](const auto& info) { return info.param == 1 ? "On" : "Off"; });

// Samples every value on each frame for 8 s and keeps its extremes. Both ends must come within
// 0.05 of the stated range, so a sway that is too small fails like one that is too wide: fin 1's
// lowest turn has to land between -2.05 and -1.95.
TEST(FishScreen, FinsAndHandsSwayWithinTheirAngles)
{
    GameHarness h(kittest::startAt("Fish_Screen"));
    auto* s = kittest::firstFrame<Fish_Screen>(h);
    struct Range {
        const char* what;
        std::function<float()> value;
        float lo, hi;
        // The starting extremes lie far outside any real value and the wrong way round, so the
        // first sample replaces both.
        float seenLo = 1e9f, seenHi = -1e9f;
    };
    std::vector<Range> ranges;
    ranges.push_back({"fin 1 turn", [s] { return s->fishFin(1)->getRotation(); }, -2, 0});
    ranges.push_back({"fin 1 squeeze", [s] { return s->fishFin(1)->getScaleX(); }, 0.7f, 1});
    ranges.push_back({"fin 3 skew x", [s] { return s->fishFin(3)->getSkewX(); }, -10, 10});
    ranges.push_back({"tail skew y", [s] { return s->fishTail()->getSkewY(); }, -5, 5});
    ranges.push_back({"left hand", [s] { return s->mermaidHand(true)->getRotation(); }, 0, 2});
    ranges.push_back({"right hand", [s] { return s->mermaidHand(false)->getRotation(); }, -2, 0});
    while (h.now() < 8) {
        h.step();
        for (Range& r : ranges) {
            r.seenLo = std::min(r.seenLo, r.value());
            r.seenHi = std::max(r.seenHi, r.value());
        }
    }
    for (const Range& r : ranges) {
        EXPECT_NEAR(r.seenLo, r.lo, 0.05f) << r.what;
        EXPECT_NEAR(r.seenHi, r.hi, 0.05f) << r.what;
    }
}

} // namespace
