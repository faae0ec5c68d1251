/*
 * Keeps one picture's pixels and gets them to a render backend, then trims the quads drawn with
 * it. A picture file is decoded whole by `pixels()`, which takes over a worker's result if
 * `decodeAhead` started one, or is read in bands through `m_stream`, which leaves `m_pixels`
 * untouched. `m_decoded` ties these paths together: while it is set, no new decode or stream
 * starts. Memory is given back only for pictures with a path, because only those can be decoded
 * again. The quad functions are separate from this and read just the visible rectangle set at
 * construction.
 */
#include "engine/render/Texture.h"

#include "engine/base/Log.h"
#include "engine/render/PngReader.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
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
    // Reads `m_page`, since the parameter was moved from. A rectangle from x 512 to 768 on a page
    // 2048 wide gives 0.25 and 0.375, so `pageU(0.5)` is 0.3125. The lower bound of 1 avoids
    // dividing by zero.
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
    // An empty rectangle at the origin makes `cutToVisible` find no overlap, so quads it can cut
    // come back as Empty.
    if (visible.size.width <= 0 || visible.size.height <= 0) {
        m_visible = Rect(0, 0, 0, 0);
        return;
    }
    // Pixels become fractions of the picture: a visible part from 50 to 150 of 200 gives 0.25 to
    // 0.75.
    float x0 = std::clamp(visible.getMinX() / w, 0.0f, 1.0f), x1 = std::clamp(visible.getMaxX() / w, 0.0f, 1.0f);
    float y0 = std::clamp(visible.getMinY() / h, 0.0f, 1.0f), y1 = std::clamp(visible.getMaxY() / h, 0.0f, 1.0f);
    m_visible = Rect(x0, y0, x1 - x0, y1 - y0);
}

bool transparentAddsNothing(BlendFunc blend)
{
    // At alpha 0 the source term is multiplied away and both accepted target factors equal 1, so
    // the target is unchanged. A source factor of one would still add the pixel's colour.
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
    // Equal u or v at opposite corners must be refused here, because the slopes below divide by
    // their differences.
    if (in[2].u != u0 || in[3].u != u1 || in[1].v != v0 || in[3].v != v2 || u0 == u1 || v0 == v2) return QuadCut::Whole;
    // Cut corners keep the colour of the original ones, which is right only if the colour is the
    // same across the quad.
    for (int k = 1; k < 4; ++k)
        if (!(in[k].color == in[0].color)) return QuadCut::Whole;
    // A parallelogram: the position is affine in (u, v).
    const Vec2 eu = (in[1].pos - in[0].pos) * (1 / (u1 - u0)), ev = (in[2].pos - in[0].pos) * (1 / (v2 - v0));
    const Vec2 far = in[0].pos + eu * (u1 - u0) + ev * (v2 - v0);
    const float span = std::fabs(in[3].pos.x - in[0].pos.x) + std::fabs(in[3].pos.y - in[0].pos.y) + 1;
    // The tolerance grows with the quad: a 100 by 100 one has a span of 201 and may be off by
    // about 0.02.
    if (std::fabs(far.x - in[3].pos.x) + std::fabs(far.y - in[3].pos.y) > span * 1e-4f) return QuadCut::Whole;
    const float uLo = std::max(std::min(u0, u1), vis.getMinX()), uHi = std::min(std::max(u0, u1), vis.getMaxX());
    const float vLo = std::max(std::min(v0, v2), vis.getMinY()), vHi = std::min(std::max(v0, v2), vis.getMaxY());
    if (uLo >= uHi || vLo >= vHi) return QuadCut::Empty;
    for (int k = 0; k < 4; ++k) {
        // Clamping each corner's own coordinate keeps mirrored quads mirrored. With u 0 to 1 over
        // x 0 to 200 and 0.25 to 0.75 visible, the corners move to x 50 and 150.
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
    // The worker gets its own copy of the path and returns its result through the future, so it
    // never touches this object's members.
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
    // This also clears `m_decoded`, which sends the call on to a fresh decode.
    if (m_rowsReleased) releasePixels(); // part of them is gone: decode again
#if MAREL_THREADS
    if (!m_decoded && m_ahead.valid()) {
        // Waits if the worker is still busy, and leaves `m_ahead` invalid, so `hasPendingDecode()`
        // turns false.
        Decoded d = m_ahead.get();
        if (d.ok && d.width == m_width && d.height == m_height) {
            m_pixels = std::move(d.rgba);
            m_decoded = true;
        }
        // Otherwise decode again below, which reports the damage.
    }
#endif
    if (!m_decoded) {
        // Set before the outcome is known, because a failure also ends with pixels held: the
        // placeholder's.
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
    // Swapping with an empty vector frees the storage, where `clear()` would keep the capacity.
    std::vector<uint8_t>().swap(m_pixels);
    m_decoded = false;
    m_rowsReleased = false;
}

// `rows` counts from the top of the picture each time, not from the previous call.
void Texture::releaseCopiedRows(int rows)
{
    if (m_path.empty() || !m_decoded || rows <= 0) return;
    static const size_t kPage = size_t(::sysconf(_SC_PAGESIZE));
    const size_t bytes = std::min(m_pixels.size(), size_t(rows) * size_t(std::max(m_width, 0)) * 4);
    // Whole memory pages inside the copied rows only.
    uint8_t* base = m_pixels.data();
    // Bytes up to the next page boundary: with 4096-byte pages and data starting 16 bytes into
    // one, 4080 are skipped. Rounding inwards matters because a page at either end may also hold
    // rows not copied yet or other heap data.
    const size_t skip = (kPage - reinterpret_cast<uintptr_t>(base) % kPage) % kPage;
    if (bytes <= skip) return;
    const size_t length = (bytes - skip) / kPage * kPage;
    // The vector keeps its size and address; only its contents are lost, which the flag records
    // for `pixels()`.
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

// A future from `std::async` waits for its task when destroyed, so dropping a texture in
// mid-decode blocks until the worker is done.
Texture::~Texture() = default;

int Texture::streamNextRows(int rows, const std::function<void(int first, const uint8_t* rows, int count)>& sink)
{
    if (!m_stream) {
        // Checked only when a stream starts; later calls carry on with the open reader.
        if (m_path.empty() || m_decoded || hasPendingDecode() || m_placeholder || rows <= 0) return -1;
        m_stream = std::make_unique<PngRowReader>();
        if (!m_stream->open(m_path, m_width, m_height)) {
            m_stream.reset();
            return -1;
        }
    }
    int first = 0;
    const int n = m_stream->nextBand(rows, first);
    if (n < 0) {
        m_stream.reset();
        return -1;
    }
    // The rows come from the reader, which may be destroyed on the next line, so `sink` has to use
    // or copy them before it returns.
    if (n > 0) sink(first, m_stream->band(), n);
    if (m_stream->finished()) m_stream.reset(); // all of it: the file is closed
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
        // Zero rows count as failure too, otherwise the loop would never advance.
        if (n <= 0) return false;
    }
    return true;
}

std::vector<uint8_t> placeholderPixels(int n)
{
    std::vector<uint8_t> px(size_t(n) * size_t(n) * 4);
    for (int y = 0; y < n; ++y) {
        for (int x = 0; x < n; ++x) {
            uint8_t* p = &px[(size_t(y) * size_t(n) + size_t(x)) * 4];
            bool border = x < 2 || y < 2 || x >= n - 2 || y >= n - 2;
            // Squares of 8 pixels: (0, 0) is magenta and (8, 0) white, which differ only in the
            // green byte.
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
    // `cutToVisible` leaves `out` alone when it answers Whole, so it must already hold the full
    // quad.
    std::copy(in, in + 4, out);
    if (wholeQuadsCount) return true; // only the covered pixels matter, not what they sample
    const bool alphaOnly = transparentAddsNothing(blend);
    if (alphaOnly && in[0].color.a == 0 && in[1].color.a == 0 && in[2].color.a == 0 && in[3].color.a == 0) return false;
    // A page holding only the visible part needs the cut under any blend, as its surroundings may
    // belong to other pictures.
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
        // Only the coordinates are clamped; the corners stay where they are, so the quad covers
        // the same area.
        for (QuadVertex& q : out) {
            q.u = std::clamp(q.u, v.getMinX(), v.getMaxX());
            q.v = std::clamp(q.v, v.getMinY(), v.getMaxY());
        }
    }
    return true;
}

} // namespace eng
