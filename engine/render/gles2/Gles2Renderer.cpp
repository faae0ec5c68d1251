/*
 * Draws quads and meshes through one GLES2 program, joining neighbours with the same texture and
 * blend into one draw call. drawQuad and drawTriangles hand their vertices to append, and flush
 * sends the collected batch to GL. GL state counts at the moment flush draws, so a change of
 * target, clip, mask or shade flushes first. Open targets form a stack with the frame at the
 * bottom, each with its own clips and mask levels, and applyTarget restores a target's whole state
 * after a switch. initGL has to succeed first, and drawing belongs between beginFrame and
 * endFrame.
 */
#include "engine/render/gles2/Gles2Renderer.h"

#include "engine/base/Log.h"
#include "engine/render/FillArea.h"
#include "engine/render/Texture.h"
#include "engine/render/gles2/GlFrameBuffer.h"
#include "engine/render/gles2/GlTextures.h"

#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <limits>
#include <tuple>

namespace eng {

namespace {

/// GL takes offsets into the bound vertex buffer as pointers.
const void* bufferOffset(size_t offset)
{
    return reinterpret_cast<const void*>(offset); // NOLINT(performance-no-int-to-ptr)
}

/// Vertices per draw call at most: they must fit 16-bit indices.
constexpr size_t kMaxBatchVertices = 65535;
/// Stencil bits available for nested masks.
constexpr int kStencilBits = 8;
/// Alpha-test value meaning "keep every fragment".
constexpr float kNoAlphaTest = -1.0f;

} // namespace

Gles2Renderer::Gles2Renderer() : m_life(std::make_shared<GlLife>()) {}

// While GL objects are still held, their context must be current here, since releaseGL deletes
// them.
Gles2Renderer::~Gles2Renderer()
{
    releaseGL();
}

void Gles2Renderer::releaseGL()
{
    if (m_ready) {
        m_frame.destroy();
        GLuint bufs[] = {m_quadVbo, m_quadIbo, m_triVbo, m_triIbo};
        glDeleteBuffers(4, bufs);
        glDeleteTextures(1, &m_white);
        m_program.release();
    }
    m_ready = false;
    m_haveFrame = false;
    // Textures share the old GlLife: marking it dead keeps their destructors from deleting names
    // later, and the fresh one makes liveData drop whatever they still hold.
    m_life->alive = false;
    m_life = std::make_shared<GlLife>();
    m_uploads.setContext(m_life, 0);
    m_targets.clear();
    m_batch.clear();
    m_batchIndices.clear();
}

void Gles2Renderer::contextLost()
{
    // The names are only forgotten, because in a new context the same numbers may belong to other
    // objects.
    m_frame.forget();
    m_quadVbo = m_quadIbo = m_triVbo = m_triIbo = 0;
    m_white = 0;
    m_program.forget();
    m_ready = false; // nothing to delete: releaseGL then only resets the rest
    releaseGL();
}

// m_ready is set only near the end, so after a failed first set-up the drawing calls return at
// once. `whyNot` may be null.
bool Gles2Renderer::initGL(bool offscreenFrames, std::string* whyNot)
{
    std::string error;
    auto fail = [&](const std::string& why) {
        if (whyNot) *whyNot = why;
        return false;
    };
    if (!glGetString(GL_VERSION)) return fail("no current GL context");
    if (!m_program.build(error)) return fail(error);

    GLuint bufs[4];
    glGenBuffers(4, bufs);
    m_quadVbo = bufs[0];
    m_quadIbo = bufs[1];
    m_triVbo = bufs[2];
    m_triIbo = bufs[3];

    const uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &m_white);
    glBindTexture(GL_TEXTURE_2D, m_white);
    setTextureParams();
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);

    const char* ext = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    m_packedDepthStencil = ext && std::strstr(ext, "GL_OES_packed_depth_stencil");
    m_shade.setBlendMin(ext && std::strstr(ext, "GL_EXT_blend_minmax"));
    m_uploads.setContext(m_life, m_white);
    m_offscreen = offscreenFrames;
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    m_ready = true;
    // An error at this point is only logged; set-up still counts as done.
    if (GLenum e = glGetError(); e != GL_NO_ERROR) log("GLES2 renderer: GL error 0x%x during set-up", e);
    return true;
}

// Gives the offscreen frame its stencil plane when a mask first needs one. maskDrawn leaves that
// framebuffer bound, so the clear reaches the new plane, and applyTarget then restores the scissor
// and stencil state changed here.
void Gles2Renderer::maskDrawnIntoFrame()
{
    if (!m_offscreen || !m_frame.maskDrawn(m_packedDepthStencil)) return;
    // A new plane holds anything: clear all of it, whatever the clip.
    glDisable(GL_SCISSOR_TEST);
    glStencilMask(0xff);
    glClearStencil(0);
    glClear(GL_STENCIL_BUFFER_BIT);
    applyTarget();
}

void Gles2Renderer::beginFrame(Size pixels, Size visible)
{
    m_drawCalls = 0;
    m_quads = 0;
    m_pixelsFilled = 0;
    m_batch.clear();
    m_batchIndices.clear();
    m_targets.clear();
    if (!m_ready) return;
    // Sizes are rounded (1079.6 becomes 1080) and kept at 1 or more, as a framebuffer without
    // pixels is not complete.
    int w = std::max(1, int(std::lround(pixels.width))), h = std::max(1, int(std::lround(pixels.height)));
    TargetState frame;
    if (m_offscreen) frame.fbo = m_frame.beginFrame(w, h, m_packedDepthStencil);
    frame.pixels = {float(w), float(h)};
    frame.visible = visible;
    m_targets.push_back(frame);

    glUseProgram(m_program.id());
    glUniform1i(m_program.tex, 0);
    m_alphaMin = kNoAlphaTest;
    glUniform1f(m_program.alphaMin, m_alphaMin);
    // Puts the kept share back to 1 before applyTarget sends it to the shader.
    m_shade.beginFrame();
    glUniform1f(m_program.ceiling, 0);
    glEnable(GL_BLEND);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    applyTarget();
    // Clears obey the scissor and the write masks. applyTarget has just switched the scissor off,
    // as a new frame has no clips, but the stencil mask may still be 0 from earlier masked
    // content.
    glStencilMask(0xff);
    glClearColor(0, 0, 0, 1);
    glClearStencil(0);
    glClear(GL_COLOR_BUFFER_BIT | GL_STENCIL_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void Gles2Renderer::applyKeep()
{
    // Render targets are drawn unshaded: the shade reaches them once, when
    // they are drawn into the frame.
    glUniform1f(m_program.keep, m_targets.size() == 1 ? m_shade.keep() : 1.0f);
}

// Darkens what is drawn into the frame from here on. On false nothing has changed, and the caller
// has to darken the picture another way. The waiting batch goes out first because it was given
// before the shade.
bool Gles2Renderer::shadeFrame(float amount)
{
    if (!m_ready || m_targets.size() != 1 || !m_shade.allowed()) return false;
    flush();
    m_shade.setAmount(amount);
    applyKeep();
    return true;
}

// Sets uniforms as well as GL state, so the program must already be in use, as beginFrame sees to.
void Gles2Renderer::applyTarget()
{
    const TargetState& t = target();
    applyKeep();
    glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
    glViewport(0, 0, GLsizei(t.pixels.width), GLsizei(t.pixels.height));
    applyProjection();
    applyScissor();
    applyStencil();
}

// Maps the visible design area to clip space: at a width of 800, x = 0 gives -1, 400 gives 0 and
// 800 gives 1. In a flipped target y runs downwards, so the design's top edge lands in texture row
// 0, matching v = 0 at the top in fillScreen.
void Gles2Renderer::applyProjection()
{
    const TargetState& t = target();
    float vw = std::max(1.0f, t.visible.width), vh = std::max(1.0f, t.visible.height);
    if (t.flipped) {
        glUniform4f(m_program.proj, 2 / vw, -2 / vh, -1, 1);
    } else {
        glUniform4f(m_program.proj, 2 / vw, 2 / vh, -1, -1);
    }
}

void Gles2Renderer::applyScissor()
{
    const TargetState& t = target();
    if (t.clips.empty()) {
        glDisable(GL_SCISSOR_TEST);
        return;
    }
    // The last clip is enough, since pushClipRect has already cut it to those below.
    Rect r = t.clips.back();
    float kx = t.pixels.width / std::max(1.0f, t.visible.width);
    float ky = t.pixels.height / std::max(1.0f, t.visible.height);
    // Edges are rounded rather than sizes, so clips that meet in design units meet in pixels too:
    // at kx = 1.5, spans 0–5 and 5–10 become 0–8 and 8–15.
    float x0 = std::floor(r.getMinX() * kx + 0.5f), x1 = std::floor(r.getMaxX() * kx + 0.5f);
    float y0 = r.getMinY(), y1 = r.getMaxY();
    if (t.flipped) {
        float vh = t.visible.height;
        // Mirrors the span as the flipped projection does: with vh = 600, 100–250 becomes 350–500.
        std::tie(y0, y1) = std::pair(vh - y1, vh - y0);
    }
    y0 = std::floor(y0 * ky + 0.5f);
    y1 = std::floor(y1 * ky + 0.5f);
    glEnable(GL_SCISSOR_TEST);
    glScissor(GLint(x0), GLint(y0), GLsizei(std::max(0.0f, x1 - x0)), GLsizei(std::max(0.0f, y1 - y0)));
}

void Gles2Renderer::applyStencil()
{
    const TargetState& t = target();
    if (t.stencil.empty()) {
        glDisable(GL_STENCIL_TEST);
        return;
    }
    glEnable(GL_STENCIL_TEST);
    // While a mask is drawn, each fragment that survives the alpha test sets this level's bit,
    // whatever the outer masks hold; those are tested later, with the content.
    if (m_maskPass) {
        uint8_t bit = t.stencil.back().bit;
        glStencilMask(bit);
        glStencilFunc(GL_ALWAYS, bit, bit);
        glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
        return;
    }
    // Content must match all levels at once. With bit 1 normal and bit 2 inverted, mask is 3 and
    // ref is 1: the pixel has to lie inside the first mask and outside the second.
    GLuint mask = 0, ref = 0;
    for (const StencilLevel& s : t.stencil) {
        mask |= s.bit;
        if (!s.inverted) ref |= s.bit;
    }
    glStencilMask(0);
    glStencilFunc(GL_EQUAL, GLint(ref), mask);
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
}

void Gles2Renderer::applyBlend(BlendFunc blend)
{
    m_shade.noteBlend(blend);
    // Alpha accumulates as "over", so render targets end up premultiplied.
    glBlendFuncSeparate(GLenum(blend.src), GLenum(blend.dst), GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}

// Only looks the name up and uploads nothing. A packed picture answers with its page's name, and 0
// means there is no GL side yet.
unsigned Gles2Renderer::glNameOf(const Texture& texture)
{
    GlTextureData* data = GlTextureData::of(texture.page() ? *texture.page() : texture);
    return data ? data->name : 0;
}

// False means more strips are to come, so the caller calls again. The batch is flushed first
// because it may still draw with the texture's present contents. A packed picture has nothing of
// its own to upload.
bool Gles2Renderer::upload(Texture& texture)
{
    if (!m_ready || texture.page()) return true;
    flush();
    return m_uploads.upload(texture);
}

void Gles2Renderer::drawQuad(Texture* texture, const QuadVertex (&in)[4], BlendFunc blend)
{
    if (!m_ready || m_targets.empty()) return;
    static const uint16_t kQuadIndices[6] = {0, 1, 2, 2, 1, 3};
    // What cannot change a pixel is not drawn: a quad with no alpha, and the
    // fully transparent margins of a packed picture.
    QuadVertex cut[4];
    const QuadVertex(&v)[4] = cut;
    if (!quadToDraw(texture, in, blend, countsTransparentPixels(), cut)) return;
    // Nor a quad wholly outside the target (a popup waiting above the
    // screen): it would only cost a draw call where it breaks a batch.
    float left = v[0].pos.x, right = left, bottom = v[0].pos.y, top = bottom;
    // The bounding box decides, so a turned quad near a corner may still be drawn though no part
    // of it shows; one that only touches an edge is left out.
    for (const QuadVertex& q : v) {
        left = std::min(left, q.pos.x), right = std::max(right, q.pos.x);
        bottom = std::min(bottom, q.pos.y), top = std::max(top, q.pos.y);
    }
    const Size& seen = target().visible;
    if (right <= 0 || top <= 0 || left >= seen.width || bottom >= seen.height) return;
    if (texture && texture->page()) {
        // A packed picture: the same quad on its page's rectangle.
        QuadVertex onPage[4];
        // With coordinates moved to the page, different pictures on one page share a GL texture
        // and so can share a batch.
        for (int k = 0; k < 4; ++k) {
            onPage[k] = v[k];
            onPage[k].u = texture->pageU(v[k].u);
            onPage[k].v = texture->pageV(v[k].v);
        }
        append(m_uploads.nameFor(texture->page()), onPage, 4, kQuadIndices, 6, blend);
    } else {
        append(m_uploads.nameFor(texture), v, 4, kQuadIndices, 6, blend);
    }
    if (!m_batching) flush();
}

void Gles2Renderer::drawTriangles(Texture* texture, const std::vector<QuadVertex>& vertices,
                                  const std::vector<uint16_t>& indices, BlendFunc blend)
{
    if (!m_ready || m_targets.empty() || vertices.empty() || indices.empty()) return;
    if (vertices.size() > kMaxBatchVertices) {
        log("GLES2 renderer: a mesh of %zu vertices is too big to draw", vertices.size());
        return;
    }
    if (texture && texture->page()) {
        // The copy leaves the caller's mesh untouched, and m_onPage keeps its storage from one
        // mesh to the next.
        m_onPage = vertices;
        for (QuadVertex& q : m_onPage) {
            q.u = texture->pageU(q.u);
            q.v = texture->pageV(q.v);
        }
        append(m_uploads.nameFor(texture->page()), m_onPage.data(), m_onPage.size(), indices.data(), indices.size(),
               blend);
    } else {
        append(m_uploads.nameFor(texture), vertices.data(), vertices.size(), indices.data(), indices.size(), blend);
    }
    if (!m_batching) flush();
}

void Gles2Renderer::append(unsigned name, const QuadVertex* v, size_t nv, const uint16_t* idx, size_t ni,
                           BlendFunc blend)
{
    // Indices have 16 bits, so a batch stops before passing 65535 vertices: 16383 quads make
    // 65532, and the next four would reach 65536, so the batch is flushed and a new one begun.
    if (!m_batch.empty() &&
        (name != m_batchTexture || !(blend == m_batchBlend) || m_batch.size() + nv > kMaxBatchVertices))
        flush();
    m_batchTexture = name;
    m_batchBlend = blend;
    auto base = uint16_t(m_batch.size());
    for (size_t k = 0; k < nv; ++k) {
        const QuadVertex& q = v[k];
        m_batch.push_back({q.pos.x, q.pos.y, q.u, q.v, q.color.r, q.color.g, q.color.b, q.color.a});
    }
    for (size_t k = 0; k < ni; ++k) {
        uint16_t i = idx[k];
        // Indices are shifted to where these vertices start in the batch. One out of range falls
        // back to the first of them, never to another picture's vertex.
        m_batchIndices.push_back(i < nv ? uint16_t(base + i) : base);
    }
    ++m_quads;
    if (m_countsFill) countFill(v, nv, idx, ni);
}

// Adds up triangle areas in design units and scales them to pixels: 100 × 50 units at twice the
// size count as 20000. Overlaps count each time, while clip rectangles and masks are not taken
// into account. A triangle with an index out of range is skipped.
void Gles2Renderer::countFill(const QuadVertex* v, size_t nv, const uint16_t* idx, size_t ni)
{
    // Pixels covered, in the current target's pixels.
    const TargetState& t = target();
    float kx = t.pixels.width / std::max(1.0f, t.visible.width);
    float ky = t.pixels.height / std::max(1.0f, t.visible.height);
    double area = 0;
    for (size_t k = 0; k + 2 < ni; k += 3) {
        if (idx[k] >= nv || idx[k + 1] >= nv || idx[k + 2] >= nv) continue;
        area += visibleTriangleArea(v[idx[k]].pos, v[idx[k + 1]].pos, v[idx[k + 2]].pos, t.visible);
    }
    m_pixelsFilled += area * double(kx) * double(ky);
    m_batchPixels += area * double(kx) * double(ky);
}

void Gles2Renderer::flush()
{
    if (m_batch.empty()) return;
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, m_batchTexture);
    applyBlend(m_batchBlend);
    glBindBuffer(GL_ARRAY_BUFFER, m_quadVbo);
    // New storage for each batch lets the driver keep the old data for draws still in flight
    // instead of waiting for them.
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(m_batch.size() * sizeof(GpuVertex)), m_batch.data(), GL_STREAM_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_quadIbo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(m_batchIndices.size() * sizeof(uint16_t)), m_batchIndices.data(),
                 GL_STREAM_DRAW);
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    glEnableVertexAttribArray(2);
    // Attribute numbers are those GlProgram::build bound. Colour bytes are normalised, so 255
    // reaches the shader as 1.0.
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(GpuVertex), bufferOffset(offsetof(GpuVertex, x)));
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(GpuVertex), bufferOffset(offsetof(GpuVertex, u)));
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(GpuVertex), bufferOffset(offsetof(GpuVertex, r)));
    glDrawElements(GL_TRIANGLES, GLsizei(m_batchIndices.size()), GL_UNSIGNED_SHORT, nullptr);
    ++m_drawCalls;
    // Capping applies only to colour drawn straight into the frame: render targets are unshaded,
    // and a mask pass writes no colour. It draws the same triangles again, hence the second draw
    // call and the pixels counted twice.
    if (m_targets.size() == 1 && !m_maskPass && m_shade.capsBatch(m_batchBlend)) {
        m_shade.drawCap(m_program, int(m_batchIndices.size()));
        ++m_drawCalls;
        m_pixelsFilled += m_batchPixels;
    }
    m_batchPixels = 0;
    m_batch.clear();
    m_batchIndices.clear();
}

void Gles2Renderer::fillScreen(Color4B color)
{
    if (!m_ready || m_targets.empty()) return;
    Size v = target().visible;
    // Without a texture the white one is used, so the colour shows as given. Going through
    // drawQuad keeps the fill inside the current clip and masks.
    QuadVertex q[4] = {{{0, 0}, 0, 1, color},
                       {{v.width, 0}, 1, 1, color},
                       {{0, v.height}, 0, 0, color},
                       {{v.width, v.height}, 1, 0, color}};
    drawQuad(nullptr, q, BlendFunc::ALPHA_NON_PREMULTIPLIED);
}

void Gles2Renderer::endFrame()
{
    if (m_ready) {
        flush();
        m_haveFrame = true;
        // No swap ends an offscreen frame, so nothing would hand the queued
        // commands to the rasteriser, nor hold the game back while frames
        // pile up: a driver like llvmpipe then keeps dozens of frames in
        // flight, with their buffers, and the first call that must wait for
        // them (deleting the last scene's pictures at a switch) pays for all
        // of them at once. Wait for the frame, as a swap's throttle would.
        if (m_offscreen) glFinish();
    }
    // Copied so that the finished frame's figures stay readable while the next frame counts from
    // zero.
    m_lastDrawCalls = m_drawCalls;
    m_lastQuads = m_quads;
    m_lastPixelsFilled = m_pixelsFilled;
}

bool Gles2Renderer::readPixels(int& width, int& height, std::vector<uint8_t>& rgba)
{
    return readPixelRows(0, std::numeric_limits<int>::max(), width, height, rgba);
}

// Reads up to `rows` rows starting `top` rows below the upper edge, as RGBA with the topmost row
// first. The band is cut at the bottom edge; a start outside the picture or an empty band gives
// false.
bool Gles2Renderer::readPixelRows(int top, int rows, int& width, int& height, std::vector<uint8_t>& rgba)
{
    if (!m_ready || !m_haveFrame) return false;
    flush();
    GLuint fbo = m_offscreen ? m_frame.fbo() : 0;
    int w = m_offscreen ? m_frame.width() : 0, h = m_offscreen ? m_frame.height() : 0;
    if (!m_offscreen) {
        GLint vp[4] = {};
        // No size is kept for the window, so the viewport supplies it. Render targets take the
        // frame's pixel size, so the answer holds even with one open.
        glGetIntegerv(GL_VIEWPORT, vp);
        w = vp[2];
        h = vp[3];
    }
    if (w <= 0 || h <= 0 || top < 0 || top >= h || rows <= 0) return false;
    // With h = 600, top = 500 and rows = 200, n is 100 and the read starts at GL row 0, the bottom
    // edge.
    const int n = std::min(rows, h - top);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    rgba.assign(size_t(w) * size_t(n) * 4, 0);
    // GL counts rows up from the bottom edge.
    glReadPixels(0, h - top - n, w, n, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    // Puts back the target in use, so that drawing can go on after a read in mid-frame.
    if (!m_targets.empty()) glBindFramebuffer(GL_FRAMEBUFFER, target().fbo);
    if (glGetError() != GL_NO_ERROR) return false;
    // Turned over in place: the band's top row first.
    const size_t row = size_t(w) * 4;
    // An odd band's middle row stays put: with n = 5, rows 0 and 4 and rows 1 and 3 change places.
    for (int y = 0; y < n / 2; ++y) {
        std::swap_ranges(rgba.begin() + long(size_t(y) * row), rgba.begin() + long(size_t(y + 1) * row),
                         rgba.begin() + long(size_t(n - 1 - y) * row));
    }
    // The window is opaque whatever alpha the drawing left behind.
    for (size_t i = 3; i < rgba.size(); i += 4)
        rgba[i] = 255;
    width = w;
    height = h;
    return true;
}

// --- clipping -------------------------------------------------------------------

void Gles2Renderer::beginStencilMask(float alphaThreshold)
{
    if (!m_ready || m_targets.empty()) return;
    flush();
    TargetState& t = target();
    int level = int(t.stencil.size());
    if (level >= kStencilBits) log("GLES2 renderer: more than %d nested clipping masks", kStencilBits);
    // Each nesting level has its own bit: 1 for the outermost, 2 for the next, 4 for the third.
    uint8_t bit = uint8_t(1u << std::min(level, kStencilBits - 1));
    if (m_targets.size() == 1) maskDrawnIntoFrame();
    t.stencil.push_back({bit, false});
    m_maskPass = true;
    glEnable(GL_STENCIL_TEST);
    // The write mask limits the clear to this level's bit, so the enclosing masks survive.
    glStencilMask(bit);
    glClear(GL_STENCIL_BUFFER_BIT);
    applyStencil();
    // The mask's pictures leave their shape in the stencil plane only and are not seen.
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    // The shader discards alpha at or below the limit, so a threshold of 1 would discard
    // everything; from 1 up the test is switched off instead. The value -1 lies below any alpha
    // and keeps every fragment.
    m_alphaMin = alphaThreshold < 1 ? alphaThreshold : kNoAlphaTest;
    glUniform1f(m_program.alphaMin, m_alphaMin);
}

void Gles2Renderer::beginStencilContent(bool inverted)
{
    if (!m_ready || m_targets.empty() || target().stencil.empty()) return;
    // The batch still holds the mask's own pictures, which must be drawn before colour writes
    // return and the stencil turns from writing to testing.
    flush();
    target().stencil.back().inverted = inverted;
    m_maskPass = false;
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    m_alphaMin = kNoAlphaTest;
    glUniform1f(m_program.alphaMin, m_alphaMin);
    applyStencil();
}

void Gles2Renderer::endStencil()
{
    if (!m_ready || m_targets.empty() || target().stencil.empty()) return;
    flush();
    // The level's bit stays set in the plane; the next mask at this depth clears it before use.
    // Enclosing levels go on clipping.
    target().stencil.pop_back();
    m_maskPass = false;
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    m_alphaMin = kNoAlphaTest;
    glUniform1f(m_program.alphaMin, m_alphaMin);
    applyStencil();
}

void Gles2Renderer::pushClipRect(Rect r)
{
    if (!m_ready || m_targets.empty()) return;
    flush();
    TargetState& t = target();
    // A nested clip can only narrow the one around it. Where the two do not meet, as with 0–100
    // and 150–200, the width becomes 0 and nothing is drawn until the clip is popped.
    if (!t.clips.empty()) {
        const Rect& o = t.clips.back();
        float x0 = std::max(r.getMinX(), o.getMinX()), y0 = std::max(r.getMinY(), o.getMinY());
        float x1 = std::min(r.getMaxX(), o.getMaxX()), y1 = std::min(r.getMaxY(), o.getMaxY());
        r = Rect(x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0));
    }
    t.clips.push_back(r);
    applyScissor();
}

void Gles2Renderer::popClipRect()
{
    if (!m_ready || m_targets.empty() || target().clips.empty()) return;
    // What is waiting was drawn under this clip, so it goes out before the scissor changes.
    flush();
    target().clips.pop_back();
    applyScissor();
}

// --- render to texture -------------------------------------------------------------

bool Gles2Renderer::beginRenderToTexture(Texture& tex)
{
    if (!m_ready || m_targets.empty()) return false;
    flush();
    const TargetState& frame = m_targets.front();
    int w = int(frame.pixels.width), h = int(frame.pixels.height);
    GlTextureData* data = m_uploads.liveData(tex);
    // A target of the right size is used again; after a change of size or a lost context a new one
    // is made.
    if (!data || !data->isTarget || data->width != w || data->height != h) {
        auto fresh = std::make_unique<GlTextureData>(m_life);
        data = fresh.get();
        tex.setBackendData(std::move(fresh));
        data->isTarget = true;
        data->width = w;
        data->height = h;
        glGenTextures(1, &data->name);
        glBindTexture(GL_TEXTURE_2D, data->name);
        setTextureParams();
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        if (!makeFramebuffer(data->fbo, data->name, &data->depthStencil, w, h, m_packedDepthStencil)) {
            log("GLES2 renderer: render target %dx%d is incomplete", w, h);
            tex.setBackendData(nullptr);
            // makeFramebuffer left its own framebuffer bound, so the target in use is bound again.
            // No target was pushed, so the caller must not call endRenderToTexture after false.
            applyTarget();
            return false;
        }
    }
    TargetState t;
    t.fbo = data->fbo;
    t.pixels = frame.pixels;
    t.visible = frame.visible;
    t.flipped = true;
    // The new entry has no clips or masks, so the clear below reaches the whole texture; those of
    // the outer target wait further down the stack.
    m_targets.push_back(t);
    m_maskPass = false;
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    applyTarget();
    glStencilMask(0xff);
    // Starts fully transparent, so that only what is drawn covers anything when the texture is
    // drawn later.
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    glClearColor(0, 0, 0, 1);
    return true;
}

void Gles2Renderer::endRenderToTexture()
{
    // The frame's own entry is never popped here. The batch is flushed while the texture is still
    // bound, then the outer target gets back its clips, masks and shade.
    if (!m_ready || m_targets.size() < 2) return;
    flush();
    m_targets.pop_back();
    applyTarget();
}

} // namespace eng
