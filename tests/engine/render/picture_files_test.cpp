// Picture files that are missing, empty, damaged or lie about their size:
// each gets its own log line and a small placeholder, and none costs more
// memory than it holds.
#include "engine/base/Log.h"
#include "engine/base/Trace.h"
#include "engine/files/FileUtils.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"
#include "tests/support/GameHarness.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <new>
#include <png.h>
#include <string>
#include <vector>

// The largest single allocation this program makes while a counter is armed.
namespace {
// Feeds missing, empty, damaged and misleading files, then two good ones, to the PNG decoder and
// the texture cache, and checks log lines, sizes and pixels. The global operator new is replaced
// so that note() can record the largest request while g_watch is set; a buffer sized from a false
// header would show up there. pngClaiming() makes such headers. The fixture sends the engine's log
// into a Trace, which logs() reads back as plain text.
std::atomic<bool> g_watch{false};
std::atomic<size_t> g_largest{0};
void note(size_t n)
{
    // Outside the measured stretch an allocation pays only for this load.
    if (!g_watch.load(std::memory_order_relaxed)) return;
    size_t prev = g_largest.load(std::memory_order_relaxed);
    // A failed exchange reloads prev, so the loop ends once n is stored or another thread has
    // recorded a value at least as large.
    while (n > prev && !g_largest.compare_exchange_weak(prev, n)) {
    }
}
} // namespace

// Replaces allocation for the whole program it is linked into. It takes memory from malloc, which
// does not come back through operator new, so there is no recursion.
void* operator new(size_t n)
{
    note(n);
    // malloc(0) may return null, which would look like exhausted memory, while new must return a
    // pointer even for size zero.
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept
{
    std::free(p);
}
// The sized form the compiler may call instead; it has to release with free too, since the memory
// came from malloc.
void operator delete(void* p, size_t) noexcept
{
    std::free(p);
}

namespace {

using testsupport::TempDir;

// A file that cannot be opened gives an empty vector, not an error.
std::vector<uint8_t> readAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
void writeAll(const std::string& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

uint32_t crc32(const uint8_t* p, size_t n)
{
    // The PNG checksum, one bit at a time: the register starts as all ones and is inverted at the
    // end.
    uint32_t c = 0xffffffffu;
    for (size_t i = 0; i < n; ++i) {
        c ^= p[i];
        // Subtracting the low bit from zero gives a mask of all ones or all zeros, so the
        // polynomial is applied only when that bit was set, without a branch.
        for (int k = 0; k < 8; ++k)
            c = (c >> 1) ^ (0xedb88320u & (0u - (c & 1u)));
    }
    return c ^ 0xffffffffu;
}
// PNG stores integers with the highest byte first: 4096 becomes 0, 0, 16, 0.
void putBe32(uint8_t* p, uint32_t v)
{
    p[0] = uint8_t(v >> 24);
    p[1] = uint8_t(v >> 16);
    p[2] = uint8_t(v >> 8);
    p[3] = uint8_t(v);
}

// A real small PNG whose header is rewritten (with a valid checksum) to claim
// `w` × `h`: the header reads as a fine picture, the data holds 8 × 8.
std::vector<uint8_t> pngClaiming(const std::string& scratch, uint32_t w, uint32_t h)
{
    testsupport::writeFixturePng(scratch, 8, 8);
    std::vector<uint8_t> b = readAll(scratch);
    // The signature takes 8 bytes, the chunk's length and type 4 each, so width starts at 16 and
    // height at 20. The checksum follows the 13 data bytes at 29 and covers type and data, 4 + 13
    // = 17 bytes from offset 12.
    putBe32(&b[16], w);
    putBe32(&b[20], h);
    putBe32(&b[29], crc32(&b[12], 17));
    return b;
}

// An 8-bit RGBA picture written with Adam7 interlacing.
void writeInterlacedPng(const std::string& path, int w, int h)
{
    std::FILE* f = std::fopen(path.c_str(), "wb");
    // This assertion needs a function returning void, and on failure it leaves only this helper,
    // not the calling test.
    ASSERT_NE(f, nullptr);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_init_io(png, f);
    png_set_IHDR(png, info, png_uint_32(w), png_uint_32(h), 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_ADAM7,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    std::vector<uint8_t> px(size_t(w) * size_t(h) * 4);
    for (size_t i = 0; i < px.size(); ++i)
        px[i] = uint8_t(i * 7);
    std::vector<png_bytep> rows(static_cast<size_t>(h));
    for (int y = 0; y < h; ++y)
        rows[size_t(y)] = px.data() + size_t(y) * size_t(w) * 4;
    // libpng makes the interlacing passes itself from whole rows; the row pointers refer into px,
    // which must stay alive and unresized until here.
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
}

class PictureFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        eng::setLogToStderr(false);
        eng::setLogTrace(&trace);
        files.addSearchPath(dir.path());
    }
    void TearDown() override
    {
        // The log holds a pointer to this fixture's trace, so it is detached before the member is
        // destroyed.
        eng::setLogTrace(nullptr);
        eng::setLogToStderr(true);
    }
    std::vector<std::string> logs() const
    {
        std::vector<std::string> out;
        for (const auto& e : trace.events())
            if (e.ev == "log") out.push_back(e.str("text"));
        return out;
    }

    TempDir dir;
    eng::Trace trace;
    eng::FileUtils files{{}, ""};
};

TEST_F(PictureFiles, EachKindOfBadFileSaysWhatItIsAndGetsTheSmallPlaceholder)
{
    writeAll(dir.path() + "empty.png", {});
    writeAll(dir.path() + "text.png", {'n', 'o', 't', ' ', 'a', ' ', 'p', 'i', 'c', 't', 'u', 'r', 'e'});
    // At four bytes a pixel this claims 1 GiB, and it has to be refused at lookup, before any
    // decoding.
    writeAll(dir.path() + "huge.png", pngClaiming(dir.path() + "s1.png", 16384, 16384));
    writeAll(dir.path() + "zero.png", pngClaiming(dir.path() + "s2.png", 0, 10));
    // The comma operator writes the file first, then yields its path for readAll.
    std::vector<uint8_t> truncated =
        readAll((testsupport::writeFixturePng(dir.path() + "s3.png", 40, 40), dir.path() + "s3.png"));
    // The header at the front survives the cut, so the lookup succeeds and the damage appears only
    // on decoding; hence atLookup is false for this case.
    truncated.resize(truncated.size() / 2);
    writeAll(dir.path() + "truncated.png", truncated);

    struct Case {
        const char* file;
        const char* line; // logged when the picture is first asked for, or first drawn
        bool atLookup;
    };
    const Case cases[] = {
        {"nothing-here.png", "Missing picture: nothing-here.png", true},
        {"empty.png", "Empty picture file: empty.png", true},
        {"text.png", "Damaged picture: text.png", true},
        {"huge.png", "Damaged picture: huge.png", true},
        {"zero.png", "Damaged picture: zero.png", true},
        {"truncated.png", "Damaged picture: truncated.png", false},
    };
    eng::TextureCache cache(files);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        trace.clear();
        eng::RefPtr<eng::Texture> tex = cache.get(c.file);
        EXPECT_EQ(logs().size(), c.atLookup ? 1u : 0u);
        // Forces the decode, so after this line the truncated file has logged its one line as
        // well.
        const std::vector<uint8_t>& px = tex->picture().pixels();
        EXPECT_EQ(logs(), std::vector<std::string>{c.line});
        EXPECT_TRUE(tex->picture().isPlaceholder());
        EXPECT_EQ(tex->width(), eng::TextureCache::kPlaceholderSize);
        EXPECT_EQ(tex->height(), eng::TextureCache::kPlaceholderSize);
        EXPECT_EQ(px.size(), size_t(eng::kPlaceholderSide) * eng::kPlaceholderSide * 4);
        // Alpha byte of pixel (10, 10) in rows of 64: 4 * 650 + 3 = 2603.
        EXPECT_EQ(px[4 * (10 * 64 + 10) + 3], 255) << "the placeholder is opaque, never a hole";
        // Asking again neither logs again nor changes the picture.
        trace.clear();
        // tex still holds the first texture, so equal pointers prove the placeholder was reused
        // and not built again.
        EXPECT_EQ(cache.get(c.file).get(), tex.get());
        tex->picture().pixels();
        EXPECT_TRUE(logs().empty());
    }
}

TEST_F(PictureFiles, AShortFileClaimingAHugePictureCostsWhatItHolds)
{
    // Inside the size cap, so only decoding can tell the header lied.
    const std::string path = dir.path() + "liar.png";
    // A full buffer for this claim would take 4096 * 4096 * 4 bytes, 64 MiB, far above the 1 MiB
    // limit checked at the end.
    writeAll(path, pngClaiming(dir.path() + "s.png", 4096, 4096));
    int w = 0, h = 0;
    ASSERT_TRUE(eng::readPngSize(path, w, h));
    EXPECT_EQ(w, 4096);

    std::vector<uint8_t> rgba;
    g_largest = 0;
    g_watch = true;
    bool ok = eng::decodePng(path, w, h, rgba);
    // Built while the counter is armed, so the texture's own decode and fallback are measured
    // along with the direct call.
    eng::Texture tex("liar.png", path, 4096, 4096);
    const size_t placeholderBytes = tex.picture().pixels().size();
    // Disarmed before the checks, whose own allocations should not count.
    g_watch = false;

    EXPECT_FALSE(ok);
    EXPECT_TRUE(rgba.empty());
    EXPECT_EQ(placeholderBytes, size_t(eng::kPlaceholderSide) * eng::kPlaceholderSide * 4);
    EXPECT_LT(g_largest.load(), size_t(1) << 20) << "a full-size buffer was taken before the decode succeeded";
}

TEST_F(PictureFiles, GoodPicturesDecodeExactlyPlainAndInterlaced)
{
    testsupport::writeFixturePng(dir.path() + "plain.png", 33, 17, {10, 200, 30, 128});
    writeInterlacedPng(dir.path() + "adam7.png", 21, 13);
    int w = 0, h = 0;
    std::vector<uint8_t> rgba;

    ASSERT_TRUE(eng::decodePng(dir.path() + "plain.png", w, h, rgba));
    EXPECT_EQ(w, 33);
    EXPECT_EQ(h, 17);
    ASSERT_EQ(rgba.size(), 33u * 17u * 4u);
    // The last pixel. Its colours come back unchanged beside an alpha of 128, so decoding does not
    // premultiply.
    EXPECT_EQ((std::vector<uint8_t>(rgba.end() - 4, rgba.end())), (std::vector<uint8_t>{10, 200, 30, 128}));

    // Reuses the buffer of the larger picture: the size must fall from 2244 to 1092 bytes, so
    // leftovers would be noticed.
    ASSERT_TRUE(eng::decodePng(dir.path() + "adam7.png", w, h, rgba));
    EXPECT_EQ(w, 21);
    EXPECT_EQ(h, 13);
    ASSERT_EQ(rgba.size(), 21u * 13u * 4u);
    for (size_t i = 0; i < rgba.size(); ++i)
        ASSERT_EQ(rgba[i], uint8_t(i * 7)) << "byte " << i;

    eng::TextureCache cache(files);
    eng::RefPtr<eng::Texture> tex = cache.get("adam7.png");
    EXPECT_FALSE(tex->picture().isPlaceholder());
    EXPECT_EQ(tex->picture().pixels().size(), 21u * 13u * 4u);
    EXPECT_TRUE(logs().empty());
}

} // namespace
