// The WAV writer, read back by sox: both sample formats, a run killed before
// it closed the file, and failures that must be reported.
#include "engine/audio/mix/WavWriter.h"
#include "tests/engine/audio/MixerTestSupport.h"

#include <csignal>
#include <cstdio>
#include <cstring>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace eng;
using namespace mixtest;

namespace {

// Checks WavWriter against sox and soxi, run through a shell pipe, so what it writes is judged by
// an independent reader. run() returns a command's standard output, empty if the pipe cannot
// start; soxSamples() and the soxi queries are built on it, and ramp() supplies known input. The
// parameterised test compares header fields and samples, while the other two fork children, so
// that an abrupt exit or a file size limit stays out of the test process.
std::string run(const std::string& command)
{
    std::string out;
    if (std::FILE* p = ::popen((command + " 2>/dev/null").c_str(), "r")) {
        char buf[4096];
        // Appends by count, not as a C string: raw samples contain zero bytes, which would cut the
        // text short.
        for (size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;)
            out.append(buf, n);
        ::pclose(p);
    }
    return out;
}

/// The file's samples as sox decodes them, as floats.
std::vector<float> soxSamples(const std::string& path)
{
    // Headerless 32-bit floats in the machine's byte order, so the bytes can be copied straight
    // into floats. If sox fails the result is empty, which the callers' size checks catch.
    const std::string raw = run("sox '" + path + "' -t f32 -");
    std::vector<float> s(raw.size() / sizeof(float));
    std::memcpy(s.data(), raw.data(), s.size() * sizeof(float));
    return s;
}

// The sine runs on across channels, so both samples of a stereo frame differ and a swap would
// show. The peak of 0.9 keeps clear of clipping.
std::vector<float> ramp(int frames, int channels)
{
    std::vector<float> s(size_t(frames) * size_t(channels));
    for (size_t i = 0; i < s.size(); ++i)
        s[i] = float(std::sin(double(i) * 0.01)) * 0.9f;
    return s;
}

struct FormatCase {
    WavWriter::Sample sample;
    int rate, channels;
    // Largest error allowed per sample. For 16 bits it is half a step, 0.5 / 32768 or about
    // 0.000015, the most that rounding to the nearest step can lose.
    float tolerance;
};

class WavWriterFormat : public ::testing::TestWithParam<FormatCase> {};

TEST_P(WavWriterFormat, SoxReadsBackWhatWasWritten)
{
    const FormatCase c = GetParam();
    TempDir dir;
    const std::string path = dir.path() + "out.wav";
    const std::vector<float> s = ramp(1500, c.channels);
    WavWriter w;
    ASSERT_TRUE(w.open(path, c.rate, c.channels, c.sample));
    ASSERT_TRUE(w.write(s.data(), 1000));
    // write() counts frames while the pointer moves in floats: in stereo the second call starts at
    // float 2000 and adds the last 500 of 1500 frames.
    ASSERT_TRUE(w.write(s.data() + 1000L * c.channels, 500));
    ASSERT_TRUE(w.close()) << w.error();
    EXPECT_EQ(std::stol(run("soxi -s '" + path + "'")), 1500);
    EXPECT_EQ(std::stol(run("soxi -r '" + path + "'")), c.rate);
    EXPECT_EQ(std::stol(run("soxi -c '" + path + "'")), c.channels);
    const std::vector<float> back = soxSamples(path);
    ASSERT_EQ(back.size(), s.size());
    for (size_t i = 0; i < s.size(); ++i)
        ASSERT_NEAR(back[i], s[i], c.tolerance) << "sample " << i;
}

INSTANTIATE_TEST_SUITE_P(Formats, WavWriterFormat,
                         ::testing::Values(FormatCase{WavWriter::Sample::Float32, 48000, 2, 1e-6f},
                                           FormatCase{WavWriter::Sample::Float32, 22050, 1, 1e-6f},
                                           FormatCase{WavWriter::Sample::Int16, 44100, 2, 0.5f / 32768},
                                           FormatCase{WavWriter::Sample::Int16, 8000, 1, 0.5f / 32768}));

TEST(WavWriter, AFileOfARunKilledBeforeClosingStillHoldsWhatWasWritten)
{
    TempDir dir;
    for (auto sample : {WavWriter::Sample::Float32, WavWriter::Sample::Int16}) {
        const std::string path = dir.path() + (sample == WavWriter::Sample::Float32 ? "f.wav" : "i.wav");
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            WavWriter w;
            const std::vector<float> s = ramp(700, 2);
            bool ok = w.open(path, 44100, 2, sample);
            for (int i = 0; ok && i < 3; ++i)
                ok = w.write(s.data(), 700);
            // The exit code is how the child tells the parent whether open and all three writes
            // worked.
            _exit(ok ? 0 : 1); // no destructor, no close
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        // Three writes of 700 frames make 2100, and two channels make 4200 samples, all readable
        // although close() never ran.
        EXPECT_EQ(std::stol(run("soxi -s '" + path + "'")), 2100);
        EXPECT_EQ(soxSamples(path).size(), 4200u);
    }
}

TEST(WavWriter, FailuresAreReportedNotIgnored)
{
    TempDir dir;
    WavWriter w;
    EXPECT_FALSE(w.open(dir.path() + "no/such/dir/out.wav", 44100, 2));
    EXPECT_NE(w.error().find("no/such/dir/out.wav"), std::string::npos) << w.error();
    const float s[4] = {};
    EXPECT_FALSE(w.write(s, 2));

    EXPECT_FALSE(w.open(dir.path() + "three.wav", 44100, 3));
    EXPECT_FALSE(w.error().empty());

    // A full disk: the header cannot even be written.
    EXPECT_FALSE(w.open("/dev/full", 44100, 2));
    EXPECT_NE(w.error().find("/dev/full"), std::string::npos) << w.error();
    EXPECT_FALSE(w.isOpen());

    // The same writer has just failed three opens; it must still be usable for a good file.
    ASSERT_TRUE(w.open(dir.path() + "ok.wav", 44100, 1));
    EXPECT_TRUE(w.write(s, 4));
    EXPECT_TRUE(w.close());

    // The disk fills up in the middle of a run (a file size limit stands in
    // for it): that write and every later one fail, and so does close.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // By default this signal ends the process; ignored, the write past the limit fails with an
        // error the writer can report.
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{16384, 16384};
        setrlimit(RLIMIT_FSIZE, &limit);
        WavWriter full;
        const std::vector<float> block = ramp(1024, 2);
        if (!full.open(dir.path() + "full.wav", 44100, 2)) _exit(2);
        int written = 0;
        // Even at 16 bits a block takes 4096 bytes, so four blocks and a header exceed 16384. The
        // cap of 100 ends the loop if no failure is ever reported, and the next check then fails.
        while (written < 100 && full.write(block.data(), 1024))
            ++written;
        const bool reported = written < 100 && !full.error().empty() && !full.write(block.data(), 1) && !full.close();
        _exit(reported ? 0 : 3);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
}

} // namespace
