#pragma once
#include "engine/base/Types.h"

#include <cstdint>
#include <string>
#include <vector>

namespace eng {

class Texture;

/// Blend factors as GL enum values (GL_ONE = 1, GL_SRC_ALPHA = 0x302,
/// GL_ONE_MINUS_SRC_ALPHA = 0x303 ...), so particle descriptions can name them.
struct BlendFunc {
    uint32_t src = 0x302;
    uint32_t dst = 0x303;
    constexpr bool operator==(const BlendFunc&) const = default;
    static const BlendFunc ALPHA_NON_PREMULTIPLIED, ADDITIVE;
};
inline constexpr BlendFunc BlendFunc::ALPHA_NON_PREMULTIPLIED{0x302, 0x303};
inline constexpr BlendFunc BlendFunc::ADDITIVE{0x302, 1};
/// For pictures whose colours are already multiplied by their alpha
/// (render-to-texture results).
inline constexpr BlendFunc kBlendPremultiplied{1, 0x303};

/// One corner of a quad: position in design space, texture coordinates (v = 0
/// at the picture's top row), colour with alpha.
struct QuadVertex {
    Vec2 pos;
    float u = 0, v = 0;
    Color4B color;
};

/// Where frames go. Positions arrive in design space; the backend maps the
/// visible design rectangle onto the whole window.
class Renderer {
public:
    virtual ~Renderer() = default;

    /// Starts a frame for a window of `pixels` showing the design rectangle
    /// (0, 0)–`visible`.
    virtual void beginFrame(Size pixels, Size visible) = 0;
    /// Vertices in order lower-left, lower-right, upper-left, upper-right.
    virtual void drawQuad(Texture* texture, const QuadVertex (&v)[4], BlendFunc blend) = 0;
    /// A solid rectangle over the whole visible area (scene fades).
    virtual void fillScreen(Color4B color) = 0;
    /// Darkens this frame towards black by `amount` (0..1), as a black
    /// `fillScreen` of that alpha over everything drawn would, without
    /// covering the frame once more. Call right after `beginFrame`. False
    /// when the backend cannot for this frame: the caller then draws the quad.
    virtual bool shadeFrame(float /*amount*/) { return false; }
    virtual void endFrame() = 0;

    /// Draw calls issued during the last finished frame.
    virtual int drawCallsLastFrame() const { return 0; }
    /// Quads and meshes submitted during the last finished frame (what one
    /// draw call per picture would cost).
    virtual int quadsLastFrame() const { return 0; }
    /// Pixels covered by everything drawn during the last finished frame,
    /// counted once per draw that covers them (render targets included);
    /// 0 unless counting was asked for.
    virtual double pixelsFilledLastFrame() const { return 0; }
    /// Counts the fill from the next frame on (off by default: it clips
    /// every triangle drawn to the target, which only measurements need).
    virtual void setCountsFill(bool /*on*/) {}
    /// True while what is drawn marks a stencil mask without an alpha test:
    /// every pixel a quad covers counts then, transparent or not, so quads
    /// must be drawn whole.
    virtual bool countsTransparentPixels() const { return false; }
    /// Hands a picture to the backend ahead of its first draw (between
    /// frames), so that draw need not upload it; a big one may go a part a
    /// call: false while some is still to go.
    virtual bool upload(Texture& /*texture*/) { return true; }
    /// True when frames really reach pixels (screenshots possible).
    virtual bool isReal() const { return false; }
    /// Reads the last finished frame as RGBA8 rows, top row first; false when
    /// this backend has no pixels.
    virtual bool readPixels(int& /*width*/, int& /*height*/, std::vector<uint8_t>& /*rgba*/) { return false; }
    /// The same for a band of it: up to `rows` rows from `top` rows below
    /// the top edge (fewer at the bottom); `width` and `height` are the whole
    /// frame's. False when this backend has no pixels or `top` is outside.
    virtual bool readPixelRows(int /*top*/, int /*rows*/, int& /*width*/, int& /*height*/,
                               std::vector<uint8_t>& /*rgba*/)
    {
        return false;
    }

    // --- clipping ---------------------------------------------------------------
    // Backends without a stencil or scissor draw clipped content unclipped.

    /// Starts a stencil mask: what is drawn until `beginStencilContent` marks
    /// the mask instead of colouring pixels. With `alphaThreshold` < 1 only
    /// mask pixels whose alpha is above it count (0: every pixel that is not
    /// fully transparent). Masks nest.
    virtual void beginStencilMask(float alphaThreshold) {}
    /// What is drawn from here to `endStencil` shows only inside the mask (or
    /// only outside it when `inverted`), and inside every enclosing mask.
    virtual void beginStencilContent(bool inverted) {}
    virtual void endStencil() {}
    /// Restricts drawing to an axis-aligned design-space rectangle (within any
    /// enclosing one) until the matching `popClipRect`.
    virtual void pushClipRect(Rect designRect) {}
    virtual void popClipRect() {}

    // --- render to texture ------------------------------------------------------

    /// Redirects drawing into `target` (resized to the window's pixels, row 0
    /// at the top like a picture, premultiplied alpha) until
    /// `endRenderToTexture`. False when the backend cannot; callers then
    /// draw straight to the screen.
    virtual bool beginRenderToTexture(Texture& /*target*/) { return false; }
    virtual void endRenderToTexture() {}
    /// Indexed triangles (three indices each) in design space.
    virtual void drawTriangles(Texture* texture, const std::vector<QuadVertex>& vertices,
                               const std::vector<uint16_t>& indices, BlendFunc blend)
    {
    }
};

/// Writes RGBA8 rows (top row first) as a PNG file.
bool writePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba);

/// Writes the last finished frame of `renderer` as a PNG file a band of rows
/// at a time, so the frame is never held whole in memory. The picture goes to
/// a temporary file beside `path` that is renamed over it once whole, so a
/// failure leaves what was at `path` as it was; only a regular file (an older
/// picture) is ever replaced, never a link, a device or a folder. False when
/// the renderer has no pixels or the file cannot be written, with a log line
/// that says why.
bool writeFramePng(Renderer& renderer, const std::string& path);

} // namespace eng
