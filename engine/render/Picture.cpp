/*
 * Holds a picture's RGBA8 pixels, decoded from its file on first use. pixels() takes the result of
 * a background decode if one was started, else decodes on the spot, and falls back to a
 * placeholder when the file fails. Memory can be given back whole or by rows already copied, but
 * only for pictures with a path, since those can be decoded again. Streaming is a separate route:
 * rows go from the file to a callback and m_pixels stays untouched.
 */
#include "engine/render/Picture.h"

#include "engine/base/Log.h"

#include <algorithm>
#include <chrono>
#include <sys/mman.h>
#include <unistd.h>

namespace eng {

Picture::Picture(std::string name, std::string fullPath, int width, int height)
    : m_name(std::move(name)), m_path(std::move(fullPath)), m_width(width), m_height(height)
{
}

Picture::Picture(std::string name, int width, int height, std::vector<uint8_t> rgba)
    : m_name(std::move(name)), m_width(width), m_height(height), m_decoded(true), m_pixels(std::move(rgba))
{
}

Picture::~Picture() = default;

// The task copies the path and touches no member, so the picture can be used meanwhile. A future
// from std::async waits in its destructor, so destroying the picture early blocks until the decode
// ends.
void Picture::decodeAhead()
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

bool Picture::decodeFinished() const
{
#if MAREL_THREADS
    return m_ahead.valid() && m_ahead.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
#else
    return false;
#endif
}

const std::vector<uint8_t>& Picture::pixels()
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
        // Set before the attempt: a failed file ends as the placeholder and is not decoded again
        // on each call.
        m_decoded = true;
        int w = 0, h = 0;
        if (!decodePng(m_path, w, h, m_pixels) || w != m_width || h != m_height) {
            // The header looked fine but the picture data is not: show the
            // small placeholder rather than a transparent hole of full size.
            log("Damaged picture: %s", m_name.c_str());
            m_width = m_height = kPlaceholderSide;
            m_pixels = placeholderPixels(kPlaceholderSide);
            m_placeholder = true;
        }
    }
    return m_pixels;
}

void Picture::releasePixels()
{
    if (m_path.empty() || !m_decoded) return;
    // Swapping with an empty vector frees the memory; clear() would keep the capacity.
    std::vector<uint8_t>().swap(m_pixels);
    m_decoded = false;
    m_rowsReleased = false;
}

void Picture::releaseCopiedRows(int rows)
{
    if (m_path.empty() || !m_decoded || rows <= 0) return;
    static const size_t kPage = size_t(::sysconf(_SC_PAGESIZE));
    const size_t bytes = std::min(m_pixels.size(), size_t(rows) * size_t(std::max(m_width, 0)) * 4);
    // Whole memory pages inside the copied rows only.
    uint8_t* base = m_pixels.data();
    // With 4096-byte pages and base 16 bytes into one, skip is 4080; 64 rows of 1024 pixels are
    // 262144 bytes, which leaves 63 whole pages to drop.
    const size_t skip = (kPage - reinterpret_cast<uintptr_t>(base) % kPage) % kPage;
    if (bytes <= skip) return;
    const size_t length = (bytes - skip) / kPage * kPage;
    if (length > 0 && ::madvise(base + skip, length, MADV_DONTNEED) == 0) m_rowsReleased = true;
}

void Picture::setPixels(int width, int height, std::vector<uint8_t> rgba)
{
    m_width = width;
    m_height = height;
    m_pixels = std::move(rgba);
    m_decoded = true;
    ++m_version;
}

int Picture::streamNextRows(int rows, const std::function<void(int first, const uint8_t* rows, int count)>& sink)
{
    if (!m_stream) {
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
    // The rows are valid only during the call: the next band reuses the buffer, and finishing
    // frees it.
    if (n > 0) sink(first, m_stream->band(), n);
    // A further call would open the file anew at row 0, so a caller has to count rows, as
    // streamRows does.
    if (m_stream->finished()) m_stream.reset(); // all of it: the file is closed
    return n;
}

void Picture::endStream()
{
    m_stream.reset();
}

// A height of 100 in bands of 64 gives 64 rows, then 36. On false the sink may already have
// received some rows.
bool Picture::streamRows(int bandRows, const std::function<void(int first, const uint8_t* rows, int count)>& sink)
{
    endStream();
    for (int n = 0, done = 0; done < m_height; done += n) {
        n = streamNextRows(bandRows, sink);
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
            // Squares of 8 pixels: (3, 3) is magenta, (8, 3) white.
            bool check = ((x / 8) + (y / 8)) % 2 == 0;
            p[0] = border ? 40 : 255;
            p[1] = border ? 0 : (check ? 0 : 255);
            p[2] = border ? 40 : 255;
            p[3] = 255;
        }
    }
    return px;
}

} // namespace eng
