#pragma once

namespace eng {

/// A stencil buffer attached to the framebuffer object bound now: stencil
/// alone where the driver takes it (nothing tests depth, and a depth plane
/// would cost three bytes a pixel), else a packed depth and stencil buffer
/// where the driver has those (`packed`). False when neither makes the
/// framebuffer complete; `depthStencil` names the buffer made either way.
bool attachStencil(unsigned& depthStencil, int w, int h, bool packed);

/// A new framebuffer object drawing into the colour texture `colour`, with a
/// stencil buffer when `depthStencil` is given; left bound.
bool makeFramebuffer(unsigned& fbo, unsigned colour, unsigned* depthStencil, int w, int h, bool packed);

/// The framebuffer object that offscreen frames are drawn into (of the
/// window's pixel size, readable after the frame), and its stencil plane:
/// that comes with the first clipping mask drawn and goes after
/// `kStencilIdleFrames` frames without one, since most scenes draw no mask
/// and the plane costs as much as the frame's colour.
class GlFrameBuffer {
public:
    static constexpr int kStencilIdleFrames = 120;

    /// A frame of `w` × `h` pixels starts: the buffer is (re)made at that
    /// size, and an idle stencil plane given back. Its framebuffer object.
    unsigned beginFrame(int w, int h, bool packed);
    /// A mask is drawn this frame. True when a stencil plane was attached
    /// for it just now (it must be cleared, and the frame's target bound
    /// again).
    bool maskDrawn(bool packed);
    /// Deletes every GL object (the context must be current).
    void destroy();
    /// The context died with the buffer in it: forgets the names.
    void forget();

    unsigned fbo() const { return m_fbo; }
    int width() const { return m_w; }
    int height() const { return m_h; }
    bool holdsStencil() const { return m_stencil != 0; }

private:
    unsigned m_fbo = 0, m_colour = 0, m_stencil = 0;
    int m_w = 0, m_h = 0;
    int m_framesWithoutMask = 0;
    bool m_maskThisFrame = false;
    void releaseStencil();
};

} // namespace eng
