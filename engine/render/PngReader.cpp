#include "engine/render/PngReader.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <png.h>
#include <sys/stat.h>

namespace eng {

const char* describe(PictureProbe probe)
{
    switch (probe) {
    case PictureProbe::Ok:
        return "ok";
    case PictureProbe::Missing:
        return "missing";
    case PictureProbe::Empty:
        return "empty";
    case PictureProbe::Damaged:
        return "damaged";
    }
    return "damaged";
}

PictureProbe probePng(const std::string& path, int& width, int& height)
{
    struct stat st {};
    if (path.empty() || ::stat(path.c_str(), &st) != 0) return PictureProbe::Missing;
    if (!S_ISREG(st.st_mode)) return PictureProbe::Damaged;
    if (st.st_size == 0) return PictureProbe::Empty;
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return PictureProbe::Missing;
    unsigned char h[24];
    size_t n = std::fread(h, 1, sizeof h, f);
    std::fclose(f);
    static const unsigned char sig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (n < 24 || std::memcmp(h, sig, 8) != 0 || std::memcmp(h + 12, "IHDR", 4) != 0) return PictureProbe::Damaged;
    auto be32 = [](const unsigned char* p) {
        return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
    };
    uint32_t w = be32(h + 16), hh = be32(h + 20);
    if (w == 0 || hh == 0 || w > uint32_t(kMaxPictureSide) || hh > uint32_t(kMaxPictureSide))
        return PictureProbe::Damaged;
    width = int(w);
    height = int(hh);
    return PictureProbe::Ok;
}

bool readPngSize(const std::string& path, int& width, int& height)
{
    return probePng(path, width, height) == PictureProbe::Ok;
}

namespace {

[[noreturn]] void pngError(png_structp png, png_const_charp)
{
    png_longjmp(png, 1);
}
void pngWarning(png_structp, png_const_charp) {}

/// What a read set up by `prepareRgbaRead` gives.
struct RgbaRead {
    png_uint_32 width = 0, height = 0;
    int passes = 1; ///< over 1: interlaced
    size_t rowBytes = 0;
};

/// Reads the header and asks for RGBA8 rows whatever the file holds. Called
/// after png_init_io; a bad header long-jumps to the caller's setjmp, as
/// every libpng error does.
RgbaRead prepareRgbaRead(png_structp png, png_infop info)
{
    png_set_user_limits(png, kMaxPictureSide, kMaxPictureSide);
    png_read_info(png, info);
    RgbaRead r;
    r.width = png_get_image_width(png, info);
    r.height = png_get_image_height(png, info);
    int colorType = png_get_color_type(png, info);
    png_set_expand(png);
    png_set_strip_16(png);
    if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
    if (!(colorType & PNG_COLOR_MASK_ALPHA) && !png_get_valid(png, info, PNG_INFO_tRNS))
        png_set_add_alpha(png, 0xff, PNG_FILLER_AFTER);
    r.passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);
    r.rowBytes = png_get_rowbytes(png, info);
    if (r.width == 0 || r.height == 0 || r.rowBytes != size_t(r.width) * 4) png_longjmp(png, 1);
    return r;
}

// One pass over a PNG file. With `out` it appends each RGBA8 row as it
// decodes (non-interlaced files) or fills a buffer of the final size
// (interlaced files, which a validating pass has already read through).
// Without `out` every row goes through one scratch row and is dropped: a
// check that the whole file decodes, costing a single row of memory.
bool readPng(const std::string& path, int& width, int& height, std::vector<uint8_t>* out, bool& interlaced)
{
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, pngError, pngWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info) {
        png_destroy_read_struct(png ? &png : nullptr, nullptr, nullptr);
        std::fclose(f);
        return false;
    }
    std::vector<uint8_t> scratch;
    // Nothing below allocates through C++ between here and the matching
    // returns except `scratch` and `out`, which live outside the jump.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        std::fclose(f);
        return false;
    }
    png_init_io(png, f);
    const RgbaRead r = prepareRgbaRead(png, info);
    const png_uint_32 w = r.width, h = r.height;
    const int passes = r.passes;
    const size_t rowBytes = r.rowBytes;
    interlaced = passes > 1;

    if (!out || (interlaced && out->size() != rowBytes * h)) {
        if (out) png_longjmp(png, 1); // an interlaced file is filled in place, never grown
        scratch.resize(rowBytes);
        for (int p = 0; p < passes; ++p) {
            for (png_uint_32 y = 0; y < h; ++y)
                png_read_row(png, scratch.data(), nullptr);
        }
    } else if (interlaced) {
        for (int p = 0; p < passes; ++p) {
            for (png_uint_32 y = 0; y < h; ++y)
                png_read_row(png, out->data() + rowBytes * y, nullptr);
        }
    } else {
        for (png_uint_32 y = 0; y < h; ++y) {
            size_t at = out->size();
            out->resize(at + rowBytes);
            png_read_row(png, out->data() + at, nullptr);
        }
    }
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(f);
    width = int(w);
    height = int(h);
    return true;
}

} // namespace

struct PngRowReader::State {
    std::FILE* file = nullptr;
    png_structp png = nullptr;
    png_infop info = nullptr;
    RgbaRead read;
    int next = 0; ///< first row of the next band
    std::vector<uint8_t> band;

    ~State()
    {
        if (png) png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
        if (file) std::fclose(file);
    }
    bool open(const std::string& path, int width, int height)
    {
        file = std::fopen(path.c_str(), "rb");
        if (!file) return false;
        png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, pngError, pngWarning);
        info = png ? png_create_info_struct(png) : nullptr;
        if (!png || !info) return false;
        if (setjmp(png_jmpbuf(png))) return false;
        png_init_io(png, file);
        read = prepareRgbaRead(png, info);
        return read.passes == 1 && read.width == png_uint_32(width) && read.height == png_uint_32(height);
    }
    int nextBand(int rows)
    {
        const int n = std::min(rows, int(read.height) - next);
        if (n <= 0) return 0;
        band.resize(read.rowBytes * size_t(n));
        if (setjmp(png_jmpbuf(png))) return -1;
        for (int k = 0; k < n; ++k)
            png_read_row(png, band.data() + read.rowBytes * size_t(k), nullptr);
        return n;
    }
};

PngRowReader::PngRowReader() : m_state(std::make_unique<State>()) {}
PngRowReader::~PngRowReader() = default;

bool PngRowReader::open(const std::string& path, int width, int height)
{
    return m_state->open(path, width, height);
}

int PngRowReader::nextBand(int rows, int& first)
{
    first = m_state->next;
    const int n = m_state->nextBand(rows);
    if (n > 0) m_state->next += n;
    return n;
}

const uint8_t* PngRowReader::band() const
{
    return m_state->band.data();
}

bool PngRowReader::finished() const
{
    return m_state->next >= int(m_state->read.height);
}

bool decodePng(const std::string& path, int& width, int& height, std::vector<uint8_t>& rgba)
{
    rgba.clear();
    int w = 0, h = 0;
    bool interlaced = false;
    if (readPng(path, w, h, &rgba, interlaced)) {
        width = w;
        height = h;
        return true;
    }
    rgba.clear();
    if (!interlaced) {
        rgba.shrink_to_fit();
        return false;
    }
    // Interlaced rows arrive in passes over the whole picture: read it through
    // once with one row of memory, and only then take the full buffer.
    if (!readPng(path, w, h, nullptr, interlaced)) return false;
    rgba.assign(size_t(w) * size_t(h) * 4, 0);
    if (!readPng(path, w, h, &rgba, interlaced)) {
        rgba.clear();
        rgba.shrink_to_fit();
        return false;
    }
    width = w;
    height = h;
    return true;
}

} // namespace eng
