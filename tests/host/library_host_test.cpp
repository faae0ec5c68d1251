// A host of libgame as an Android activity's native side would be: it links
// the shared library only (its C entry points, no engine header), makes its
// own GLES 2 context (an EGL pbuffer), plays the game through the entry points
// and pulls the sound. What it sees is compared with what the headless
// program draws and mixes for the same input and seed.
#include "host/GameEntry.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES2/gl2.h>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <png.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

// At this size a design unit is one pixel, so taps need only their y flipped, and the pictures
// match the headless ones in size.
constexpr int kWidth = 1024, kHeight = 768;
constexpr double kTick = 1.0 / 60;
// 44100 / 60 is exactly 735, so each tick pulls a whole number of frames and the two mixes can be
// lined up sample by sample.
constexpr int kAudioRate = 44100, kAudioChannels = 2, kAudioFramesPerTick = 735;
// Given to both the headless program and the library: the exact comparisons need both runs to make
// the same random choices.
constexpr unsigned kSeed = 7;
/// Splash → title (8 s), play, the map, board 1: level 1 from about 14.6 s.
struct Tap {
    double t;
    float x, y; ///< design
};
// Keep these in ascending time, and the shots below too: the playing loop walks each list once
// with an index that only moves forward.
constexpr Tap kTaps[] = {{12.0, 400, 230}, {14.0, 237, 86}};
/// Level 1's moments: its opening, a caption with lips moving, later lines.
constexpr double kShots[] = {15.5, 19.0, 26.0};
// Leaves a second after the last shot. At 60 ticks a second this is 1620 frames.
constexpr double kSeconds = 27;
/// Where the surface is lost in the second run: between the first two shots.
constexpr double kLossAt = 17.0;

// The process id keeps parallel runs apart, and what is left from an earlier run under the same
// name is removed first. The path ends in a slash, so callers simply append file names.
std::string tempDir(const char* what)
{
    auto dir = std::filesystem::temp_directory_path() /
               (std::string("marel-libhost-") + what + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir.string() + "/";
}

struct Image {
    int w = 0, h = 0;
    std::vector<uint8_t> rgba; ///< top row first
};

// Gives an empty image when the file can't be opened or decoded. The format is set before the
// buffer is sized, because PNG_IMAGE_SIZE depends on it.
Image readPng(const std::string& path)
{
    Image img;
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&png, path.c_str())) return img;
    png.format = PNG_FORMAT_RGBA;
    img.w = int(png.width);
    img.h = int(png.height);
    img.rgba.resize(PNG_IMAGE_SIZE(png));
    if (!png_image_finish_read(&png, nullptr, img.rgba.data(), 0, nullptr)) img = {};
    return img;
}

/// Pixels that differ by more than `tolerance` in any channel.
int differing(const Image& a, const Image& b, int tolerance)
{
    // Images of different shape give -1, which also fails a test that expects 0.
    if (a.w != b.w || a.h != b.h || a.rgba.size() != b.rgba.size()) return -1;
    int n = 0;
    for (size_t i = 0; i < a.rgba.size(); i += 4) {
        // Red, green and blue are compared and the alpha byte is passed over. The break counts a
        // pixel once however many of its channels differ.
        for (size_t k = 0; k < 3; ++k) {
            if (std::abs(int(a.rgba[i + k]) - int(b.rgba[i + k])) > tolerance) {
                ++n;
                break;
            }
        }
    }
    return n;
}

/// A GLES 2 context on Mesa's surfaceless EGL platform with a window-sized
/// pbuffer as its default framebuffer, as a host's surface would be.
class Surface {
public:
    // Can be called again after destroy(): the display and config are set up once and kept, and
    // only the pbuffer and context are made anew. That is how the second run replaces its surface.
    bool make()
    {
        if (m_display == EGL_NO_DISPLAY) {
            auto getPlatformDisplay =
                reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
            // The platform call is an extension, so it is looked up at run time, with the default
            // display as the fallback.
            m_display = getPlatformDisplay
                            ? getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr)
                            : eglGetDisplay(EGL_DEFAULT_DISPLAY);
            if (m_display == EGL_NO_DISPLAY || !eglInitialize(m_display, nullptr, nullptr)) return false;
            eglBindAPI(EGL_OPENGL_ES_API);
            const EGLint attrs[] = {EGL_SURFACE_TYPE,
                                    EGL_PBUFFER_BIT,
                                    EGL_RENDERABLE_TYPE,
                                    EGL_OPENGL_ES2_BIT,
                                    EGL_RED_SIZE,
                                    8,
                                    EGL_GREEN_SIZE,
                                    8,
                                    EGL_BLUE_SIZE,
                                    8,
                                    EGL_ALPHA_SIZE,
                                    8,
                                    EGL_STENCIL_SIZE,
                                    8,
                                    EGL_NONE};
            EGLint n = 0;
            // EGL can report success with no matching config, so the count is checked as well.
            if (!eglChooseConfig(m_display, attrs, &m_config, 1, &n) || n < 1) return false;
        }
        const EGLint size[] = {EGL_WIDTH, kWidth, EGL_HEIGHT, kHeight, EGL_NONE};
        m_surface = eglCreatePbufferSurface(m_display, m_config, size);
        const EGLint version[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
        // Shares with no other context, so textures and programs of a destroyed one can't be
        // reached from its successor and have to be made again.
        m_context = eglCreateContext(m_display, m_config, EGL_NO_CONTEXT, version);
        return m_surface != EGL_NO_SURFACE && m_context != EGL_NO_CONTEXT &&
               eglMakeCurrent(m_display, m_surface, m_surface, m_context);
    }
    // The context is released first, since EGL puts off destroying one that is still current.
    // Resetting the handles lets this run twice, as it does when the destructor follows an
    // explicit call.
    void destroy()
    {
        eglMakeCurrent(m_display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        if (m_context != EGL_NO_CONTEXT) eglDestroyContext(m_display, m_context);
        if (m_surface != EGL_NO_SURFACE) eglDestroySurface(m_display, m_surface);
        m_context = EGL_NO_CONTEXT;
        m_surface = EGL_NO_SURFACE;
    }
    ~Surface() { destroy(); }
    /// The default framebuffer, top row first.
    Image read() const
    {
        Image img{kWidth, kHeight, std::vector<uint8_t>(size_t(kWidth) * kHeight * 4)};
        std::vector<uint8_t> rows(img.rgba.size());
        // GL returns the bottom row first, so the loop below reverses the rows: picture row 0
        // comes from row 767. Without it no frame would match a PNG.
        glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
        const size_t stride = size_t(kWidth) * 4;
        for (int y = 0; y < kHeight; ++y)
            std::memcpy(&img.rgba[size_t(y) * stride], &rows[size_t(kHeight - 1 - y) * stride], stride);
        return img;
    }

private:
    EGLDisplay m_display = EGL_NO_DISPLAY;
    EGLConfig m_config = nullptr;
    EGLSurface m_surface = EGL_NO_SURFACE;
    EGLContext m_context = EGL_NO_CONTEXT;
};

// Gives the command's exit status, or -1 if it did not exit normally.
int run(const std::string& command)
{
    int rc = std::system(command.c_str());
    return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
}

/// The 16-bit or float samples of a WAV file the headless program wrote, as floats.
std::vector<float> readWav(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<float> out;
    // Skips the 12-byte RIFF header to reach the first chunk. Each chunk is a 4-byte name, a
    // 4-byte length and then its contents.
    size_t p = 12;
    int format = 0, bits = 0;
    while (p + 8 <= bytes.size()) {
        uint32_t len = 0;
        std::memcpy(&len, &bytes[p + 4], 4);
        if (std::memcmp(&bytes[p], "fmt ", 4) == 0 && len >= 16) {
            uint16_t f = 0, b = 0;
            // Offsets count from the start of the chunk: the format tag follows the 8-byte chunk
            // header, and the bits per sample lie 14 bytes further on, at 22.
            std::memcpy(&f, &bytes[p + 8], 2);
            std::memcpy(&b, &bytes[p + 22], 2);
            format = f;
            bits = b;
        } else if (std::memcmp(&bytes[p], "data", 4) == 0) {
            // Cut to the bytes really there, so a length larger than the file can't lead to a read
            // past the end.
            const size_t end = std::min(bytes.size(), p + 8 + len);
            for (size_t q = p + 8; q + size_t(bits / 8) <= end; q += size_t(bits / 8)) {
                if (format == 3 && bits == 32) {
                    float v = 0;
                    std::memcpy(&v, &bytes[q], 4);
                    out.push_back(v);
                } else if (format == 1 && bits == 16) {
                    int16_t v = 0;
                    std::memcpy(&v, &bytes[q], 2);
                    // Maps the 16-bit range to -1 up to just under 1, the scale of the library's
                    // float samples; -16384 becomes -0.5.
                    out.push_back(float(v) / 32768.0f);
                }
            }
            break;
        }
        // Chunks are padded to an even length: one of 5 bytes is passed by moving 8 + 5 + 1 = 14.
        p += 8 + len + (len & 1);
    }
    return out;
}

/// The headless program's pictures and mix of the same taps.
struct Reference {
    std::vector<Image> shots;
    std::vector<float> mix;
    std::vector<double> voiceTimes; ///< level 1's voice lines, by the trace
};

// The program runs once, on first use, and both comparison tests share the result. If it fails,
// the shots stay empty and the callers' check on their number stops the test.
const Reference& reference()
{
    static const Reference ref = [] {
        Reference r;
        const std::string dir = tempDir("ref");
        // Each tap becomes a line such as "12 tap 400 230", in design coordinates. The file is
        // closed before the program starts, so that nothing is still waiting in the stream's
        // buffer.
        std::ofstream script(dir + "taps.txt");
        for (const Tap& t : kTaps)
            script << t.t << " tap " << t.x << " " << t.y << "\n";
        script.close();
        std::ostringstream cmd;
        // The command goes through a shell, hence the quotes around the paths. Seed, length and
        // size come from the constants the library run uses, so the two can't drift apart.
        cmd << "'" << MAREL_BINARY << "' --headless --seed " << kSeed << " --seconds " << kSeconds << " --size "
            << kWidth << "x" << kHeight << " --data-dir '" << dir << "data' --script '" << dir << "taps.txt'"
            << " --trace '" << dir << "trace.jsonl' --audio-out '" << dir << "mix.wav'";
        for (size_t i = 0; i < std::size(kShots); ++i)
            cmd << " --screenshot " << kShots[i] << ":'" << dir << "shot" << i << ".png'";
        cmd << " > /dev/null";
        if (run(cmd.str()) != 0) return r;
        for (size_t i = 0; i < std::size(kShots); ++i)
            r.shots.push_back(readPng(dir + "shot" + std::to_string(i) + ".png"));
        r.mix = readWav(dir + "mix.wav");
        std::ifstream trace(dir + "trace.jsonl");
        for (std::string line; std::getline(trace, line);) {
            if (line.find("\"ev\":\"effect\"") == std::string::npos || line.find("Vocal_L1_") == std::string::npos)
                continue;
            // Skips the four characters of the key to reach the number; atof stops at the comma
            // after it.
            r.voiceTimes.push_back(std::atof(line.c_str() + line.find("\"t\":") + 4));
        }
        std::filesystem::remove_all(dir);
        return r;
    }();
    return ref;
}

/// Plays the same taps through the entry points at the headless program's
/// frame times: input due, the frame, the pictures due, the frame's sound.
struct LibraryRun {
    std::vector<Image> shots;
    std::vector<float> mix;
};

// Returns early with no shots when there is no context or the launch is refused, so callers check
// the number of shots before they compare.
LibraryRun playThroughTheLibrary(bool loseTheSurface)
{
    LibraryRun out;
    Surface surface;
    if (!surface.make()) return out;
    const std::string dir = tempDir(loseTheSurface ? "lost" : "plain");
    // The seed is set before the launch, so whatever the game draws at random from its start on
    // follows it.
    marel_seed(kSeed);
    if (!marel_launch(MAREL_TEST_ASSET_DIR, (dir + "data").c_str(), kWidth, kHeight)) return out;
    EXPECT_EQ(marel_audio_open(kAudioRate, kAudioChannels), 1);
    std::vector<float> buffer(size_t(kAudioFramesPerTick) * kAudioChannels);
    size_t nextTap = 0, nextShot = 0;
    bool lost = false;
    // The bound tests the end of the frame. The small margin absorbs rounding in the multiplied
    // tick, which could otherwise drop the last of the 1620 frames and leave the mix 735 frames
    // short.
    for (int frame = 0; (frame + 1) * kTick <= kSeconds + 1e-9; ++frame) {
        const double now = frame * kTick;
        // A tap is due when its time is no later than the start of the frame: the one at 12.0 s
        // goes in before frame 720.
        while (nextTap < std::size(kTaps) && kTaps[nextTap].t <= now + 1e-9) {
            const Tap& t = kTaps[nextTap++];
            // Touches count y downwards and taps are in design coordinates, so 230 becomes 768 -
            // 230 = 538. Down and up are both sent before the frame runs.
            marel_touch(0, 0, t.x, float(kHeight) - t.y);
            marel_touch(2, 0, t.x, float(kHeight) - t.y);
        }
        // Happens once, between two frames. The library is told only after the new context is
        // current, so GL objects it makes again from then on belong to that one.
        if (loseTheSurface && !lost && now >= kLossAt) {
            surface.destroy();
            EXPECT_TRUE(surface.make());
            marel_surface_lost();
            lost = true;
        }
        marel_frame(float(kTick));
        // A picture is due when its time is reached by the end of the frame just drawn: 15.5 s is
        // read after frame 929, which ends at 930 / 60. It must be read before the next frame
        // draws over it.
        while (nextShot < std::size(kShots) && kShots[nextShot] <= now + kTick + 1e-9) {
            out.shots.push_back(surface.read());
            ++nextShot;
        }
        marel_audio_render(buffer.data(), kAudioFramesPerTick);
        out.mix.insert(out.mix.end(), buffer.begin(), buffer.end());
    }
    // Comes while the surface is still alive, so the library shuts down with its GL context
    // current; the surface goes when this function returns.
    marel_shutdown();
    std::filesystem::remove_all(dir);
    return out;
}

// Loudness of a span in seconds, over both channels together. Times are cut to whole frames before
// multiplying by the channels, so a span starts on a left sample: 0.5 s is frame 22050, sample
// 44100. The end is clipped to the mix, and an empty span gives 0.
double rms(const std::vector<float>& mix, double from, double to)
{
    const size_t a = size_t(std::max(0.0, from) * kAudioRate) * kAudioChannels;
    const size_t b = std::min(mix.size(), size_t(to * kAudioRate) * kAudioChannels);
    double sum = 0;
    for (size_t i = a; i < b; ++i)
        sum += double(mix[i]) * mix[i];
    return b > a ? std::sqrt(sum / double(b - a)) : 0;
}

TEST(LibraryHost, DrawsAndSoundsWhatTheHeadlessProgramDoes)
{
    const Reference& ref = reference();
    ASSERT_EQ(ref.shots.size(), std::size(kShots)) << "the headless program did not run";
    LibraryRun lib = playThroughTheLibrary(false);
    ASSERT_EQ(lib.shots.size(), std::size(kShots)) << "no EGL context, or the library did not launch";
    // The tolerance is 0: a single pixel off by one step in one colour fails.
    for (size_t i = 0; i < std::size(kShots); ++i)
        EXPECT_EQ(differing(lib.shots[i], ref.shots[i], 0), 0) << "frame at " << kShots[i] << " s";

    // The same mix, sample for sample (16-bit in the file: within its step).
    ASSERT_EQ(lib.mix.size(), ref.mix.size());
    // The largest difference is gathered first and checked once, so a mismatch gives one failure
    // rather than one for each of over two million samples.
    float worst = 0;
    for (size_t i = 0; i < lib.mix.size(); ++i)
        worst = std::max(worst, std::abs(lib.mix[i] - ref.mix[i]));
    EXPECT_LE(worst, 1.0f / 32768 + 1e-6f);

    // Level 1's lines are heard at the trace's times, over the music.
    ASSERT_GE(ref.voiceTimes.size(), 2u);
    const double quiet = rms(lib.mix, 0.5, 7.5); // the splash: music alone
    ASSERT_GT(quiet, 0.001) << "no music under the splash";
    // The span begins 0.1 s into the line, past its onset. A factor of 1.5 is about 3.5 dB, more
    // than the splash music reaches on average.
    for (double t : ref.voiceTimes)
        EXPECT_GT(rms(lib.mix, t + 0.1, t + 1.0), 1.5 * quiet) << "no voice line at " << t << " s";
}

// The shot at 15.5 s is taken before the loss, those at 19 and 26 s after it. All are held against
// the undisturbed reference, so the loss may leave no trace in the picture or the game's timing.
TEST(LibraryHost, ASurfaceLostMidwayDrawsTheSameFramesAfterwards)
{
    const Reference& ref = reference();
    ASSERT_EQ(ref.shots.size(), std::size(kShots));
    LibraryRun lib = playThroughTheLibrary(true);
    ASSERT_EQ(lib.shots.size(), std::size(kShots));
    for (size_t i = 0; i < std::size(kShots); ++i)
        EXPECT_EQ(differing(lib.shots[i], ref.shots[i], 0), 0) << "frame at " << kShots[i] << " s";
}

// Follows the library from before launch to after shutdown, so the order of the steps matters. No
// Surface is made here, so its frames run without a current GL context.
TEST(LibraryHost, RefusedCallsAndFormatsAreHarmless)
{
    float buffer[64];
    // Filled with ones so that silence has to be written: a call that left the buffer alone would
    // fail. It holds 32 stereo or 64 mono frames.
    std::fill(std::begin(buffer), std::end(buffer), 1.0f);
    marel_audio_render(buffer, 32); // before launch: silence
    EXPECT_EQ(buffer[0], 0.0f);
    EXPECT_EQ(marel_audio_open(44100, 2), 0) << "before launch";
    marel_frame(1.0f / 60);
    marel_resize(10, 10);
    marel_surface_lost();
    EXPECT_EQ(marel_launch(MAREL_TEST_ASSET_DIR, "", kWidth, kHeight), 0) << "no data folder";
    EXPECT_EQ(marel_launch("/nonexistent-assets", "/tmp", kWidth, kHeight), 0) << "no assets";

    const std::string dir = tempDir("refused");
    // This launch comes after two refused ones, so a refusal must leave nothing behind that blocks
    // the next try. Two nested folders are missing, so the whole path has to be created.
    ASSERT_EQ(marel_launch(MAREL_TEST_ASSET_DIR, (dir + "made/here").c_str(), kWidth, kHeight), 1)
        << "a missing data folder is made";
    EXPECT_TRUE(std::filesystem::is_directory(dir + "made/here"));
    // The first two have a bad rate with a usable channel count, the last two a good rate with a
    // bad count, so each limit is tested alone.
    for (auto [rate, channels] : {std::pair{7999, 2}, {192001, 1}, {44100, 3}, {44100, 0}})
        EXPECT_EQ(marel_audio_open(rate, channels), 0) << rate << " Hz " << channels;
    // A refused format must not prevent a later valid one. This one is mono, so the 64 frames
    // asked for at the end just fill the buffer.
    EXPECT_EQ(marel_audio_open(48000, 1), 1);
    for (float bad : {-1.0f, NAN, INFINITY, 1e30f})
        marel_frame(bad); // ignored or clamped: the game carries on
    marel_resize(0, -5);
    marel_touch(7, 0, 1, 1);
    // One ordinary frame after the bad size and the unknown touch phase shows that the game still
    // runs.
    marel_frame(1.0f / 60);
    marel_shutdown();
    std::fill(std::begin(buffer), std::end(buffer), 1.0f);
    marel_audio_render(buffer, 64); // after shutdown: silence
    EXPECT_EQ(buffer[63], 0.0f);
    std::filesystem::remove_all(dir);
}

} // namespace
