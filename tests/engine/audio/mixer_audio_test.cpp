// The library's own mixer, heard through its rendered samples: lengths,
// sides, pitch, stopping, pausing, looping, ducking, bad files, formats and
// determinism, from tone files and from the game's built sounds.
#include "engine/audio/mix/MixerAudioEngine.h"
#include "engine/base/Log.h"
#include "engine/base/Trace.h"
#include "engine/files/FileUtils.h"
#include "tests/engine/audio/MixerTestSupport.h"

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>
#include <memory>

using namespace eng;
using namespace mixtest;

namespace {

constexpr int kRate = 44100;
constexpr int kBlock = kRate / 60; ///< one game frame of output
constexpr float kAmp = 0.5f;
const std::string kAssets = std::string(MAREL_TEST_ASSET_DIR) + "/";

/// The mixer with its protected sounding query opened up, as the base class uses it.
class Mixer : public MixerAudioEngine {
public:
    bool sounding(unsigned id) const { return doIsEffectSounding(id); }
};

// Samples in the file as sox counts them (its own decoder, gapless-aware).
long soxSamples(const std::string& path)
{
    std::FILE* p = ::popen(("soxi -s '" + path + "' 2>/dev/null").c_str(), "r");
    if (!p) return -1;
    long n = -1;
    if (std::fscanf(p, "%ld", &n) != 1) n = -1;
    ::pclose(p);
    return n;
}

class MixerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        setLogToStderr(false);
        setLogTrace(&m_trace);
        m_files = std::make_unique<FileUtils>(std::vector<std::string>{m_dir.path(), kAssets}, m_dir.path());
        ASSERT_TRUE(writeTone(file("tone.wav"), 1.0, 441, kAmp, kRate));
        ASSERT_TRUE(writeTone(file("short.wav"), 0.4, 441, kAmp, kRate));
        audio = make();
    }
    void TearDown() override
    {
        setLogTrace(nullptr);
        setLogToStderr(true);
    }

    std::unique_ptr<Mixer> make(int rate = kRate, int channels = 2)
    {
        auto a = std::make_unique<Mixer>();
        a->attach(m_files.get(), nullptr);
        EXPECT_TRUE(a->open(rate, channels));
        return a;
    }
    std::string file(const std::string& name) const { return m_dir.path() + name; }

    /// Renders `seconds` a game frame at a time, moving the music's ducking
    /// once a frame as the game loop does.
    static std::vector<float> listen(Mixer& a, double seconds)
    {
        const int rate = a.sampleRate(), ch = a.channels(), block = rate / 60;
        std::vector<float> out;
        for (int done = 0, total = int(std::lround(seconds * rate)); done < total; done += block) {
            const int n = std::min(block, total - done);
            a.update(float(n) / float(rate));
            const size_t at = out.size();
            out.resize(at + size_t(n) * size_t(ch));
            a.render(&out[at], n);
        }
        return out;
    }
    std::vector<float> listen(double seconds) { return listen(*audio, seconds); }

    int audioLogLines() const
    {
        int n = 0;
        for (const TraceEvent& e : m_trace.snapshot())
            n += e.ev == "log" && e.str("text").rfind("Audio:", 0) == 0;
        return n;
    }

    TempDir m_dir;
    Trace m_trace;
    std::unique_ptr<FileUtils> m_files;
    std::unique_ptr<Mixer> audio;
};

TEST_F(MixerTest, Mp3ClipsPlayForTheirLengthThenFallSilent)
{
    // How long `file` sounds, by the query the ducking uses, a game frame at a time.
    auto play = [&](const std::string& file, std::vector<float>& heard) {
        const unsigned id = audio->playEffect(file);
        int frames = 0;
        while (audio->sounding(id) && frames < 10 * kRate) {
            std::vector<float> b = listen(1.0 / 60);
            heard.insert(heard.end(), b.begin(), b.end());
            frames += kBlock;
        }
        return frames;
    };

    // Half a second of tone through lame, as the game's sounds are made:
    // decoded gapless, the encoder's delay and padding are not heard.
    ASSERT_TRUE(writeTone(file("half.wav"), 0.5, 441, kAmp, kRate));
    ASSERT_EQ(std::system(("lame --quiet '" + file("half.wav") + "' '" + file("half.mp3") + "'").c_str()), 0);
    std::vector<float> tone;
    EXPECT_NEAR(play("half.mp3", tone), kRate * 0.5, kBlock);
    EXPECT_NEAR(double(soundingFrames(tone, 2, 0, 0.01f)) / kRate, 0.5, 0.002);

    // A voice of the game: sox's count includes the encoder's delay and
    // padding, at most two MPEG frames, which the child never hears.
    const std::string voice = "Vocal_L1_1.mp3";
    const long coded = soxSamples(kAssets + voice);
    ASSERT_GT(coded, 0);
    std::vector<float> heard;
    const int frames = play(voice, heard);
    EXPECT_LE(frames, coded + kBlock);
    EXPECT_GE(frames, coded - 2L * 1152);
    // Speech all the way: every tenth of a second but the faded ends carries energy.
    for (int w = kRate / 10; w + kRate / 5 < frames; w += kRate / 10)
        EXPECT_GT(db(rms(heard, 2, 0, size_t(w), size_t(w + kRate / 10))), -50) << "at " << double(w) / kRate << " s";
    for (float v : listen(0.1))
        ASSERT_EQ(v, 0.0f);
}

TEST_F(MixerTest, EffectStartsAtTheNextRenderAndStopsAtTheOneAfterItsStop)
{
    unsigned left = audio->playEffect("tone.wav", false, 1, -1);
    unsigned right = audio->playEffect("tone.wav", false, 1, 1);
    std::vector<float> b = listen(1.0 / 60);
    // A cosine starts at its peak: the very first sample is the tone's.
    EXPECT_NEAR(b[0], kAmp, 1e-3);
    EXPECT_NEAR(b[1], kAmp, 1e-3);

    audio->stopEffect(left);
    b = listen(1.0 / 60);
    EXPECT_EQ(rms(b, 2, 0, 0, kBlock), 0.0);
    EXPECT_NEAR(b[1], float(kAmp * std::cos(2 * kPi * 441 * kBlock / kRate)), 1e-3);
    EXPECT_FALSE(audio->sounding(left));
    EXPECT_TRUE(audio->sounding(right));

    audio->stopEffect(left); // again, and one never handed out: nothing happens
    audio->stopEffect(999999);
    EXPECT_GT(rms(listen(1.0 / 60), 2, 1, 0, kBlock), 0.3);

    audio->stopAllEffects();
    EXPECT_EQ(rms(listen(1.0 / 60), 2, 1, 0, kBlock), 0.0);
    EXPECT_FALSE(audio->sounding(right));
}

struct PanCase {
    int outChannels, clipChannels;
    float pan, gain;
    double left, right; ///< expected level against the tone's own (right unused for mono output)
};

class MixerPan : public MixerTest, public ::testing::WithParamInterface<PanCase> {};

TEST_P(MixerPan, PutsTheEnergyWhereThePanAndGainSay)
{
    const PanCase c = GetParam();
    ASSERT_TRUE(writeTone(file("pan.wav"), 0.2, 441, kAmp, kRate, c.clipChannels));
    auto a = make(kRate, c.outChannels);
    a->playEffect("pan.wav", false, 1, c.pan, c.gain);
    std::vector<float> s = listen(*a, 0.1);
    const double tone = kAmp / std::sqrt(2.0);
    EXPECT_NEAR(rms(s, c.outChannels, 0, 0, kRate / 10) / tone, c.left, 0.01);
    if (c.outChannels == 2) {
        EXPECT_NEAR(rms(s, 2, 1, 0, kRate / 10) / tone, c.right, 0.01);
    }
}

INSTANTIATE_TEST_SUITE_P(Sides, MixerPan,
                         ::testing::Values(PanCase{2, 1, 0, 1, 1, 1}, PanCase{2, 1, -1, 1, 1, 0},
                                           PanCase{2, 1, 1, 1, 0, 1}, PanCase{2, 1, 0.5f, 1, 0.5, 1},
                                           PanCase{2, 1, -1, 0.5f, 0.5, 0},
                                           // a stereo file keeps its sides: the tone is on its left only
                                           PanCase{2, 2, 0, 1, 1, 0}, PanCase{2, 2, 1, 1, 0, 0},
                                           // mono output hears the average of the sides
                                           PanCase{1, 1, -1, 1, 0.5, 0}, PanCase{1, 2, 0, 1, 0.5, 0}));

struct PitchCase {
    float pitch;
    int fileRate;
};

class MixerPitch : public MixerTest, public ::testing::WithParamInterface<PitchCase> {};

TEST_P(MixerPitch, PlaysFasterAndHigherAsATapeWould)
{
    const PitchCase c = GetParam();
    ASSERT_TRUE(writeTone(file("p.wav"), 0.4, 441, kAmp, c.fileRate));
    audio->playEffect("p.wav", false, c.pitch);
    std::vector<float> s = listen(1.0);
    // Length divided by the pitch, the same cycles in it: the tone is `pitch` times higher.
    EXPECT_NEAR(double(soundingFrames(s, 2, 0)) / kRate, 0.4 / c.pitch, 0.002);
    EXPECT_NEAR(zeroCrossings(s, 2, 0), 2 * 441 * 0.4, 2);
    EXPECT_NEAR(rms(s, 2, 0, 1000, 2000) / (kAmp / std::sqrt(2.0)), 1.0, 0.02);
}

INSTANTIATE_TEST_SUITE_P(Speeds, MixerPitch,
                         ::testing::Values(PitchCase{1, kRate}, PitchCase{2, kRate}, PitchCase{0.5f, kRate},
                                           PitchCase{1, 22050}, PitchCase{2, 48000}, PitchCase{1.37f, 32000}));

struct PauseCase {
    const char* name;
    void (*start)(AudioEngine&);
    void (*pause)(Mixer&);
    void (*resume)(Mixer&);
};

class MixerPause : public MixerTest, public ::testing::WithParamInterface<PauseCase> {};

TEST_P(MixerPause, NothingAdvancesWhilePausedAndItGoesOnWhereItWas)
{
    // At another rate than the files', so the resampling carries on too.
    const PauseCase c = GetParam();
    auto straight = make(48000), a = make(48000);
    c.start(*straight);
    const std::vector<float> ref = listen(*straight, 0.3);

    c.start(*a);
    std::vector<float> heard = listen(*a, 0.1);
    c.pause(*a);
    for (float v : listen(*a, 0.1))
        ASSERT_EQ(v, 0.0f);
    c.resume(*a);
    std::vector<float> rest = listen(*a, 0.2);
    heard.insert(heard.end(), rest.begin(), rest.end());
    ASSERT_EQ(heard.size(), ref.size());
    EXPECT_EQ(std::memcmp(heard.data(), ref.data(), ref.size() * sizeof(float)), 0);
    EXPECT_GT(rms(heard, 2, 0, 0, heard.size() / 2), 0.3);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, MixerPause,
    ::testing::Values(PauseCase{"effects", [](AudioEngine& a) { a.playEffect("tone.wav"); },
                                [](Mixer& a) { a.pauseAllEffects(); }, [](Mixer& a) { a.resumeAllEffects(); }},
                      PauseCase{"music", [](AudioEngine& a) { a.playBackgroundMusic("tone.wav", true); },
                                [](Mixer& a) { a.pauseBackgroundMusic(); },
                                [](Mixer& a) { a.resumeBackgroundMusic(); }},
                      PauseCase{"silenced",
                                [](AudioEngine& a) {
                                    a.playBackgroundMusic("tone.wav", true);
                                    a.playEffect("short.wav", false, 1, 0.3f);
                                },
                                [](Mixer& a) { a.setSilenced(true); }, [](Mixer& a) { a.setSilenced(false); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MixerTest, PausedEffectStillCountsAsSounding)
{
    unsigned id = audio->playEffect("short.wav");
    listen(0.1);
    audio->pauseAllEffects();
    listen(1.0);
    EXPECT_TRUE(audio->sounding(id));
    audio->resumeAllEffects();
    listen(0.31);
    EXPECT_FALSE(audio->sounding(id));
}

TEST_F(MixerTest, LoopsRunThroughTheirSeamsUnbrokenAtAnotherRate)
{
    // 100 whole cycles in 0.25 s, at another rate than the output's: the
    // music (resampled as it plays) and a looped effect (resampled ahead).
    ASSERT_TRUE(writeTone(file("loop.wav"), 0.25, 400, kAmp, kRate));
    for (bool music : {true, false}) {
        auto a = make(48000, 2);
        if (music) {
            a->playBackgroundMusic("loop.wav", true);
        } else {
            a->playEffect("loop.wav", true);
        }
        std::vector<float> s = listen(*a, 1.0);
        // The seams fall at every 12000 output frames: the tone must run on
        // through them as one unbroken cosine. (Its first 2 ms rise from
        // silence, as any sound's start does.)
        double worst = 0;
        for (size_t f = 96; f < s.size() / 2; ++f)
            worst = std::max(worst, std::fabs(s[f * 2] - kAmp * std::cos(2 * kPi * 400 * double(f) / 48000)));
        EXPECT_LT(worst, 0.001) << (music ? "music" : "effect");
    }

    auto a = make(48000, 2);
    a->playBackgroundMusic("loop.wav", false); // once only: then silence
    std::vector<float> s = listen(*a, 0.5);
    EXPECT_NEAR(double(soundingFrames(s, 2, 0)) / 48000, 0.25, 0.002);
}

TEST_F(MixerTest, GameMusicLoopsWithoutSilenceAtTheSeam)
{
    // The built music, decoded gapless and resampled as it plays: no encoder
    // delay or padding at the seam (they would be tens of milliseconds of
    // silence). sox's count includes them, so the seam is near, not at, its end.
    const long frames = soxSamples(kAssets + "BG.mp3");
    ASSERT_GT(frames, 0);
    auto a = make(48000, 2);
    a->playBackgroundMusic("BG.mp3", true);
    const double seconds = double(frames) / 22050;
    listen(*a, seconds - 0.25);
    std::vector<float> seam = listen(*a, 0.5);
    const size_t window = 48000 / 100;
    for (size_t f = 0; f + window <= seam.size() / 2; f += window)
        EXPECT_GT(db(rms(seam, 2, 0, f, f + window)), -60) << "silence at " << double(f) / 48000 - 0.25 << " s";
}

TEST_F(MixerTest, VoiceDucksTheMusicByEightDecibelsWhileItSounds)
{
    ASSERT_TRUE(writeTone(file("music.wav"), 2.0, 300, 0.4f, kRate));
    audio->playBackgroundMusic("music.wav", true);
    const std::vector<float> before = listen(0.5);
    const double normal = rms(before, 2, 1, kRate / 10, kRate / 2);
    // The voice on the left only: the right side is the music alone.
    unsigned voice = audio->playEffect("tone.wav", false, 1, -1);
    audio->duckMusicWhile(voice);
    const std::vector<float> during = listen(1.0);
    EXPECT_NEAR(db(rms(during, 2, 1, kRate / 5, kRate * 9 / 10) / normal), AudioEngine::kDuckDb, 0.1);
    EXPECT_FALSE(audio->sounding(voice));
    const std::vector<float> after = listen(0.6);
    EXPECT_NEAR(db(rms(after, 2, 1, kRate * 4 / 10, kRate * 6 / 10) / normal), 0.0, 0.05);
}

// A tool's loop already playing when a praise line starts goes down with the
// music, gliding (no step in its wave), and comes back after the line; an
// effect that starts under the voice is lowered once, not twice; the voice
// itself keeps its level. The effects are on the left, the voice on the right.
TEST_F(MixerTest, EffectsPlayingWhenAVoiceStartsGoDownUnderItAndComeBack)
{
    const double full = kAmp / std::sqrt(2.0);
    const unsigned tool = audio->playEffect("tone.wav", true, 1, -1);
    const std::vector<float> before = listen(0.3);
    EXPECT_NEAR(db(rms(before, 2, 0, 0, size_t(kRate * 3 / 10)) / full), 0.0, 0.05);

    audio->playVoice("short.wav", false, 1, 1); // 0.4 s
    const std::vector<float> during = listen(0.35);
    EXPECT_LT(db(rms(during, 2, 0, 0, kBlock) / full), -3.0) << "going down within the first frame";
    EXPECT_NEAR(db(rms(during, 2, 0, size_t(kBlock) * 2, size_t(kRate * 3 / 10)) / full), AudioEngine::kEffectDuckDb,
                0.1);
    EXPECT_NEAR(db(rms(during, 2, 1, size_t(kBlock) * 2, size_t(kRate * 3 / 10)) / full), 0.0, 0.05)
        << "the voice keeps its own level";
    // A cosine of 441 Hz at 0.5 moves at most 2 pi 441 / 44100 * 0.5 a sample;
    // a duck without a glide would jump by a third of the amplitude.
    const double slope = 2 * kPi * 441.0 / kRate * kAmp;
    const std::ptrdiff_t block = kBlock;
    std::vector<float> edge(before.end() - 2 * block, before.end());
    edge.insert(edge.end(), during.begin(), during.begin() + 8 * block);
    for (size_t i = 2; i < edge.size(); i += 2)
        ASSERT_LT(std::fabs(edge[i] - edge[i - 2]), slope * 1.05) << "a step in the loop at frame " << i / 2;

    const std::vector<float> after = listen(0.6);
    EXPECT_NEAR(db(rms(after, 2, 0, size_t(kRate * 4 / 10), size_t(kRate * 6 / 10)) / full), 0.0, 0.05)
        << "back after the line";
    audio->stopEffect(tool);
    listen(0.1);

    // One started while the voice sounds stays kEffectDuckDb down for its
    // length, the voice's ducking not added on top.
    audio->playVoice("short.wav", false, 1, 1);
    listen(1.0 / 60);
    audio->playEffect("tone.wav", false, 1, -1);
    const std::vector<float> under = listen(0.6);
    EXPECT_NEAR(db(rms(under, 2, 0, size_t(kBlock), size_t(kRate * 3 / 10)) / full), AudioEngine::kEffectDuckDb, 0.1);
    EXPECT_NEAR(db(rms(under, 2, 0, size_t(kRate * 4 / 10), size_t(kRate * 6 / 10)) / full), AudioEngine::kEffectDuckDb,
                0.1);
}

TEST_F(MixerTest, MissingOrBrokenFileIsSilenceAnIdAndOneLogLine)
{
    std::FILE* f = std::fopen(file("broken.mp3").c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fputs("not a sound at all, only some words in a file", f);
    std::fclose(f);
    const unsigned a = audio->playEffect("nowhere.mp3");
    const unsigned b = audio->playEffect("nowhere.mp3");
    const unsigned c = audio->playEffect("broken.mp3");
    audio->preloadEffect("broken.mp3");
    const unsigned d = audio->playEffect("broken.mp3", true);
    audio->playBackgroundMusic("broken.mp3", true);
    EXPECT_GT(a, 0u);
    EXPECT_LT(a, b);
    EXPECT_LT(b, c);
    EXPECT_LT(c, d);
    for (unsigned id : {a, b, c, d})
        EXPECT_FALSE(audio->sounding(id));
    for (float v : listen(0.1))
        ASSERT_EQ(v, 0.0f);
    // One line for the missing effect, one for the broken file.
    EXPECT_EQ(audioLogLines(), 2);
    audio->playBackgroundMusic("nowhere.mp3", true);
    EXPECT_EQ(audioLogLines(), 3);
}

TEST_F(MixerTest, OpenTakesOnlyFormatsItCanMix)
{
    struct Case {
        int rate, channels;
        bool ok;
    };
    for (Case c : {Case{7999, 2, false}, Case{192001, 2, false}, Case{44100, 3, false}, Case{44100, 0, false},
                   Case{8000, 1, true}, Case{192000, 2, true}}) {
        Mixer m;
        const int lines = audioLogLines();
        EXPECT_EQ(m.open(c.rate, c.channels), c.ok) << c.rate << " Hz, " << c.channels << " channels";
        EXPECT_EQ(m.isOpen(), c.ok);
        EXPECT_EQ(audioLogLines() - lines, c.ok ? 0 : 1);
    }
}

TEST_F(MixerTest, SilenceBeforeOpenAndAfterShutdown)
{
    Mixer m;
    m.attach(m_files.get(), nullptr);
    std::vector<float> buf(256, 1.0f);
    m.render(buf.data(), 256); // format unknown: mono
    for (float v : buf)
        ASSERT_EQ(v, 0.0f);

    // Music started before the device opens waits for it.
    m.playBackgroundMusic("tone.wav", true);
    ASSERT_TRUE(m.open(kRate, 2));
    EXPECT_GT(rms(listen(m, 0.1), 2, 0, 0, kRate / 10), 0.3);

    unsigned id = m.playEffect("tone.wav", true);
    m.shutdown();
    EXPECT_FALSE(m.isOpen());
    EXPECT_FALSE(m.sounding(id));
    std::fill(buf.begin(), buf.end(), 1.0f);
    m.render(buf.data(), 128);
    for (float v : buf)
        ASSERT_EQ(v, 0.0f);
    EXPECT_GT(m.playEffect("tone.wav"), id);
    m.render(buf.data(), 128);
    EXPECT_EQ(rms(buf, 1, 0, 0, buf.size()), 0.0);
}

TEST_F(MixerTest, ReopenedInAnotherFormatASoundGoesOnWhereItWas)
{
    for (bool music : {false, true}) {
        auto a = make();
        if (music) {
            a->playBackgroundMusic("tone.wav", false);
        } else {
            a->playEffect("tone.wav");
        }
        std::vector<float> first = listen(*a, 0.5);
        ASSERT_TRUE(a->open(22050, 1));
        std::vector<float> rest = listen(*a, 1.0);
        // Mono now, the tone at its level, and the second half of the second only.
        const char* what = music ? "music" : "effect";
        EXPECT_NEAR(rms(rest, 1, 0, 100, 22050 / 4) / (kAmp / std::sqrt(2.0)), 1.0, 0.02) << what;
        EXPECT_NEAR(double(soundingFrames(rest, 1, 0)) / 22050, 0.5, 0.003) << what;
        EXPECT_NEAR(zeroCrossings(first, 2, 0) + zeroCrossings(rest, 1, 0), 882, 1) << what;
    }
}

TEST_F(MixerTest, EachFileIsDecodedOnceAndEachPitchResampledOnce)
{
    ASSERT_TRUE(writeTone(file("low.wav"), 0.1, 441, kAmp, 22050));
    audio->preloadEffect("short.wav");
    EXPECT_EQ(audio->cachedClipCount(), 1u); // at the output's rate already
    for (int i = 0; i < 3; ++i)
        audio->playEffect("short.wav");
    audio->playEffect("short.wav", false, 1.5f);
    audio->playEffect("short.wav", false, 1.5f);
    EXPECT_EQ(audio->cachedClipCount(), 2u);
    audio->playEffect("low.wav");
    EXPECT_EQ(audio->cachedClipCount(), 4u); // as decoded, and at 44.1 kHz
}

/// A stretch of the game: music ducked under a voice, effects at several
/// pitches and sides, a looped tool sound stopped, in irregular buffers.
std::vector<float> session(Mixer& a)
{
    const int sizes[] = {1, 735, 64, 4096, 333, 1024};
    std::vector<float> out;
    unsigned tool = 0;
    for (int i = 0, total = 0; total < 3 * 48000; ++i) {
        if (i == 0) a.playBackgroundMusic("BG.mp3", true);
        if (i == 2) a.duckMusicWhile(a.playEffect("Vocal_L1_1.mp3"));
        if (i == 5) a.playEffect("Tap_3.mp3", false, 1.3f, -0.4f, 0.8f);
        if (i == 9) tool = a.playEffect("Mask.mp3", true, 0.9f, 0.5f);
        if (i == 40) a.stopEffect(tool);
        if (i == 44) a.playEffect("Sparkle_S_1.mp3", false, 2.0f, 1.0f);
        const int n = sizes[i % 6];
        a.update(float(n) / 48000);
        const size_t at = out.size();
        out.resize(at + size_t(n) * 2);
        a.render(&out[at], n);
        total += n;
    }
    return out;
}

TEST_F(MixerTest, SameCallsAndBuffersGiveTheSameSamples)
{
    auto a = make(48000, 2), b = make(48000, 2);
    const std::vector<float> x = session(*a), y = session(*b);
    ASSERT_EQ(x.size(), y.size());
    EXPECT_EQ(std::memcmp(x.data(), y.data(), x.size() * sizeof(float)), 0);
    double peak = 0;
    for (float v : x)
        peak = std::max(peak, double(std::fabs(v)));
    EXPECT_GT(peak, 0.05); // something was heard
    EXPECT_LT(peak, 1.0);  // and nothing reached the clamp
}

} // namespace

namespace {

// Loud moments are rounded off, never clipped: one tone at 0.5 passes as it
// is; three of them together (1.5 in sum) stay under -1 dBFS, bent above -3.
TEST_F(MixerTest, LoudSumsBendUnderTheCeilingAndQuietOnesPassUnchanged)
{
    ASSERT_TRUE(writeTone(file("loud.wav"), 0.5, 441, 0.5f, kRate));
    audio->playEffect("loud.wav");
    float alone = 0;
    for (float v : listen(0.4))
        alone = std::max(alone, std::abs(v));
    EXPECT_NEAR(alone, 0.5f, 0.01f) << "a level under the knee is changed";
    for (int k = 0; k < 3; ++k)
        audio->playEffect("loud.wav");
    float together = 0;
    for (float v : listen(0.4))
        together = std::max(together, std::abs(v));
    EXPECT_LT(together, 0.8913f) << "over -1 dBFS";
    EXPECT_GT(together, 0.7079f) << "bent below the knee";
}

} // namespace
