// The game's loudest moments mixed by the library's own mixer from the built
// sounds, with the music lowered under the voice as the game does it. The
// test pulls the mix a frame (1/60 s) at a time, as a host's audio callback
// would, and moves the ducking between pulls as the game's frame loop does.
#include "engine/audio/mix/MixerAudioEngine.h"
#include "engine/files/FileUtils.h"
#include "tests/support/GameHarness.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kRate = 44100;
constexpr int kFrameSamples = kRate / 60;   ///< output frames per 1/60 s
constexpr double kCeilingDb = -1.0;         ///< no moment may peak above this
constexpr double kMomentSeconds = 1.6;      ///< the clips of a moment are over by then
constexpr double kMusicSettleSeconds = 1.0; ///< music alone before the first moment

double dbfs(float peak)
{
    return peak <= 0 ? -120.0 : 20 * std::log10(double(peak));
}

class LoudestMoments : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_files = std::make_unique<eng::FileUtils>(std::vector<std::string>{MAREL_TEST_ASSET_DIR}, m_dir.path());
        m_audio = std::make_unique<eng::MixerAudioEngine>();
        ASSERT_TRUE(m_audio->open(kRate, 2));
        m_audio->attach(m_files.get(), nullptr);
    }

    /// Mixes `seconds` more, moving the music's ducking on each frame as the
    /// game's frame loop does; returns the largest |sample| heard.
    float listen(double seconds)
    {
        float peak = 0;
        std::vector<float> buf(size_t(kFrameSamples) * 2);
        for (int f = 0; f < int(std::lround(seconds * 60)); ++f) {
            m_audio->render(buf.data(), kFrameSamples);
            for (float s : buf)
                peak = std::max(peak, std::abs(s));
            m_audio->update(1.0f / 60);
        }
        return peak;
    }

    /// Starts the clips of one moment between two pulls, as one frame of the
    /// game would; `voice` lowers the music while it plays.
    void moment(const std::string& voice, const std::vector<std::string>& effects)
    {
        m_audio->playVoice(voice);
        for (const auto& e : effects)
            m_audio->playEffect(e);
    }

    testsupport::TempDir m_dir;
    std::unique_ptr<eng::FileUtils> m_files;
    std::unique_ptr<eng::MixerAudioEngine> m_audio;
};

// A board tap on the level map: its announcement, the sparkle, the music.
TEST_F(LoudestMoments, BoardTapStaysBelowTheCeiling)
{
    m_audio->playBackgroundMusic("BG.mp3", true);
    listen(kMusicSettleSeconds);
    for (int n = 1; n <= 8; ++n) {
        const std::string voice = "Level_S" + std::to_string(n) + ".mp3";
        moment(voice, {"Sparkle_S_7.mp3"});
        EXPECT_LT(dbfs(listen(kMomentSeconds)), kCeilingDb) << voice;
    }
}

// A task done while its tool's loop still runs: praise, sparkle, loop, music.
TEST_F(LoudestMoments, TaskEndStaysBelowTheCeiling)
{
    m_audio->playBackgroundMusic("BG.mp3", true);
    listen(kMusicSettleSeconds);
    for (const char* loop : {"Mask.mp3", "Shower.mp3", "Bubble_SFX.mp3", "Crush_S.mp3"}) {
        const unsigned looping = m_audio->playEffect(loop, true);
        for (int n = 1; n <= 9; ++n) {
            const std::string voice = "Vocal_S_" + std::to_string(n) + ".mp3";
            moment(voice, {"Sparkle_S_1.mp3"});
            EXPECT_LT(dbfs(listen(kMomentSeconds)), kCeilingDb) << voice << " over " << loop;
        }
        m_audio->stopEffect(looping);
    }
}

// The music is held down while the voice really plays, and let go when the
// mixer has finished it.
TEST_F(LoudestMoments, MusicIsHeldDownUntilTheVoiceEnds)
{
    m_audio->playBackgroundMusic("BG.mp3", true);
    listen(kMusicSettleSeconds);
    moment("Vocal_S_5.mp3", {});
    listen(0.3);
    EXPECT_EQ(m_audio->musicDuckDb(), eng::AudioEngine::kDuckDb) << "lowered while the praise plays";
    listen(kMomentSeconds);
    EXPECT_EQ(m_audio->musicDuckDb(), 0.0f) << "back once it has ended";
}

} // namespace
