#pragma once
#include "engine/base/Ref.h"
#include "engine/base/Threads.h"
#include "engine/base/Types.h"
#include "engine/render/PngReader.h"
#include "engine/render/Renderer.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>
#if MAREL_THREADS
#include <future>
#endif

namespace eng {

/// Whatever a render backend keeps for a texture (a GL name, say). Destroyed
/// with the texture.
class TextureBackendData {
public:
    virtual ~TextureBackendData() = default;
};

/// A picture: its pixel size is known at once (read from the PNG header, so
/// layout works without a window); its pixels are decoded only when a render
/// backend first needs them.
class Texture : public Ref {
public:
    /// A picture file on disk. `width`/`height` come from its header.
    Texture(std::string key, std::string fullPath, int width, int height);
    /// Pixels made in memory (text, placeholders): RGBA8, premultiplied no.
    Texture(std::string key, int width, int height, std::vector<uint8_t> rgba);
    /// A picture packed on an atlas page: the rectangle `pixels` of `page`
    /// (y down from its top row), laid out at `content` size whatever the
    /// page's scale. Holds the page while it lives. `visible` is the part of
    /// the picture that is not fully transparent, in the same pixels but
    /// relative to the picture (empty size: nothing shows); by default all.
    Texture(std::string key, RefPtr<Texture> page, Rect pixels, Size content);
    /// With `onlyVisibleOnPage` the page holds just the visible part (the
    /// rest of `pixels` may be other pictures): it must never be sampled
    /// outside it.
    Texture(std::string key, RefPtr<Texture> page, Rect pixels, Size content, Rect visible,
            bool onlyVisibleOnPage = false);
    ~Texture() override;

    const std::string& key() const { return m_key; }       ///< the name it was asked for
    const std::string& fullPath() const { return m_path; } ///< "" for in-memory pixels
    int width() const { return m_width; }
    int height() const { return m_height; }
    Size size() const { return {float(m_width), float(m_height)}; }
    bool isPlaceholder() const { return m_placeholder; }
    void markPlaceholder() { m_placeholder = true; }

    /// RGBA8 rows, top row first. Decodes the file on first call; a file that
    /// turns out damaged is logged once and becomes the small placeholder
    /// (width() and height() then give the placeholder's size).
    const std::vector<uint8_t>& pixels();
    /// Starts decoding the file on a worker thread, so that the frame that
    /// first draws the picture only uploads it; `pixels()` waits for the
    /// worker. Does nothing for pixels made in memory or already decoded,
    /// nor where there are no threads (`MAREL_THREADS` 0): the file is then
    /// decoded on the calling thread at first use.
    void decodeAhead();
    /// True once a decode started by `decodeAhead` has finished (so that
    /// `pixels()` would not wait).
    bool decodeFinished() const;
    /// True while a decode started by `decodeAhead` has not been taken.
    bool hasPendingDecode() const
    {
#if MAREL_THREADS
        return m_ahead.valid();
#else
        return false;
#endif
    }
    /// True while decoded or in-memory pixels are held in CPU memory.
    bool hasPixels() const
    {
        return m_decoded;
    }
    /// Drops the decoded pixels of a picture file once a backend has its own
    /// copy; `pixels()` decodes the file again if they are ever needed (a
    /// lost GL context). Pixels made in memory have no file and are kept.
    void releasePixels();
    /// While a backend copies a big picture file's pixels in strips: gives
    /// the memory of the first `rows` rows (already copied) back to the
    /// system, so the picture is not held twice, decoded and on the GL,
    /// for the frames the strips take. Those rows read as zero until the
    /// next `releasePixels`; asking for `pixels()` again decodes the file
    /// anew. Pixels made in memory are kept.
    void releaseCopiedRows(int rows);
    /// For a picture file not decoded yet (nor decoding ahead): decodes it
    /// band by band, handing `sink` each band of up to `bandRows` RGBA8 rows
    /// (its first row, the rows, how many) and keeping none of them, so a
    /// backend can copy a big picture without ever holding it whole. False,
    /// with nothing kept, when that cannot be done (pixels made in memory or
    /// held already, an interlaced or damaged file, a size other than the
    /// header's): `pixels()` is then the way, and reports any damage.
    bool streamRows(int bandRows, const std::function<void(int first, const uint8_t* rows, int count)>& sink);
    /// The same, one band a call, the file kept open between calls: hands
    /// `sink` the next up to `rows` rows and says how many (-1 when it
    /// cannot be done, as above). The call that hands the last rows closes
    /// the file (`isStreaming()` turns false); a further call starts at the
    /// top row again.
    int streamNextRows(int rows, const std::function<void(int first, const uint8_t* rows, int count)>& sink);
    /// True between a `streamNextRows` that started a picture and the one
    /// that finished it.
    bool isStreaming() const
    {
        return m_stream != nullptr;
    }
    /// Closes a stream part-way (its next call starts at the top again).
    void endStream();
    /// Rows a strip of a big picture going to a backend: about 2 MB of a page
    /// 2048 wide, a few milliseconds.
    static constexpr int kStripRows = 256;
    /// Rows read from a file at once while a picture streams: a strip goes
    /// up in bands this tall, so the buffer between the decoder and the GL
    /// stays small (half a megabyte of a page 2048 wide).
    static constexpr int kBandRows = 64;
    /// A picture file taller than a strip is not decoded ahead whole: a
    /// backend reads it from the file a strip at a time.
    bool isStreamedFromFile() const
    {
        return !m_path.empty() && !m_decoded && m_height > kStripRows;
    }
    /// The decoded pixels as they are, for copying the rest of a picture
    /// after `releaseCopiedRows`: the rows given back read as zero.
    const std::vector<uint8_t>& pixelsLeftToCopy() const
    {
        return m_pixels;
    }
    /// Replaces in-memory pixels (text labels redraw); bumps `version()`.
    void setPixels(int width, int height, std::vector<uint8_t> rgba);
    /// Changes whenever the pixels change, so backends know to re-upload.
    uint32_t version() const
    {
        return m_version;
    }

    /// The atlas page this picture is drawn from (null: its own texture).
    Texture* page() const
    {
        return m_page.get();
    }
    /// Maps a texture coordinate of the picture (0..1, v down) onto its page.
    float pageU(float u) const
    {
        return m_u0 + u * (m_u1 - m_u0);
    }
    float pageV(float v) const
    {
        return m_v0 + v * (m_v1 - m_v0);
    }
    /// The part of the picture that shows, in its texture coordinates (0..1,
    /// v down): outside it every pixel is fully transparent, so a quad over
    /// the picture may be cut down to it. (0, 0, 1, 1) unless known better;
    /// an empty rectangle when nothing shows.
    Rect visibleUV() const
    {
        return m_visible;
    }
    /// True when only the visible part is on the page.
    bool onlyVisibleOnPage() const
    {
        return m_onlyVisibleOnPage;
    }

    TextureBackendData* backendData() const
    {
        return m_backend.get();
    }
    void setBackendData(std::unique_ptr<TextureBackendData> data)
    {
        m_backend = std::move(data);
    }

private:
    std::string m_key;
    std::string m_path;
    int m_width = 0, m_height = 0;
    bool m_placeholder = false;
    bool m_decoded = false;
    bool m_rowsReleased = false; ///< some decoded rows were given back
    uint32_t m_version = 1;
    std::vector<uint8_t> m_pixels;
    std::unique_ptr<TextureBackendData> m_backend;
    RefPtr<Texture> m_page;
    struct Decoded {
        bool ok = false;
        int width = 0, height = 0;
        std::vector<uint8_t> rgba;
    };
#if MAREL_THREADS
    std::future<Decoded> m_ahead;
#endif
    std::unique_ptr<PngRowReader> m_stream;
    float m_u0 = 0, m_v0 = 0, m_u1 = 1, m_v1 = 1;
    Rect m_visible{0, 0, 1, 1};
    bool m_onlyVisibleOnPage = false;
};

/// `in` (lower-left, lower-right, upper-left, upper-right, as a sprite draws
/// a picture: a parallelogram whose corners carry the corners of a
/// rectangle of texture coordinates, one colour) cut down to the part of the
/// picture that shows. Same pixels wherever fully transparent ones add
/// nothing. Whole: nothing to cut (or a quad of another shape), `out`
/// untouched; Cut: `out` holds the smaller quad; Empty: nothing shows.
enum class QuadCut { Whole, Cut, Empty };
QuadCut cutToVisible(const Texture& texture, const QuadVertex (&in)[4], QuadVertex (&out)[4]);
/// True when a fully transparent pixel drawn with `blend` leaves the target
/// as it was (colours scaled by their alpha, added or blended over).
bool transparentAddsNothing(BlendFunc blend);
/// What a backend draws for a quad over `texture` (null: a flat colour):
/// nothing for a quad with no alpha or a picture part that shows nothing,
/// the quad cut down to the part that shows where that looks the same, and
/// always within what the page holds. `wholeQuadsCount`: a stencil mask
/// without an alpha test is being drawn, where every covered pixel counts
/// (and no colour is written). False: draw nothing; else draw `out`.
bool quadToDraw(const Texture* texture, const QuadVertex (&in)[4], BlendFunc blend, bool wholeQuadsCount,
                QuadVertex (&out)[4]);

/// Side of the placeholder shown for a missing or damaged picture.
constexpr int kPlaceholderSide = 64;
/// The placeholder's pixels: magenta and white checks in a dark border.
std::vector<uint8_t> placeholderPixels(int side);

} // namespace eng
