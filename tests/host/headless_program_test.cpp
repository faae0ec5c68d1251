// The headless program as a host of the library: the mix it writes with
// --audio-out (the ending's closing line heard in it), and how it ends when a
// signal asks it to.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

struct Scratch {
    fs::path dir = fs::temp_directory_path() / ("marel-headless-" + std::to_string(::getpid()));
    Scratch()
    {
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    ~Scratch() { fs::remove_all(dir); }
    std::string operator/(const char* name) const { return (dir / name).string(); }
};

pid_t start(const std::vector<std::string>& args)
{
    std::vector<char*> argv;
    std::string bin = MAREL_BINARY;
    argv.push_back(bin.data());
    std::vector<std::string> copy = args;
    for (auto& a : copy)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    if (posix_spawn(&pid, bin.c_str(), &actions, nullptr, argv.data(), environ) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

int waitFor(pid_t pid)
{
    int status = 0;
    ::waitpid(pid, &status, 0);
    return status;
}

std::vector<char> bytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

uint32_t u32(const std::vector<char>& b, size_t at)
{
    uint32_t v = 0;
    std::memcpy(&v, &b[at], 4);
    return v;
}

TEST(HeadlessProgram, WritesTheRunsMixAsAWavFile)
{
    Scratch s;
    const int status = waitFor(
        start({"--headless", "--seconds", "3", "--seed", "1", "--data-dir", s / "data", "--audio-out", s / "mix.wav"}));
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0);
    const std::vector<char> wav = bytes(s / "mix.wav");
    ASSERT_GE(wav.size(), 44u);
    EXPECT_EQ(std::string(wav.data(), 4), "RIFF");
    EXPECT_EQ(std::string(wav.data() + 8, 8), "WAVEfmt ");
    EXPECT_EQ(u32(wav, 24), 44100u) << "sample rate";
    // 3 s of 1/60 s frames, 735 stereo frames each, whatever the sample size.
    const uint32_t blockAlign = uint16_t(u32(wav, 32) & 0xffff);
    size_t data = 12;
    while (data + 8 <= wav.size() && std::string(wav.data() + data, 4) != "data")
        data += 8 + u32(wav, data + 4);
    ASSERT_LT(data + 8, wav.size());
    EXPECT_EQ(u32(wav, data + 4), 180u * 735u * blockAlign);
    EXPECT_EQ(wav.size(), data + 8 + size_t(u32(wav, data + 4)));
}

// The ending's closing line in the program's own mix: its voice starts at 1 s
// (the trace) and the span it is spoken in stands well over the music alone
// before it (the music is lowered under a voice, so only the voice can lift it).
TEST(HeadlessProgram, TheEndingsClosingLineIsHeardInItsMix)
{
    Scratch s;
    const int status =
        waitFor(start({"--headless", "--start", "Ending_Screen", "--seconds", "4", "--seed", "1", "--data-dir",
                       s / "data", "--trace", s / "trace.jsonl", "--audio-out", s / "mix.wav"}));
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0);
    const std::vector<char> trace = bytes(s / "trace.jsonl");
    EXPECT_NE(std::string(trace.begin(), trace.end())
                  .find(R"({"t":1.00,"ev":"effect","file":"Vocal_End_1.mp3","loop":false,"id":)"),
              std::string::npos);

    const std::vector<char> wav = bytes(s / "mix.wav");
    ASSERT_GE(wav.size(), 44u);
    ASSERT_EQ(u32(wav, 20) & 0xffff, 3u) << "float samples";
    size_t data = 12;
    while (data + 8 <= wav.size() && std::string(wav.data() + data, 4) != "data")
        data += 8 + u32(wav, data + 4);
    ASSERT_LT(data + 8, wav.size());
    const size_t frames = std::min<size_t>(u32(wav, data + 4), wav.size() - data - 8) / 8;
    auto levelDb = [&](double from, double to) {
        double sum = 0;
        size_t n = 0;
        for (size_t f = size_t(from * 44100); f < size_t(to * 44100) && f < frames; ++f, ++n) {
            float left = 0;
            std::memcpy(&left, &wav[data + 8 + f * 8], 4);
            sum += double(left) * left;
        }
        return n ? 10 * std::log10(std::max(sum / double(n), 1e-12)) : -120.0;
    };
    const double music = levelDb(0.2, 0.9), spoken = levelDb(1.1, 2.9);
    EXPECT_GT(music, -50) << "the music plays";
    EXPECT_GT(spoken, music + 6) << "the closing line is heard over it";
}

TEST(HeadlessProgram, ASignalEndsTheRunPromptlyWithEverythingSoFarWritten)
{
    // A long run with a picture to take (its GL context must not swallow the
    // signal), stopped early: the trace has what happened, the status says why.
    for (int signo : {SIGTERM, SIGINT}) {
        Scratch s;
        const pid_t pid = start({"--headless", "--seconds", "600", "--data-dir", s / "data", "--trace",
                                 s / "trace.jsonl", "--screenshot", "590:" + s / "late.png"});
        ASSERT_GT(pid, 0);
        // Once the program is under way (its trace file is made at launch):
        // right away, or in the middle of the frames.
        for (int i = 0; i < 600 && !fs::exists(s / "trace.jsonl"); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        std::this_thread::sleep_for(std::chrono::milliseconds(signo == SIGTERM ? 1000 : 0));
        ::kill(pid, signo);
        const auto asked = std::chrono::steady_clock::now();
        const int status = waitFor(pid);
        const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - asked).count();
        ASSERT_TRUE(WIFEXITED(status)) << "killed by the signal instead of ending";
        EXPECT_EQ(WEXITSTATUS(status), 128 + signo);
        EXPECT_LT(took, 20.0) << "the run did not end promptly";
        const std::vector<char> trace = bytes(s / "trace.jsonl");
        ASSERT_FALSE(trace.empty());
        EXPECT_EQ(trace.back(), '\n') << "the trace ends mid-event";
        EXPECT_NE(std::string(trace.begin(), trace.end()).find("\"ev\":\"scene\""), std::string::npos);
        EXPECT_FALSE(fs::exists(s / "late.png"));
    }
}

} // namespace
