#pragma once
#include "engine/base/Ref.h"
#include "engine/base/Types.h"
#include "engine/render/Picture.h"
#include "engine/render/Renderer.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace eng {

/// Whatever a render backend keeps for a texture (a GL name, say). Destroyed
/// with the texture.
class TextureBackendData {
public:
    virtual ~TextureBackendData() = default;
};

/// A picture as drawn: its Picture on the CPU, where it lies on an atlas page,
/// and whatever the render backend keeps for it on the GPU.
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

    const std::string& key() const { return m_key; } ///< the name it was asked for
    /// The content size: the picture's pixels (an atlas part: the whole
    /// picture's, whatever the page's scale).
    int width() const { return m_picture.width(); }
    int height() const { return m_picture.height(); }
    Size size() const { return {float(width()), float(height())}; }

    /// The picture on the CPU: its file, its pixels and their decoding.
    Picture& picture() { return m_picture; }
    const Picture& picture() const { return m_picture; }

    /// The atlas page this picture is drawn from (null: its own texture).
    Texture* page() const { return m_page.get(); }
    /// Maps a texture coordinate of the picture (0..1, v down) onto its page.
    float pageU(float u) const { return m_u0 + u * (m_u1 - m_u0); }
    float pageV(float v) const { return m_v0 + v * (m_v1 - m_v0); }
    /// The part of the picture that shows, in its texture coordinates (0..1,
    /// v down): outside it every pixel is fully transparent, so a quad over
    /// the picture may be cut down to it. (0, 0, 1, 1) unless known better;
    /// an empty rectangle when nothing shows.
    Rect visibleUV() const { return m_visible; }
    /// True when only the visible part is on the page.
    bool onlyVisibleOnPage() const { return m_onlyVisibleOnPage; }

    TextureBackendData* backendData() const { return m_backend.get(); }
    void setBackendData(std::unique_ptr<TextureBackendData> data) { m_backend = std::move(data); }

private:
    std::string m_key;
    Picture m_picture;
    std::unique_ptr<TextureBackendData> m_backend;
    RefPtr<Texture> m_page;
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

} // namespace eng
