// Real mixing through SDL_mixer on SDL's dummy output: ids, stopping,
// pausing, caching, pitch copies and missing files.
#include "engine/audio/sdl/SdlAudioEngine.h"
#include "engine/files/FileUtils.h"
#include "tests/engine/render/OffscreenFixture.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>
#include <thread>

using namespace eng;

namespace {

// Sample rate of the generated tones; the header and the sine below must use the same value, or
// length and pitch would be off.
constexpr int kRate = 22050;

/// A mono 16-bit sine tone as a WAV file.
void writeTone(const std::string& path, double seconds, double hz)
{
    // Each mono frame is one 16-bit sample, two bytes. For 0.05 s that is 1102 frames (1102.5 cut
    // down) and 2204 bytes.
    const uint32_t frames = uint32_t(seconds * kRate), bytes = frames * 2;
    std::FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    // Numbers go out in the host's byte order, which has to be little-endian to match WAV.
    auto u32 = [&](uint32_t v) { std::fwrite(&v, 4, 1, f); };
    auto u16 = [&](uint16_t v) { std::fwrite(&v, 2, 1, f); };
    std::fwrite("RIFF", 1, 4, f);
    // The RIFF size counts what follows it: 4 bytes of "WAVE", 24 of format chunk and 8 of data
    // header make 36, plus the samples.
    u32(36 + bytes);
    std::fwrite("WAVEfmt ", 1, 8, f);
    // A 16-byte format chunk: PCM, one channel, frame rate, bytes per second, bytes per frame,
    // bits per sample.
    u32(16);
    u16(1);
    u16(1);
    u32(kRate);
    u32(kRate * 2);
    u16(2);
    u16(16);
    std::fwrite("data", 1, 4, f);
    u32(bytes);
    // The peak of 8000 stays well inside the 16-bit range. Going through int16_t first keeps the
    // sign bits of the negative half-wave.
    for (uint32_t i = 0; i < frames; ++i)
        u16(uint16_t(int16_t(8000 * std::sin(2 * 3.14159265 * hz * i / kRate))));
    std::fclose(f);
}

class SdlAudio : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Must come before the engine is created, as SDL reads the variable when it starts audio.
        // The 0 keeps a driver already set in the environment.
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        writeTone(dir.path() + "blip.wav", 0.05, 880);
        writeTone(dir.path() + "long.wav", 5.0, 440);
        files = std::make_unique<FileUtils>(std::vector<std::string>{dir.path()}, dir.path());
        audio = std::make_unique<SdlAudioEngine>();
        // Skipping in SetUp also keeps the test body from running, so no test plays through an
        // engine without a device.
        if (!audio->hasDevice()) GTEST_SKIP() << "SDL cannot open even the dummy audio output";
        audio->attach(files.get(), nullptr);
    }
    // The engine was given a plain pointer to `files`, so it goes first.
    void TearDown() override { audio.reset(); }

    /// Waits (real time: the mixer plays in real time) until `done` holds.
    template <class F> bool waitFor(F done, int maxMs = 2000)
    {
        for (int ms = 0; ms < maxMs; ms += 10) {
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        // One last look, since the condition may have come true during the final sleep.
        return done();
    }

    // Declared first and so destroyed last: the directory outlasts the two objects that work on
    // its files.
    rtest::TempDir dir;
    std::unique_ptr<FileUtils> files;
    std::unique_ptr<SdlAudioEngine> audio;
};

TEST_F(SdlAudio, EachPlayGetsItsOwnIdAndStopsOnlyThatOne)
{
    // Both plays use the same 5 s file, so neither can end by itself during the checks and a
    // mix-up by file name would show.
    unsigned a = audio->playEffect("long.wav", true);
    unsigned b = audio->playEffect("long.wav", false, 1.0f, -1.0f, 0.5f);
    EXPECT_NE(a, b);
    EXPECT_TRUE(audio->isEffectPlaying(a));
    EXPECT_TRUE(audio->isEffectPlaying(b));
    audio->stopEffect(a);
    EXPECT_FALSE(audio->isEffectPlaying(a));
    EXPECT_TRUE(audio->isEffectPlaying(b));
    audio->stopEffect(a);      // again: nothing happens
    audio->stopEffect(999999); // never handed out
    EXPECT_TRUE(audio->isEffectPlaying(b));
}

TEST_F(SdlAudio, StoppingAFinishedIdLeavesTheNextSoundOnItsChannelAlone)
{
    unsigned blip = audio->playEffect("blip.wav");
    // The short clip has to end by itself, so that its channel is free while the test still holds
    // the old id.
    ASSERT_TRUE(waitFor([&] { return !audio->isEffectPlaying(blip); }));
    unsigned next = audio->playEffect("long.wav"); // free channel: likely the blip's
    // If an id were no more than a channel number, this would cut off the new sound.
    audio->stopEffect(blip);
    EXPECT_TRUE(audio->isEffectPlaying(next));
}

TEST_F(SdlAudio, MissingFileIsSilenceWithAnIdAllTheSame)
{
    unsigned before = audio->playEffect("long.wav");
    unsigned missing = audio->playEffect("nowhere.mp3");
    // Ids keep rising even when nothing could be played, so a caller can store and stop one
    // without checking for failure.
    EXPECT_GT(missing, before);
    EXPECT_FALSE(audio->isEffectPlaying(missing));
    audio->stopEffect(missing);
    EXPECT_TRUE(audio->isEffectPlaying(before));
    audio->playBackgroundMusic("nowhere.mp3", true);
    EXPECT_FALSE(audio->isMusicPlaying());
}

TEST_F(SdlAudio, UndecodableFileIsSilenceToo)
{
    // Unlike a missing file this one is found and opens, so it is the decoding that fails.
    std::FILE* f = std::fopen((dir.path() + "broken.wav").c_str(), "wb");
    std::fputs("RIFF but not really", f);
    std::fclose(f);
    unsigned id = audio->playEffect("broken.wav");
    EXPECT_GT(id, 0u);
    EXPECT_FALSE(audio->isEffectPlaying(id));
}

TEST_F(SdlAudio, EachFileDecodesOncePlusOnceForEachPitch)
{
    audio->preloadEffect("blip.wav");
    EXPECT_EQ(audio->cachedEffectCount(), 1u);
    for (int i = 0; i < 4; ++i)
        audio->playEffect("blip.wav");
    EXPECT_EQ(audio->cachedEffectCount(), 1u);
    unsigned high = audio->playEffect("long.wav", false, 1.5f);
    EXPECT_TRUE(audio->isEffectPlaying(high));
    audio->playEffect("long.wav", false, 1.5f);
    // The first pitched play added two entries, the plain decode and the copy made from it; the
    // second found both, giving 1 + 2 = 3.
    EXPECT_EQ(audio->cachedEffectCount(), 3u); // blip, long, long at 1.5
}

TEST_F(SdlAudio, PauseAndResumeAllEffects)
{
    unsigned a = audio->playEffect("long.wav");
    unsigned b = audio->playEffect("long.wav", true);
    audio->pauseAllEffects();
    EXPECT_TRUE(audio->isEffectPaused(a));
    EXPECT_TRUE(audio->isEffectPaused(b));
    EXPECT_TRUE(audio->isEffectPlaying(a)); // paused, not gone
    audio->resumeAllEffects();
    EXPECT_FALSE(audio->isEffectPaused(a));
    EXPECT_FALSE(audio->isEffectPaused(b));
    audio->stopAllEffects();
    EXPECT_FALSE(audio->isEffectPlaying(a));
    EXPECT_FALSE(audio->isEffectPlaying(b));
}

TEST_F(SdlAudio, MusicPlaysPausesResumesAndLoops)
{
    audio->playBackgroundMusic("blip.wav", true);
    EXPECT_TRUE(audio->isMusicPlaying());
    // A 50 ms clip that loops is still playing long after its end.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_TRUE(audio->isMusicPlaying());
    audio->pauseBackgroundMusic();
    EXPECT_TRUE(audio->isMusicPaused());
    // Music differs from effects here: paused music does not count as playing, whereas a paused
    // effect still does.
    EXPECT_FALSE(audio->isMusicPlaying());
    audio->resumeBackgroundMusic();
    EXPECT_TRUE(audio->isMusicPlaying());
    audio->stopBackgroundMusic();
    EXPECT_FALSE(audio->isMusicPlaying());

    audio->playBackgroundMusic("blip.wav", false);
    // Without the loop flag the 50 ms clip must end unaided, well within the two seconds allowed.
    EXPECT_TRUE(waitFor([&] { return !audio->isMusicPlaying(); }));
}

} // namespace
