#include "engine/render/Texture.h"

#include "engine/base/Log.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <png.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace eng {

Texture::Texture(std::string key, std::string fullPath, int width, int height)
    : m_key(std::move(key)), m_path(std::move(fullPath)), m_width(width), m_height(height)
{
}

Texture::Texture(std::string key, int width, int height, std::vector<uint8_t> rgba)
    : m_key(std::move(key)), m_width(width), m_height(height), m_decoded(true), m_pixels(std::move(rgba))
{
}

Texture::Texture(std::string key, RefPtr<Texture> page, Rect pixels, Size content)
    : m_key(std::move(key)), m_width(int(std::lround(content.width))), m_height(int(std::lround(content.height))),
      m_page(std::move(page))
{
    float pw = std::max(1, m_page->width()), ph = std::max(1, m_page->height());
    m_u0 = pixels.getMinX() / pw;
    m_u1 = pixels.getMaxX() / pw;
    m_v0 = pixels.getMinY() / ph;
    m_v1 = pixels.getMaxY() / ph;
}

Texture::Texture(std::string key, RefPtr<Texture> page, Rect pixels, Size content, Rect visible, bool onlyVisibleOnPage)
    : Texture(std::move(key), std::move(page), pixels, content)
{
    m_onlyVisibleOnPage = onlyVisibleOnPage;
    float w = std::max(1.0f, pixels.size.width), h = std::max(1.0f, pixels.size.height);
    if (visible.size.width <= 0 || visible.size.height <= 0) {
        m_visible = Rect(0, 0, 0, 0);
        return;
    }
    float x0 = std::clamp(visible.getMinX() / w, 0.0f, 1.0f), x1 = std::clamp(visible.getMaxX() / w, 0.0f, 1.0f);
    float y0 = std::clamp(visible.getMinY() / h, 0.0f, 1.0f), y1 = std::clamp(visible.getMaxY() / h, 0.0f, 1.0f);
    m_visible = Rect(x0, y0, x1 - x0, y1 - y0);
}

bool transparentAddsNothing(BlendFunc blend)
{
    constexpr uint32_t kSrcAlpha = 0x302, kOneMinusSrcAlpha = 0x303, kOne = 1;
    return blend.src == kSrcAlpha && (blend.dst == kOneMinusSrcAlpha || blend.dst == kOne);
}

QuadCut cutToVisible(const Texture& texture, const QuadVertex (&in)[4], QuadVertex (&out)[4])
{
    const Rect vis = texture.visibleUV();
    const bool whole = vis.getMinX() <= 0 && vis.getMinY() <= 0 && vis.getMaxX() >= 1 && vis.getMaxY() >= 1;
    if (whole) return QuadCut::Whole;
    // Corners 0-1 and 2-3 share v, corners 0-2 and 1-3 share u; one colour.
    const float u0 = in[0].u, u1 = in[1].u, v0 = in[0].v, v2 = in[2].v;
    if (in[2].u != u0 || in[3].u != u1 || in[1].v != v0 || in[3].v != v2 || u0 == u1 || v0 == v2) return QuadCut::Whole;
    for (int k = 1; k < 4; ++k)
        if (!(in[k].color == in[0].color)) return QuadCut::Whole;
    // A parallelogram: the position is affine in (u, v).
    const Vec2 eu = (in[1].pos - in[0].pos) * (1 / (u1 - u0)), ev = (in[2].pos - in[0].pos) * (1 / (v2 - v0));
    const Vec2 far = in[0].pos + eu * (u1 - u0) + ev * (v2 - v0);
    const float span = std::fabs(in[3].pos.x - in[0].pos.x) + std::fabs(in[3].pos.y - in[0].pos.y) + 1;
    if (std::fabs(far.x - in[3].pos.x) + std::fabs(far.y - in[3].pos.y) > span * 1e-4f) return QuadCut::Whole;
    const float uLo = std::max(std::min(u0, u1), vis.getMinX()), uHi = std::min(std::max(u0, u1), vis.getMaxX());
    const float vLo = std::max(std::min(v0, v2), vis.getMinY()), vHi = std::min(std::max(v0, v2), vis.getMaxY());
    if (uLo >= uHi || vLo >= vHi) return QuadCut::Empty;
    for (int k = 0; k < 4; ++k) {
        const float u = std::clamp(in[k].u, uLo, uHi), v = std::clamp(in[k].v, vLo, vHi);
        out[k] = in[k];
        out[k].u = u;
        out[k].v = v;
        out[k].pos = in[0].pos + eu * (u - u0) + ev * (v - v0);
    }
    return QuadCut::Cut;
}

void Texture::decodeAhead()
{
#if MAREL_THREADS
    if (m_path.empty() || m_decoded || m_ahead.valid()) return;
    m_ahead = std::async(std::launch::async, [path = m_path] {
        Decoded d;
        d.ok = decodePng(path, d.width, d.height, d.rgba);
        return d;
    });
#endif
}

bool Texture::decodeFinished() const
{
#if MAREL_THREADS
    return m_ahead.valid() && m_ahead.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
#else
    return false;
#endif
}

const std::vector<uint8_t>& Texture::pixels()
{
    if (m_rowsReleased) releasePixels(); // part of them is gone: decode again
#if MAREL_THREADS
    if (!m_decoded && m_ahead.valid()) {
        Decoded d = m_ahead.get();
        if (d.ok && d.width == m_width && d.height == m_height) {
            m_pixels = std::move(d.rgba);
            m_decoded = true;
        }
        // Otherwise decode again below, which reports the damage.
    }
#endif
    if (!m_decoded) {
        m_decoded = true;
        int w = 0, h = 0;
        if (!decodePng(m_path, w, h, m_pixels) || w != m_width || h != m_height) {
            // The header looked fine but the picture data is not: show the
            // small placeholder rather than a transparent hole of full size.
            log("Damaged picture: %s", m_key.c_str());
            m_width = m_height = kPlaceholderSide;
            m_pixels = placeholderPixels(kPlaceholderSide);
            m_placeholder = true;
        }
    }
    return m_pixels;
}

void Texture::releasePixels()
{
    if (m_path.empty() || !m_decoded) return;
    std::vector<uint8_t>().swap(m_pixels);
    m_decoded = false;
    m_rowsReleased = false;
}

void Texture::releaseCopiedRows(int rows)
{
    if (m_path.empty() || !m_decoded || rows <= 0) return;
    static const size_t kPage = size_t(::sysconf(_SC_PAGESIZE));
    const size_t bytes = std::min(m_pixels.size(), size_t(rows) * size_t(std::max(m_width, 0)) * 4);
    // Whole memory pages inside the copied rows only.
    uint8_t* base = m_pixels.data();
    const size_t skip = (kPage - reinterpret_cast<uintptr_t>(base) % kPage) % kPage;
    if (bytes <= skip) return;
    const size_t length = (bytes - skip) / kPage * kPage;
    if (length > 0 && ::madvise(base + skip, length, MADV_DONTNEED) == 0) m_rowsReleased = true;
}

void Texture::setPixels(int width, int height, std::vector<uint8_t> rgba)
{
    m_width = width;
    m_height = height;
    m_pixels = std::move(rgba);
    m_decoded = true;
    ++m_version;
}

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

/// A non-interlaced PNG file read a band of rows at a time, the file and
/// the decoder kept open between bands (across frames).
struct Texture::RowStream {
    std::FILE* file = nullptr;
    png_structp png = nullptr;
    png_infop info = nullptr;
    RgbaRead read;
    int next = 0; ///< first row of the next band
    std::vector<uint8_t> band;

    ~RowStream()
    {
        if (png) png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
        if (file) std::fclose(file);
    }
    /// False when the file is not a non-interlaced PNG of that size.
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
    /// The next up to `rows` rows into `band`: how many, 0 at the end, -1 on damage.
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

Texture::~Texture() = default;

int Texture::streamNextRows(int rows, const std::function<void(int first, const uint8_t* rows, int count)>& sink)
{
    if (!m_stream) {
        if (m_path.empty() || m_decoded || hasPendingDecode() || m_placeholder || rows <= 0) return -1;
        m_stream = std::make_unique<RowStream>();
        if (!m_stream->open(m_path, m_width, m_height)) {
            m_stream.reset();
            return -1;
        }
    }
    const int n = m_stream->nextBand(rows);
    if (n < 0) {
        m_stream.reset();
        return -1;
    }
    if (n > 0) sink(m_stream->next, m_stream->band.data(), n);
    m_stream->next += n;
    if (m_stream->next >= m_height) m_stream.reset(); // all of it: the file is closed
    return n;
}

void Texture::endStream()
{
    m_stream.reset();
}

bool Texture::streamRows(int bandRows, const std::function<void(int first, const uint8_t* rows, int count)>& sink)
{
    endStream();
    for (int n = 0, done = 0; done < m_height; done += n) {
        n = streamNextRows(bandRows, sink);
        if (n <= 0) return false;
    }
    return true;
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

std::vector<uint8_t> placeholderPixels(int n)
{
    std::vector<uint8_t> px(size_t(n) * size_t(n) * 4);
    for (int y = 0; y < n; ++y) {
        for (int x = 0; x < n; ++x) {
            uint8_t* p = &px[(size_t(y) * size_t(n) + size_t(x)) * 4];
            bool border = x < 2 || y < 2 || x >= n - 2 || y >= n - 2;
            bool check = ((x / 8) + (y / 8)) % 2 == 0;
            p[0] = border ? 40 : 255;
            p[1] = border ? 0 : (check ? 0 : 255);
            p[2] = border ? 40 : 255;
            p[3] = 255;
        }
    }
    return px;
}

bool quadToDraw(const Texture* texture, const QuadVertex (&in)[4], BlendFunc blend, bool wholeQuadsCount,
                QuadVertex (&out)[4])
{
    std::copy(in, in + 4, out);
    if (wholeQuadsCount) return true; // only the covered pixels matter, not what they sample
    const bool alphaOnly = transparentAddsNothing(blend);
    if (alphaOnly && in[0].color.a == 0 && in[1].color.a == 0 && in[2].color.a == 0 && in[3].color.a == 0) return false;
    if (!texture || !(alphaOnly || texture->onlyVisibleOnPage())) return true;
    switch (cutToVisible(*texture, in, out)) {
    case QuadCut::Empty:
        return false;
    case QuadCut::Cut:
        return true;
    case QuadCut::Whole:
        break;
    }
    if (texture->onlyVisibleOnPage()) {
        // A quad of another shape: keep its samples on the page's part.
        const Rect v = texture->visibleUV();
        for (QuadVertex& q : out) {
            q.u = std::clamp(q.u, v.getMinX(), v.getMaxX());
            q.v = std::clamp(q.v, v.getMinY(), v.getMaxY());
        }
    }
    return true;
}

} // namespace eng
