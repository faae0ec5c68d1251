// The recording audio backend of headless runs: one-shot clips play for
// their real length on the virtual clock and are then let go, so a long run
// keeps only what is actually sounding.
#include "engine/audio/recording/RecordingAudioEngine.h"
#include "engine/base/Log.h"
#include "engine/base/Trace.h"
#include "engine/files/FileUtils.h"

#include <cmath>
#include <cstdio>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

const std::string kAssets = std::string(MAREL_TEST_ASSET_DIR) + "/";

// The length sox reads from the file, to check ours against.
double soxSeconds(const std::string& path)
{
    std::FILE* p = ::popen(("soxi -D '" + path + "' 2>/dev/null").c_str(), "r");
    if (!p) return -1;
    double s = -1;
    if (std::fscanf(p, "%lf", &s) != 1) s = -1;
    ::pclose(p);
    return s;
}

class RecordingAudio : public ::testing::Test {
protected:
    void SetUp() override
    {
        trace.setClock([this] { return clock; });
        audio.attach(&files, &trace);
    }
    double clock = 0;
    eng::Trace trace;
    eng::FileUtils files{{kAssets}, ""};
    eng::RecordingAudioEngine audio;
};

TEST_F(RecordingAudio, ClipLengthsAgreeWithSox)
{
    for (const char* clip : {"Tap_3.mp3", "Vocal_L4_6.mp3", "Well_Done.mp3", "BG.mp3"}) {
        SCOPED_TRACE(clip);
        const double sox = soxSeconds(kAssets + clip);
        ASSERT_GT(sox, 0) << "sox cannot read it";
        EXPECT_NEAR(eng::RecordingAudioEngine::mp3Seconds(kAssets + clip), sox, 0.06);
    }
    EXPECT_EQ(eng::RecordingAudioEngine::mp3Seconds(kAssets + "Tap_3.png"), 0) << "a picture is not a clip";
    EXPECT_EQ(eng::RecordingAudioEngine::mp3Seconds(kAssets + "no-such.mp3"), 0);
}

TEST_F(RecordingAudio, FinishedClipsAreLetGoAndOnlyWhatSoundsIsKept)
{
    const double voice = eng::RecordingAudioEngine::mp3Seconds(kAssets + "Vocal_L4_6.mp3");
    ASSERT_GT(voice, 1);
    const unsigned music = audio.playEffect("Mask.mp3", true);
    // Ten thousand voice lines, one every 0.1 s.
    size_t most = 0;
    for (int i = 0; i < 10000; ++i) {
        audio.playEffect("Vocal_L4_6.mp3");
        most = std::max(most, audio.effects().size());
        clock += 0.1;
    }
    EXPECT_LE(most, size_t(std::ceil(voice / 0.1)) + 2) << "finished clips are still held";
    clock += voice;
    EXPECT_EQ(audio.effects().size(), 1u) << "only the looped sound is left";
    EXPECT_TRUE(audio.isPlaying(music));

    // A clip plays to its end, not a moment less; paused time does not count.
    const unsigned id = audio.playEffect("Vocal_L4_6.mp3");
    clock += voice - 0.5;
    audio.pauseAllEffects();
    clock += 100;
    audio.resumeAllEffects();
    EXPECT_TRUE(audio.isPlaying(id));
    clock += 0.49;
    EXPECT_TRUE(audio.isPlaying(id));
    clock += 0.02;
    EXPECT_FALSE(audio.isPlaying(id));

    // A missing clip plays nothing and holds nothing, but has an id.
    EXPECT_NE(audio.playEffect("Nowhere.mp3"), 0u);
    EXPECT_EQ(audio.effects().size(), 1u);
    audio.stopEffect(music);
    EXPECT_TRUE(audio.effects().empty());
}

// A missing sound is logged once, like a missing picture, and the trace
// says it was missing rather than that it played; a found one is traced as
// before.
TEST_F(RecordingAudio, AMissingSoundIsLoggedOnceAndTracedAsMissing)
{
    eng::setLogTrace(&trace);
    eng::setLogToStderr(false);
    audio.playEffect("Nowhere_SFX.mp3");
    audio.playEffect("Nowhere_SFX.mp3");
    audio.playBackgroundMusic("Nowhere_Music.mp3", true);
    audio.playEffect("Bubble_SFX.mp3");
    eng::setLogTrace(nullptr);
    eng::setLogToStderr(true);
    std::vector<std::string> lines;
    for (const auto& e : trace.events())
        lines.push_back(e.toJson());
    const std::vector<std::string> expected = {
        R"({"t":0.00,"ev":"log","text":"Missing sound: Nowhere_SFX.mp3"})",
        R"({"t":0.00,"ev":"effect","file":"Nowhere_SFX.mp3","loop":false,"id":1,"missing":true})",
        R"({"t":0.00,"ev":"effect","file":"Nowhere_SFX.mp3","loop":false,"id":2,"missing":true})",
        R"({"t":0.00,"ev":"log","text":"Missing sound: Nowhere_Music.mp3"})",
        R"({"t":0.00,"ev":"music","op":"play","file":"Nowhere_Music.mp3","loop":true,"missing":true})",
        R"({"t":0.00,"ev":"effect","file":"Bubble_SFX.mp3","loop":false,"id":3})",
    };
    EXPECT_EQ(lines, expected);
}

// Effects that start under a voice go as far down as the music does, for as
// long as they play; the voice itself, a voice after it and effects once the
// voice has ended keep their own gain. A sparkle played just ahead of its
// praise in the same frame goes under it too.
TEST_F(RecordingAudio, EffectsStartingUnderAVoiceAreLowered)
{
    const float lowered = std::pow(10.0f, eng::AudioEngine::kEffectDuckDb / 20.0f);
    const double voice = eng::RecordingAudioEngine::mp3Seconds(kAssets + "Vocal_S_5.mp3");
    ASSERT_GT(voice, 0.3);
    auto gainOf = [this](unsigned id) { return audio.effects().at(id).gain; };

    const unsigned before = audio.playEffect("Mask.mp3", true, 1, 0, 0.5f);
    const unsigned praise = audio.playVoice("Vocal_S_5.mp3");
    const unsigned sparkle = audio.playEffect("Sparkle_S_7.mp3", false, 1, 0, 0.5f);
    clock += 0.1;
    const unsigned loop = audio.playEffect("Shower.mp3", true);
    const unsigned second = audio.playVoice("Level_S1.mp3");
    EXPECT_FLOAT_EQ(gainOf(before), 0.5f) << "started before the voice";
    EXPECT_FLOAT_EQ(gainOf(praise), 1.0f);
    EXPECT_FLOAT_EQ(gainOf(sparkle), 0.5f * lowered);
    EXPECT_FLOAT_EQ(gainOf(loop), lowered);
    EXPECT_FLOAT_EQ(gainOf(second), 1.0f) << "a voice is never lowered under another";
    audio.stopEffect(second);
    audio.stopEffect(loop);

    clock += voice;
    EXPECT_FALSE(audio.isPlaying(praise));
    EXPECT_FLOAT_EQ(gainOf(audio.playEffect("Sparkle_S_1.mp3")), 1.0f) << "the voice has ended";
    const unsigned cut = audio.playVoice("Vocal_S_5.mp3");
    audio.stopEffect(cut);
    EXPECT_FLOAT_EQ(gainOf(audio.playEffect("Sparkle_S_2.mp3")), 1.0f) << "the voice was stopped";
    const unsigned missing = audio.playVoice("Nowhere.mp3");
    EXPECT_FLOAT_EQ(gainOf(audio.playEffect("Sparkle_S_3.mp3")), 1.0f) << "a missing voice sounds nothing";
    audio.stopEffect(missing);

    // announced ahead: lowered until the voice comes or the frame ends
    audio.voiceComing();
    const unsigned ahead = audio.playEffect("Sparkle_S_1.mp3");
    audio.playVoice("Vocal_S_5.mp3");
    EXPECT_FLOAT_EQ(gainOf(ahead), lowered);
    clock += voice;
    audio.voiceComing();
    audio.update(1.0f / 60);
    EXPECT_FLOAT_EQ(gainOf(audio.playEffect("Sparkle_S_4.mp3")), 1.0f) << "no voice came in that frame";
}

} // namespace
