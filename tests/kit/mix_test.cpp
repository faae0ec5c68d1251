// The game's loudest moments mixed by the real SDL_mixer from the built
// sounds, with the music lowered under the voice as the game does it. SDL's
// disk output writes the mix into a pipe that the test reads a frame (1/60 s)
// at a time, so the test sets the pace and no wall clock is involved.
#include "engine/audio/sdl/SdlAudioEngine.h"
#include "engine/files/FileUtils.h"
#include "tests/support/GameHarness.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <algorithm>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kRate = 44100;
constexpr int kFrameSamples = kRate / 60;         ///< output frames per 1/60 s
constexpr size_t kBytesPerSample = size_t(2) * 2; ///< 16-bit stereo
constexpr double kCeilingDb = -1.0;               ///< no moment may peak above this
constexpr double kMomentSeconds = 1.6;            ///< the clips of a moment are over by then
constexpr double kMusicSettleSeconds = 1.0;       ///< music alone before the first moment

double dbfs(int peak)
{
    return peak <= 0 ? -120.0 : 20 * std::log10(peak / 32768.0);
}

class LoudestMoments : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::signal(SIGPIPE, SIG_IGN); // the pipe is closed before the mixer stops writing
        m_pipe = m_dir.path() + "mix.raw";
        ASSERT_EQ(mkfifo(m_pipe.c_str(), 0600), 0);
        m_reader = open(m_pipe.c_str(), O_RDONLY | O_NONBLOCK);
        ASSERT_GE(m_reader, 0);
        // A small pipe keeps the mixer no more than a buffer ahead of the test.
        fcntl(m_reader, F_SETPIPE_SZ, 4096);
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", m_pipe.c_str(), 1);
        setenv("SDL_DISKAUDIODELAY", "0", 1);
        m_files = std::make_unique<eng::FileUtils>(std::vector<std::string>{MAREL_TEST_ASSET_DIR}, m_dir.path());
        m_audio = std::make_unique<eng::SdlAudioEngine>();
        ASSERT_TRUE(m_audio->hasDevice()) << "SDL's disk output did not open";
        m_audio->attach(m_files.get(), nullptr);
        fcntl(m_reader, F_SETFL, fcntl(m_reader, F_GETFL) & ~O_NONBLOCK);
    }
    void TearDown() override
    {
        if (m_reader >= 0) close(m_reader);
        m_audio.reset();
        unsetenv("SDL_DISKAUDIOFILE");
        unsetenv("SDL_DISKAUDIODELAY");
        unsetenv("SDL_AUDIODRIVER");
    }

    /// Mixes `seconds` more, moving the music's ducking on each frame as the
    /// game's frame loop does; returns the largest |sample| heard.
    int listen(double seconds)
    {
        int peak = 0;
        std::vector<int16_t> buf(size_t(kFrameSamples) * 2);
        for (int f = 0; f < int(std::lround(seconds * 60)); ++f) {
            size_t want = buf.size() * sizeof(int16_t), got = 0;
            auto* bytes = reinterpret_cast<char*>(buf.data());
            while (got < want) {
                ssize_t n = read(m_reader, bytes + got, want - got);
                if (n <= 0) {
                    ADD_FAILURE() << "the mix stopped coming";
                    return peak;
                }
                got += size_t(n);
            }
            for (int16_t s : buf)
                peak = std::max(peak, std::abs(int(s)));
            m_audio->update(1.0f / 60);
        }
        return peak;
    }

    /// Starts the clips of one moment in the same mixer buffer, as one frame
    /// of the game would; `voice` lowers the music while it plays.
    void moment(const std::string& voice, const std::vector<std::string>& effects)
    {
        SDL_LockAudio();
        m_audio->playVoice(voice);
        for (const auto& e : effects)
            m_audio->playEffect(e);
        SDL_UnlockAudio();
    }

    testsupport::TempDir m_dir;
    std::string m_pipe;
    int m_reader = -1;
    std::unique_ptr<eng::FileUtils> m_files;
    std::unique_ptr<eng::SdlAudioEngine> m_audio;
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
