#pragma once
#include "engine/render/Renderer.h"
#include "engine/render/gles2/GlFrameBuffer.h"
#include "engine/render/gles2/GlProgram.h"
#include "engine/render/gles2/GlShade.h"
#include "engine/render/gles2/GlTextures.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace eng {

/// Draws through OpenGL ES 2 in the context that is current when `initGL`
/// runs (a window's or an offscreen one). Consecutive quads and meshes that
/// share a texture and a blend mode go out as one draw call. Pictures are uploaded
/// the first time they are drawn and their GL textures are deleted when the
/// Texture dies (the cache drops unused ones after a scene switch).
///
/// This file batches and keeps the frame's targets, clips and masks; beside
/// it are the shader program (GlProgram), the offscreen frame buffer and its
/// stencil plane (GlFrameBuffer), the texture uploads (GlTextures) and the
/// shade pass of fading frames (GlShade).
class Gles2Renderer : public Renderer {
public:
    Gles2Renderer();
    ~Gles2Renderer() override;

    /// Compiles the shaders and makes the buffers; a GLES2 context must be
    /// current. With `offscreenFrames` each frame is drawn into a framebuffer
    /// object of the window's pixel size that stays readable after the frame
    /// (no window needed); otherwise into the default framebuffer. False with
    /// a reason when the context lacks something.
    bool initGL(bool offscreenFrames, std::string* whyNot = nullptr);
    bool isReady() const { return m_ready; }
    /// With batching off every quad is its own draw call (benchmarks compare
    /// the two).
    void setBatching(bool on) { m_batching = on; }
    /// The GL texture name a picture was uploaded to (0: not uploaded).
    static unsigned glNameOf(const Texture& texture);
    /// Offscreen frames get their stencil plane with the first clipping
    /// mask drawn and give it back after `kStencilIdleFrames` frames without
    /// one: most scenes draw no mask, and the plane costs as much as the
    /// frame's colour. True while the frame holds one.
    bool holdsFrameStencil() const { return m_frame.holdsStencil(); }
    static constexpr int kStencilIdleFrames = GlFrameBuffer::kStencilIdleFrames;
    /// Deletes every GL object it made (the context must still be current)
    /// and stops drawing; textures that outlive this leave their GL names to
    /// the dying context. Call before the context is destroyed.
    void releaseGL();
    /// The context died with everything in it (an Android surface destroyed,
    /// a lost WebGL context): forgets every GL name without deleting it, so
    /// that `initGL` in the next context starts afresh and pictures go up
    /// again at their next draw.
    void contextLost();

    void beginFrame(Size pixels, Size visible) override;
    void drawQuad(Texture* texture, const QuadVertex (&v)[4], BlendFunc blend) override;
    void fillScreen(Color4B color) override;
    /// Scales every colour drawn into the frame by 1 − amount in the
    /// fragment shader (see GlShade for when it is refused).
    bool shadeFrame(float amount) override;
    void endFrame() override;

    int drawCallsLastFrame() const override { return m_lastDrawCalls; }
    int quadsLastFrame() const override { return m_lastQuads; }
    double pixelsFilledLastFrame() const override { return m_lastPixelsFilled; }
    void setCountsFill(bool on) override { m_countsFill = on; }
    bool isReal() const override { return m_ready; }
    bool countsTransparentPixels() const override { return m_maskPass && m_alphaMin < 0; }
    /// Pictures taller than a strip go up a strip of rows a call (a
    /// picture drawn before it is all up gets the rest at once).
    bool upload(Texture& texture) override;
    bool readPixels(int& width, int& height, std::vector<uint8_t>& rgba) override;
    bool readPixelRows(int top, int rows, int& width, int& height, std::vector<uint8_t>& rgba) override;

    void beginStencilMask(float alphaThreshold) override;
    void beginStencilContent(bool inverted) override;
    void endStencil() override;
    void pushClipRect(Rect designRect) override;
    void popClipRect() override;

    bool beginRenderToTexture(Texture& target) override;
    void endRenderToTexture() override;
    void drawTriangles(Texture* texture, const std::vector<QuadVertex>& vertices, const std::vector<uint16_t>& indices,
                       BlendFunc blend) override;

private:
    struct GpuVertex {
        float x, y, u, v;
        uint8_t r, g, b, a;
    };
    struct StencilLevel {
        uint8_t bit;
        bool inverted;
    };
    /// Where drawing goes: the frame (window or frame buffer object) or a
    /// texture; each keeps its own clip and stencil stacks.
    struct TargetState {
        unsigned fbo = 0;
        Size pixels;
        Size visible;
        bool flipped = false; ///< row 0 at the top (textures)
        std::vector<Rect> clips;
        std::vector<StencilLevel> stencil;
    };

    bool m_ready = false;
    bool m_offscreen = false;
    std::shared_ptr<GlLife> m_life;
    GlProgram m_program;
    GlShade m_shade;
    GlTextureUploads m_uploads;
    GlFrameBuffer m_frame;    ///< offscreen frames only
    double m_batchPixels = 0; ///< pixels the current batch covers (when fill is counted)
    unsigned m_quadVbo = 0, m_quadIbo = 0, m_triVbo = 0, m_triIbo = 0;
    unsigned m_white = 0;
    bool m_packedDepthStencil = false;
    bool m_haveFrame = false;
    bool m_countsFill = false;

    std::vector<TargetState> m_targets;
    std::vector<GpuVertex> m_batch;
    std::vector<uint16_t> m_batchIndices;
    std::vector<QuadVertex> m_onPage; ///< a mesh's vertices moved onto its atlas page
    unsigned m_batchTexture = 0;
    BlendFunc m_batchBlend;
    bool m_maskPass = false;
    bool m_batching = true;
    float m_alphaMin = -1;

    int m_drawCalls = 0, m_quads = 0, m_lastDrawCalls = 0, m_lastQuads = 0;
    double m_pixelsFilled = 0, m_lastPixelsFilled = 0;

    void flush();
    /// Adds vertices and their triangles to the batch, flushing first when
    /// the texture or blend changes or the batch is full.
    void append(unsigned name, const QuadVertex* v, size_t nv, const uint16_t* idx, size_t ni, BlendFunc blend);
    /// The fill statistic: the pixels these triangles cover inside the target.
    void countFill(const QuadVertex* v, size_t nv, const uint16_t* idx, size_t ni);
    void applyTarget();
    void applyProjection();
    void applyScissor();
    void applyStencil();
    void applyBlend(BlendFunc blend);
    void applyKeep();
    /// A mask goes into the frame: an offscreen one gets a cleared stencil
    /// plane if it has none.
    void maskDrawnIntoFrame();
    TargetState& target() { return m_targets.back(); }
};

} // namespace eng
