// Files decoded whole, checked against sox's own reading of the same file,
// in every WAV sample format the decoder takes and as MP3.
#include "engine/audio/mix/ClipDecoder.h"
#include "tests/engine/audio/MixerTestSupport.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>

using namespace eng;
using namespace mixtest;

namespace {

/// The file's samples as sox decodes them, as floats.
std::vector<float> soxFloats(const std::string& path)
{
    std::vector<float> s;
    // The quotes keep a path with spaces as one shell argument. If sox is absent or fails, its
    // message is dropped and the result is empty, so callers must notice a missing reference
    // themselves.
    if (std::FILE* p = ::popen(("sox '" + path + "' -t f32 - 2>/dev/null").c_str(), "r")) {
        float buf[4096];
        // Reads whole floats until a read yields none; a short last block adds only the n values
        // it got.
        for (size_t n; (n = std::fread(buf, sizeof(float), 4096, p)) > 0;)
            s.insert(s.end(), buf, buf + n);
        ::pclose(p);
    }
    return s;
}

struct WavCase {
    const char* soxFormat; ///< sox output options
    int channels;
    // Largest difference allowed per sample, on a scale where full level is 1. One 16-bit step is
    // 1/32768, about 3e-5, so at 1e-6 even an error of one step fails.
    float tolerance;
};

class ClipDecoderWav : public ::testing::TestWithParam<WavCase> {};

TEST_P(ClipDecoderWav, ReadsWhatSoxReads)
{
    const WavCase c = GetParam();
    TempDir dir;
    const std::string path = dir.path() + "x.wav";
    // With two channels each gets its own tone, 440 Hz and 660 Hz, so swapped sides would show up
    // as differing samples.
    const std::string make = "sox -n -r 32000 -c " + std::to_string(c.channels) + " " + c.soxFormat + " '" + path +
                             "' synth 0.1 sine 440 sine 660 vol 0.7";
    ASSERT_EQ(std::system(make.c_str()), 0) << make;
    AudioClip clip;
    std::string error;
    ASSERT_TRUE(decodeAudioFile(path, clip, error)) << error;
    EXPECT_EQ(clip.rate, 32000);
    EXPECT_EQ(clip.channels, c.channels);
    const std::vector<float> ref = soxFloats(path);
    // Counts samples across all channels. It has to stop the test on a mismatch, because the loop
    // below indexes both vectors by the length of `ref`.
    ASSERT_EQ(clip.samples.size(), ref.size());
    // 0.1 s at 32000 Hz is 3200 frames, whatever the channel count; a stereo clip holds 6400
    // samples.
    ASSERT_EQ(clip.frames(), 3200u);
    for (size_t i = 0; i < ref.size(); ++i)
        ASSERT_NEAR(clip.samples[i], ref[i], c.tolerance) << "sample " << i;
}

INSTANTIATE_TEST_SUITE_P(Formats, ClipDecoderWav,
                         ::testing::Values(WavCase{"-b 16", 1, 1e-6f}, WavCase{"-b 16", 2, 1e-6f},
                                           WavCase{"-b 8 -e unsigned", 1, 1e-6f}, WavCase{"-b 24", 2, 1e-6f},
                                           WavCase{"-b 32 -e signed", 1, 1e-6f},
                                           WavCase{"-b 32 -e floating-point", 2, 1e-6f}));

TEST(ClipDecoder, Mp3DecodesGaplessAtItsOwnRate)
{
    TempDir dir;
    const std::string wav = dir.path() + "s.wav", mp3 = dir.path() + "s.mp3";
    ASSERT_EQ(std::system(("sox -n -r 22050 -c 2 -b 16 '" + wav + "' synth 0.3 sine 300 sine 500 vol 0.5").c_str()), 0);
    ASSERT_EQ(std::system(("lame --quiet '" + wav + "' '" + mp3 + "'").c_str()), 0);
    AudioClip clip;
    std::string error;
    ASSERT_TRUE(decodeAudioFile(mp3, clip, error)) << error;
    EXPECT_EQ(clip.rate, 22050);
    EXPECT_EQ(clip.channels, 2);
    EXPECT_EQ(clip.frames(), 6615u); // the source's frames, no more, no fewer
    // The sound lines up with the source: no delay from the encoder left in.
    const std::vector<float> src = soxFloats(wav);
    // MP3 is lossy, so the error is judged against the signal's energy: -20 dB means an RMS error
    // below a tenth of the source's RMS. An empty reference gives 0/0, a NaN, which fails the
    // comparison too.
    double err = 0, sig = 0;
    for (size_t i = 0; i < src.size() && i < clip.samples.size(); ++i) {
        err += (clip.samples[i] - src[i]) * (clip.samples[i] - src[i]);
        sig += src[i] * src[i];
    }
    EXPECT_LT(db(std::sqrt(err / sig)), -20);
}

TEST(ClipDecoder, FilesItCannotReadSaySo)
{
    TempDir dir;
    // Returns the full path, so files can be made right inside the list of cases; closing flushes
    // the bytes before decoding starts.
    auto write = [&](const std::string& name, const std::string& bytes) {
        std::FILE* f = std::fopen((dir.path() + name).c_str(), "wb");
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
        return dir.path() + name;
    };
    // This file and the next are ones sox writes without complaint; the decoder must refuse them
    // for their three channels and their u-law coding.
    ASSERT_EQ(std::system(("sox -n -r 8000 -c 3 -b 16 '" + dir.path() + "three.wav' synth 0.1 sine 440").c_str()), 0);
    ASSERT_EQ(std::system(("sox -n -r 8000 -c 1 -e u-law '" + dir.path() + "ulaw.wav' synth 0.1 sine 440").c_str()), 0);
    // The RIFF case passes its length, 12, because the zero bytes would otherwise end the string
    // early. Its size field of 4 covers just "WAVE", leaving no format or data chunk.
    for (const std::string& path :
         {dir.path() + "missing.mp3", write("empty.mp3", ""), write("words.mp3", "only some words, no sound"),
          write("riff.wav", std::string("RIFF\x04\0\0\0WAVE", 12)), dir.path() + "three.wav",
          dir.path() + "ulaw.wav"}) {
        // Fresh for each path, so an earlier message cannot satisfy the check on `error`.
        AudioClip clip;
        std::string error;
        EXPECT_FALSE(decodeAudioFile(path, clip, error)) << path;
        EXPECT_FALSE(error.empty()) << path;
        EXPECT_EQ(clip.frames(), 0u);
    }
}

} // namespace
