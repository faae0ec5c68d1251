// The host's audio thread renders while the game thread plays, stops and
// pauses sounds, the device changes its format under it, and the mixer is
// shut down in the middle of a render. Built on the mixer alone, so that a
// ThreadSanitizer tree can build and run it too.
#include "engine/audio/mix/MixerAudioEngine.h"
#include "engine/base/Log.h"
#include "engine/files/FileUtils.h"
#include "tests/engine/audio/MixerTestSupport.h"

#include <atomic>
#include <gtest/gtest.h>
#include <thread>

using namespace eng;
using namespace mixtest;

namespace {

constexpr int kFrames = 256;

class Mixer : public MixerAudioEngine {
public:
    bool sounding(unsigned id) const { return doIsEffectSounding(id); }
};

TEST(MixerThreads, RenderOnTheHostThreadWhileTheGamePlaysAndStops)
{
    TempDir dir;
    ASSERT_TRUE(writeTone(dir.path() + "a.wav", 0.05, 440, 0.3f, 44100));
    ASSERT_TRUE(writeTone(dir.path() + "b.wav", 0.2, 660, 0.3f, 22050, 2));
    ASSERT_TRUE(writeTone(dir.path() + "m.wav", 0.3, 220, 0.3f, 32000));
    FileUtils files({dir.path()}, dir.path());
    setLogToStderr(false);
    Mixer audio;
    audio.attach(&files, nullptr);
    ASSERT_TRUE(audio.open(48000, 2));

    std::atomic<long> renders{0};
    std::atomic<bool> stop{false}, shutDown{false}, bad{false}, heard{false}, loudAfterShutdown{false};
    std::thread host([&] {
        std::vector<float> buf(size_t(kFrames) * 2);
        while (!stop.load()) {
            const bool after = shutDown.load(); // shutdown() returned before this render began
            audio.render(buf.data(), kFrames);
            for (float v : buf) {
                if (!(v >= -1.0f && v <= 1.0f)) bad = true;
                if (v != 0) heard = true;
                if (after && v != 0) loudAfterShutdown = true;
            }
            // The device changes once, to another rate, while everything plays.
            if (renders.fetch_add(1) == 300) audio.open(44100, 2);
        }
    });
    auto waitForRenders = [&](long n) {
        for (long until = renders.load() + n; renders.load() < until;)
            std::this_thread::yield();
    };

    audio.preloadEffect("a.wav");
    audio.playBackgroundMusic("m.wav", true);
    std::vector<unsigned> ids;
    for (int i = 0; i < 600; ++i) {
        const float pitch = 0.5f + float(i % 7) * 0.25f, pan = float(i % 5) / 2 - 1;
        ids.push_back(audio.playEffect(i % 3 ? "a.wav" : "b.wav", i % 11 == 0, pitch, pan, 0.5f));
        if (i % 4 == 0) audio.stopEffect(ids[size_t(i / 2)]);
        if (i % 50 == 0) audio.duckMusicWhile(ids.back());
        if (i % 90 == 0) audio.pauseAllEffects();
        if (i % 90 == 45) audio.resumeAllEffects();
        if (i % 200 == 100) audio.pauseBackgroundMusic();
        if (i % 200 == 150) audio.resumeBackgroundMusic();
        if (i % 120 == 0) audio.stopAllEffects();
        audio.update(1.0f / 60);
        (void)audio.sounding(ids[size_t(i) / 3]);
        if (i % 2 == 0) waitForRenders(1); // the two threads take turns often
    }
    waitForRenders(5);
    audio.shutdown();
    shutDown = true;
    waitForRenders(5);
    stop = true;
    host.join();
    setLogToStderr(true);

    EXPECT_FALSE(bad.load()) << "a sample out of [-1, 1]";
    EXPECT_TRUE(heard.load());
    EXPECT_FALSE(loudAfterShutdown.load());
    EXPECT_EQ(audio.sampleRate(), 44100);
    for (unsigned id : ids)
        EXPECT_FALSE(audio.sounding(id));
}

} // namespace
