// The ending after level 8: the closing line said as any line is, with her
// voice, her lips and its words lit, sound on and off.
#include "app/Globals.h"
#include "kit/CaptionWords.h"
#include "kit/Captions.h"
#include "kit/LandRigs.h"
#include "levels/Ending_Screen.h"
#include "tests/kit/KitTest.h"
#include "tests/levels/LevelTest.h"

#include <gtest/gtest.h>
#include <set>
#include <string>

using kittest::kFrame;
using leveltest::kTol;
using testsupport::GameHarness;

namespace {

class EndingLine : public ::testing::TestWithParam<int32_t> {};

TEST_P(EndingLine, SaidWithHerVoiceHerLipsAndItsWordsLit)
{
    const int32_t music = GetParam();
    GameHarness h(kittest::startAt("Ending_Screen", 1, {1365, 768}));
    MUSIC = music;
    auto* s = kittest::firstFrame<Ending_Screen>(h);
    ASSERT_NE(s, nullptr);
    const double opened = h.events("scene").back().t;
    const kit::Caption* line = kit::findCaption(Ending_Screen::kClosingVoice);
    ASSERT_NE(line, nullptr) << "the closing line is in the caption table";
    const std::vector<kit::WordTime> words = kit::loadWordTimes(Ending_Screen::kClosingVoice);
    ASSERT_GE(words.size(), 2u);
    const double at = opened + Ending_Screen::kLineSeconds, ends = at + line->seconds;
    ASSERT_LT(ends, opened + Ending_Screen::kEndingSeconds) << "said before the map comes";

    h.advanceTo(at - 2 * kFrame);
    EXPECT_EQ(s->mermaidLips()->getNumberOfRunningActions(), 0u);
    h.advanceTo(at + kFrame);
    EXPECT_EQ(s->closingLine()->getString(), line->text);
    const auto voiced = h.events("effect");
    if (music == 1) {
        ASSERT_EQ(voiced.size(), 1u);
        EXPECT_EQ(voiced[0].str("file"), Ending_Screen::kClosingVoice);
        EXPECT_NEAR(voiced[0].t, at, kTol);
        EXPECT_FALSE(voiced[0].flag("missing")) << "its clip is among the assets";
        EXPECT_EQ(VocalSound, voiced[0].integer("id")) << "on the voice slot, as a line's voice is";
    } else {
        EXPECT_TRUE(voiced.empty());
    }

    // Each word lit as it is spoken; her lips through their talking frames.
    std::set<std::string> said;
    for (size_t k = 0; k < words.size(); ++k) {
        h.advanceTo(at + words[k].start + 2 * kFrame);
        EXPECT_EQ(s->closingLine()->getLitWord(), int(k)) << "word " << k + 1;
    }
    while (h.now() < ends - kFrame) {
        EXPECT_GT(s->mermaidLips()->getNumberOfRunningActions(), 0u);
        EXPECT_EQ(s->princeLips()->getNumberOfRunningActions(), 0u) << "she says it, not he";
        said.insert(kittest::pictureOf(s->mermaidLips()));
        h.step();
    }
    EXPECT_GE(said.size(), 3u) << "the lips moved through their frames";

    // At the line's end: lips at rest, no word lit, her voice let go; the
    // line stays up until the map.
    h.advanceTo(ends + kFrame);
    EXPECT_EQ(s->mermaidLips()->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(kittest::pictureOf(s->mermaidLips()), kit::KissMermaid::kLips.restPicture());
    EXPECT_EQ(s->closingLine()->getLitWord(), -1);
    EXPECT_EQ(s->closingLine()->getOpacity(), 255);
    if (music == 1) {
        EXPECT_NEAR(kittest::stopTime(h, voiced[0].integer("id")), ends, kTol);
    }
}

INSTANTIATE_TEST_SUITE_P(SoundOnAndOff, EndingLine, ::testing::Values(1, 0));

// On any screen shape the two stand as on 4:3: her hand reaches his shoulder,
// whatever room the width leaves around them.
TEST(EndingWide, TheTwoStandTogetherOnEveryShape)
{
    auto gap = [](eng::Size window) {
        GameHarness h(kittest::startAt("Ending_Screen", 1, window));
        auto* s = kittest::firstFrame<Ending_Screen>(h);
        EXPECT_NE(s, nullptr);
        if (s == nullptr) {
            return 0.f;
        }
        // World space is the visible area in design units (768 high on every shape).
        const eng::Vec2 prince = s->princeHolder()->convertToWorldSpace({0, 0});
        const eng::Vec2 mermaid = s->mermaidHolder()->convertToWorldSpace({0, 0});
        return prince.x - mermaid.x;
    };
    const float on4x3 = gap({1024, 768});
    EXPECT_GT(on4x3, 0);
    for (eng::Size window : {eng::Size{2400, 1080}, eng::Size{1920, 1080}, eng::Size{1280, 800}}) {
        EXPECT_NEAR(gap(window), on4x3, 1) << window.width << " x " << window.height;
    }
}

} // namespace
