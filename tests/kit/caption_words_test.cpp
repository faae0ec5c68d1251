// The caption lights the word being spoken on the clip's word timings: each
// word from its start until the next one starts, none once the last has been
// said; the same with sound off. Timings are read here from the built
// ".words" files, on the virtual clock.
#include "app/Globals.h"
#include "engine/scene/Label.h"
#include "kit/CaptionWords.h"
#include "kit/LevelFrame.h"
#include "tests/kit/KitTest.h"

#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

using kittest::kFrame;
using testsupport::GameHarness;

namespace {

struct Spoken {
    double start, end;
};

std::vector<Spoken> readWords(const std::string& clip)
{
    std::ifstream in(std::string(MAREL_TEST_ASSET_DIR) + "/" + clip.substr(0, clip.size() - 4) + ".words");
    std::vector<Spoken> out;
    Spoken w{};
    std::string word;
    while (in >> w.start >> w.end >> word)
        out.push_back(w);
    return out;
}

class WordsLit : public ::testing::TestWithParam<int32_t> {};

TEST_P(WordsLit, TheWordBeingSpokenIsLit)
{
    GameHarness h(kittest::startAt("Fish_Screen"));
    MUSIC = GetParam();
    auto* s = kittest::firstFrame<LevelFrame>(h);
    ASSERT_NE(s, nullptr);
    constexpr double kAfter = kFrame + 1e-3; // a step due at t has happened by t + one frame
    struct Line {
        double at;
        const char* clip;
    };
    for (const Line& l : {Line{4, "Vocal_L1_1.mp3"}, Line{10, "Vocal_L1_3.mp3"}, Line{19, "Vocal_L1_5.mp3"}}) {
        SCOPED_TRACE(l.clip);
        const std::vector<Spoken> words = readWords(l.clip);
        ASSERT_GT(words.size(), 2u);
        h.advanceTo(l.at + kAfter);
        eng::Label* caption = s->caption();
        ASSERT_EQ(caption->getWordCount(), int(words.size()));
        const eng::Size size = caption->getContentSize();
        for (size_t k = 0; k < words.size(); ++k) {
            SCOPED_TRACE(k);
            const double until = k + 1 < words.size() ? words[k + 1].start : words[k].end;
            h.advanceTo(l.at + words[k].start + kAfter);
            EXPECT_EQ(caption->getLitWord(), int(k)) << "as the word starts";
            if (until - words[k].start > 3 * kFrame) {
                h.advanceTo(l.at + until - kAfter);
                EXPECT_EQ(caption->getLitWord(), int(k)) << "until the next one starts";
            }
            EXPECT_EQ(caption->getContentSize(), size) << "the caption's layout never moves";
        }
        h.advanceTo(l.at + words.back().end + kAfter);
        EXPECT_EQ(caption->getLitWord(), -1) << "all said";
    }
}

INSTANTIATE_TEST_SUITE_P(SoundOnAndOff, WordsLit, ::testing::Values(1, 0));

// Timings that cannot be read light nothing and say so once.
TEST(WordTimes, MissingTimingsGiveNone)
{
    GameHarness h(kittest::startAt("Fish_Screen"));
    EXPECT_TRUE(kit::loadWordTimes("No_Such_Clip.mp3").empty());
    EXPECT_TRUE(kit::loadWordTimes("No_Such_Clip.mp3").empty());
    const auto times = kit::loadWordTimes("Vocal_L1_5.mp3");
    EXPECT_EQ(times.size(), 13u);
    int mentions = 0;
    for (const auto& e : h.events("log"))
        mentions += e.str("text").find("No_Such_Clip.words") != std::string::npos;
    EXPECT_EQ(mentions, 1);
}

} // namespace
