#include "engine/render/gles2/Gles2Renderer.h"

#include "engine/base/Log.h"
#include "engine/render/Texture.h"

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

const char* kVertexShader = R"(
attribute vec2 a_pos;
attribute vec2 a_uv;
attribute vec4 a_color;
uniform vec4 u_proj;
varying vec2 v_uv;
varying vec4 v_color;
void main() {
    gl_Position = vec4(a_pos * u_proj.xy + u_proj.zw, 0.0, 1.0);
    v_uv = a_uv;
    v_color = a_color;
}
)";

const char* kFragmentShader = R"(
precision mediump float;
uniform sampler2D u_tex;
uniform float u_alphaMin;
uniform float u_keep;
uniform float u_ceiling;
varying vec2 v_uv;
varying vec4 v_color;
void main() {
    vec4 c = texture2D(u_tex, v_uv) * v_color;
    if (c.a <= u_alphaMin) discard;
    gl_FragColor = u_ceiling > 0.5 ? vec4(u_keep) : vec4(c.rgb * u_keep, c.a);
}
)";

/// The GL side of a Texture: its texture name, and for render targets the
/// framebuffer object drawing into it.
class GlTextureData : public TextureBackendData {
public:
    explicit GlTextureData(std::shared_ptr<Gles2Renderer::Life> life) : m_life(std::move(life)) {}
    ~GlTextureData() override
    {
        if (!m_life->alive) return;
        if (fbo) glDeleteFramebuffers(1, &fbo);
        if (depthStencil) glDeleteRenderbuffers(1, &depthStencil);
        if (name) glDeleteTextures(1, &name);
    }
    GLuint name = 0;
    uint32_t version = 0;
    int rowsDone = -1; ///< rows on the GL so far while a picture goes up in strips; -1: all of it
    GLuint fbo = 0, depthStencil = 0;
    int width = 0, height = 0;
    bool isTarget = false;
    const std::shared_ptr<Gles2Renderer::Life>& life() const { return m_life; }

private:
    std::shared_ptr<Gles2Renderer::Life> m_life;
};

GLuint compile(GLenum type, const char* src, std::string& error)
{
    GLuint s = glCreateShader(type);
    glShaderSource(s, 1, &src, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char buf[512] = {};
        glGetShaderInfoLog(s, sizeof buf, nullptr, buf);
        error = std::string("shader: ") + buf;
        glDeleteShader(s);
        return 0;
    }
    return s;
}

void setTextureParams()
{
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

/// A stencil buffer attached to the framebuffer object bound now: stencil
/// alone where the driver takes it (nothing tests depth, and a depth plane
/// would cost three bytes a pixel), else a packed depth and stencil buffer.
bool attachStencil(GLuint& depthStencil, int w, int h, bool packed)
{
    glGenRenderbuffers(1, &depthStencil);
    glBindRenderbuffer(GL_RENDERBUFFER, depthStencil);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_STENCIL_INDEX8, w, h);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depthStencil);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE) return true;
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, 0);
    if (packed) {
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8_OES, w, h);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depthStencil);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depthStencil);
    } else {
        glRenderbufferStorage(GL_RENDERBUFFER, GL_STENCIL_INDEX8, w, h);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depthStencil);
    }
    return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
}

/// A new framebuffer object drawing into the colour texture `colour`, with a
/// stencil buffer when `depthStencil` is given.
bool makeFramebuffer(GLuint& fbo, GLuint colour, GLuint* depthStencil, int w, int h, bool packed)
{
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colour, 0);
    if (depthStencil) return attachStencil(*depthStencil, w, h, packed);
    return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
}

/// Area of triangle a b c inside the rectangle (0, 0)–`box`.
double visibleTriangleArea(Vec2 a, Vec2 b, Vec2 c, Size box)
{
    constexpr size_t kMax = 8;
    Vec2 poly[kMax] = {a, b, c}, next[kMax];
    size_t n = 3;
    // Keep the side where s · (coordinate) ≤ s · limit, edge by edge.
    const struct {
        bool x;
        float limit, sign;
    } edges[4] = {{true, 0, -1}, {true, box.width, 1}, {false, 0, -1}, {false, box.height, 1}};
    for (const auto& e : edges) {
        size_t m = 0;
        for (size_t k = 0; k < n; ++k) {
            Vec2 p = poly[k], q = poly[(k + 1) % n];
            float dp = e.sign * ((e.x ? p.x : p.y) - e.limit), dq = e.sign * ((e.x ? q.x : q.y) - e.limit);
            if (dp <= 0 && m < kMax) next[m++] = p;
            if ((dp <= 0) != (dq <= 0) && m < kMax) next[m++] = p + (q - p) * (dp / (dp - dq));
        }
        n = m;
        std::copy(next, next + m, poly);
        if (n < 3) return 0;
    }
    double twice = 0;
    for (size_t k = 0; k < n; ++k)
        twice += double(poly[k].x) * poly[(k + 1) % n].y - double(poly[(k + 1) % n].x) * poly[k].y;
    return std::fabs(twice) / 2;
}

} // namespace

Gles2Renderer::Gles2Renderer() : m_life(std::make_shared<Life>()) {}

Gles2Renderer::~Gles2Renderer()
{
    releaseGL();
}

void Gles2Renderer::releaseGL()
{
    if (m_ready) {
        destroyFrameBuffer();
        GLuint bufs[] = {m_quadVbo, m_quadIbo, m_triVbo, m_triIbo};
        glDeleteBuffers(4, bufs);
        glDeleteTextures(1, &m_white);
        glDeleteProgram(m_program);
    }
    m_ready = false;
    m_haveFrame = false;
    m_life->alive = false;
    m_life = std::make_shared<Life>();
    m_targets.clear();
    m_batch.clear();
    m_batchIndices.clear();
}

void Gles2Renderer::contextLost()
{
    m_frameFbo = m_frameColor = m_frameStencil = 0;
    m_frameW = m_frameH = 0;
    m_quadVbo = m_quadIbo = m_triVbo = m_triIbo = 0;
    m_white = 0;
    m_program = 0;
    m_ready = false; // nothing to delete: releaseGL then only resets the rest
    releaseGL();
}

bool Gles2Renderer::initGL(bool offscreenFrames, std::string* whyNot)
{
    std::string error;
    auto fail = [&](const std::string& why) {
        if (whyNot) *whyNot = why;
        return false;
    };
    if (!glGetString(GL_VERSION)) return fail("no current GL context");
    GLuint vs = compile(GL_VERTEX_SHADER, kVertexShader, error);
    GLuint fs = vs ? compile(GL_FRAGMENT_SHADER, kFragmentShader, error) : 0;
    if (!vs || !fs) {
        if (vs) glDeleteShader(vs);
        return fail(error);
    }
    m_program = glCreateProgram();
    glAttachShader(m_program, vs);
    glAttachShader(m_program, fs);
    glBindAttribLocation(m_program, 0, "a_pos");
    glBindAttribLocation(m_program, 1, "a_uv");
    glBindAttribLocation(m_program, 2, "a_color");
    glLinkProgram(m_program);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint linked = 0;
    glGetProgramiv(m_program, GL_LINK_STATUS, &linked);
    if (!linked) {
        glDeleteProgram(m_program);
        m_program = 0;
        return fail("shader program does not link");
    }
    m_locProj = glGetUniformLocation(m_program, "u_proj");
    m_locTex = glGetUniformLocation(m_program, "u_tex");
    m_locAlphaMin = glGetUniformLocation(m_program, "u_alphaMin");
    m_locKeep = glGetUniformLocation(m_program, "u_keep");
    m_locCeiling = glGetUniformLocation(m_program, "u_ceiling");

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
    m_blendMin = ext && std::strstr(ext, "GL_EXT_blend_minmax");
    m_offscreen = offscreenFrames;
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    m_ready = true;
    if (GLenum e = glGetError(); e != GL_NO_ERROR) log("GLES2 renderer: GL error 0x%x during set-up", e);
    return true;
}

void Gles2Renderer::ensureFrameBuffer(int w, int h)
{
    if (m_frameFbo && w == m_frameW && h == m_frameH) return;
    destroyFrameBuffer();
    glGenTextures(1, &m_frameColor);
    glBindTexture(GL_TEXTURE_2D, m_frameColor);
    setTextureParams();
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    if (!makeFramebuffer(m_frameFbo, m_frameColor, nullptr, w, h, m_packedDepthStencil))
        log("GLES2 renderer: offscreen frame buffer %dx%d is incomplete", w, h);
    m_frameW = w;
    m_frameH = h;
}

void Gles2Renderer::ensureFrameStencil()
{
    m_maskThisFrame = true;
    if (!m_offscreen || m_frameStencil || !m_frameFbo) return;
    glBindFramebuffer(GL_FRAMEBUFFER, m_frameFbo);
    if (!attachStencil(m_frameStencil, m_frameW, m_frameH, m_packedDepthStencil)) {
        log("GLES2 renderer: no stencil plane for the %dx%d offscreen frame; masks clip nothing", m_frameW, m_frameH);
    }
    // A new plane holds anything: clear all of it, whatever the clip.
    glDisable(GL_SCISSOR_TEST);
    glStencilMask(0xff);
    glClearStencil(0);
    glClear(GL_STENCIL_BUFFER_BIT);
    applyTarget();
}

void Gles2Renderer::releaseFrameStencil()
{
    if (!m_frameStencil) return;
    glBindFramebuffer(GL_FRAMEBUFFER, m_frameFbo);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, 0);
    glDeleteRenderbuffers(1, &m_frameStencil);
    m_frameStencil = 0;
}

void Gles2Renderer::destroyFrameBuffer()
{
    if (m_frameFbo) glDeleteFramebuffers(1, &m_frameFbo);
    if (m_frameStencil) glDeleteRenderbuffers(1, &m_frameStencil);
    if (m_frameColor) glDeleteTextures(1, &m_frameColor);
    m_frameFbo = m_frameColor = m_frameStencil = 0;
    m_frameW = m_frameH = 0;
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
    int w = std::max(1, int(std::lround(pixels.width))), h = std::max(1, int(std::lround(pixels.height)));
    TargetState frame;
    if (m_offscreen) {
        ensureFrameBuffer(w, h);
        m_framesWithoutMask = m_maskThisFrame ? 0 : m_framesWithoutMask + 1;
        if (m_framesWithoutMask > kStencilIdleFrames) releaseFrameStencil();
        frame.fbo = m_frameFbo;
    }
    m_maskThisFrame = false;
    frame.pixels = {float(w), float(h)};
    frame.visible = visible;
    m_targets.push_back(frame);

    glUseProgram(m_program);
    glUniform1i(m_locTex, 0);
    m_alphaMin = kNoAlphaTest;
    glUniform1f(m_locAlphaMin, m_alphaMin);
    m_keep = 1;
    m_colourBlendLastFrame = m_colourBlendSeen;
    m_colourBlendSeen = false;
    m_addingBlendLastFrame = m_addingBlendSeen;
    m_addingBlendSeen = false;
    glUniform1f(m_locCeiling, 0);
    glEnable(GL_BLEND);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    applyTarget();
    glStencilMask(0xff);
    glClearColor(0, 0, 0, 1);
    glClearStencil(0);
    glClear(GL_COLOR_BUFFER_BIT | GL_STENCIL_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void Gles2Renderer::applyKeep()
{
    // Render targets are drawn unshaded: the shade reaches them once, when
    // they are drawn into the frame.
    glUniform1f(m_locKeep, m_targets.size() == 1 ? m_keep : 1.0f);
}

bool Gles2Renderer::shadeFrame(float amount)
{
    if (!m_ready || m_targets.size() != 1 || m_colourBlendLastFrame || (m_addingBlendLastFrame && !m_blendMin))
        return false;
    flush();
    m_keep = 1 - std::clamp(amount, 0.0f, 1.0f);
    applyKeep();
    return true;
}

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

void Gles2Renderer::applyProjection()
{
    const TargetState& t = target();
    float vw = std::max(1.0f, t.visible.width), vh = std::max(1.0f, t.visible.height);
    if (t.flipped) {
        glUniform4f(m_locProj, 2 / vw, -2 / vh, -1, 1);
    } else {
        glUniform4f(m_locProj, 2 / vw, 2 / vh, -1, -1);
    }
}

void Gles2Renderer::applyScissor()
{
    const TargetState& t = target();
    if (t.clips.empty()) {
        glDisable(GL_SCISSOR_TEST);
        return;
    }
    Rect r = t.clips.back();
    float kx = t.pixels.width / std::max(1.0f, t.visible.width);
    float ky = t.pixels.height / std::max(1.0f, t.visible.height);
    float x0 = std::floor(r.getMinX() * kx + 0.5f), x1 = std::floor(r.getMaxX() * kx + 0.5f);
    float y0 = r.getMinY(), y1 = r.getMaxY();
    if (t.flipped) {
        float vh = t.visible.height;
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
    if (m_maskPass) {
        uint8_t bit = t.stencil.back().bit;
        glStencilMask(bit);
        glStencilFunc(GL_ALWAYS, bit, bit);
        glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
        return;
    }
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
    auto readsColour = [](uint32_t f) {
        return f == GL_SRC_COLOR || f == GL_ONE_MINUS_SRC_COLOR || f == GL_DST_COLOR || f == GL_ONE_MINUS_DST_COLOR;
    };
    if (readsColour(blend.src) || readsColour(blend.dst)) m_colourBlendSeen = true;
    if (!(blend == BlendFunc::ALPHA_NON_PREMULTIPLIED)) m_addingBlendSeen = true;
    // Alpha accumulates as "over", so render targets end up premultiplied.
    glBlendFuncSeparate(GLenum(blend.src), GLenum(blend.dst), GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}

namespace {
constexpr int kStripRows = Texture::kStripRows;
constexpr int kBandRows = Texture::kBandRows;

/// `texture`'s GL texture made (or made again) at its full size with no
/// pixels yet, bound, ready for its first strip.
GlTextureData* startStrips(Texture& texture, GlTextureData* data, const std::shared_ptr<Gles2Renderer::Life>& life)
{
    if (!data) {
        auto fresh = std::make_unique<GlTextureData>(life);
        data = fresh.get();
        texture.setBackendData(std::move(fresh));
    }
    if (!data->name) glGenTextures(1, &data->name);
    glBindTexture(GL_TEXTURE_2D, data->name);
    setTextureParams();
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, texture.width(), texture.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    data->version = texture.version();
    data->width = texture.width();
    data->height = texture.height();
    data->rowsDone = 0;
    return data;
}

/// Copies rows handed over by a picture's stream into the bound texture.
auto stripsInto(int width)
{
    return [width](int first, const uint8_t* rows, int count) {
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, first, width, count, GL_RGBA, GL_UNSIGNED_BYTE, rows);
    };
}
} // namespace

unsigned Gles2Renderer::glNameOf(const Texture& texture)
{
    const Texture& own = texture.page() ? *texture.page() : texture;
    auto* data = dynamic_cast<GlTextureData*>(own.backendData());
    return data ? data->name : 0;
}

unsigned Gles2Renderer::textureName(Texture* texture)
{
    if (!texture) return m_white;
    if (texture->page()) texture = texture->page();
    auto* data = dynamic_cast<GlTextureData*>(texture->backendData());
    if (data && data->life() != m_life) {
        // Uploaded into a context that is gone.
        texture->setBackendData(nullptr);
        data = nullptr;
    }
    if (data && (data->isTarget || (data->version == texture->version() && data->rowsDone < 0))) return data->name;
    if (data && data->version == texture->version() && texture->isStreaming()) {
        // Drawn while coming from its file in strips: the rest now.
        glBindTexture(GL_TEXTURE_2D, data->name);
        int n = 0;
        do {
            n = texture->streamNextRows(kBandRows, stripsInto(data->width));
        } while (n > 0 && texture->isStreaming()); // the stream closes with its last rows
        if (n > 0) {
            data->rowsDone = -1;
            return data->name;
        }
        data = nullptr; // the file went bad on the way: the usual way below reports it
        texture->setBackendData(nullptr);
    }
    if (data && data->version == texture->version()) {
        // Drawn while going up in strips: the rest now.
        const std::vector<uint8_t>& px = texture->pixelsLeftToCopy();
        glBindTexture(GL_TEXTURE_2D, data->name);
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, data->rowsDone, data->width, data->height - data->rowsDone, GL_RGBA,
                        GL_UNSIGNED_BYTE, px.data() + size_t(data->rowsDone) * size_t(data->width) * 4);
        data->rowsDone = -1;
        texture->releasePixels();
        return data->name;
    }
    if (!data) {
        auto fresh = std::make_unique<GlTextureData>(m_life);
        data = fresh.get();
        texture->setBackendData(std::move(fresh));
    }
    if (!data->name) glGenTextures(1, &data->name);
    glBindTexture(GL_TEXTURE_2D, data->name);
    setTextureParams();
    int w = texture->width(), h = texture->height();
    // A big picture first needed by a draw (nothing decoded it ahead) goes
    // straight from its file to the GL a strip at a time, never held whole.
    if (texture->isStreamedFromFile() && !texture->hasPendingDecode() && w > 0) {
        data = startStrips(*texture, data, m_life);
        if (texture->streamRows(kBandRows, stripsInto(w))) {
            data->rowsDone = -1;
            return data->name;
        }
    }
    const std::vector<uint8_t>& px = texture->pixels();
    w = texture->width(), h = texture->height();
    if (w > 0 && h > 0 && px.size() >= size_t(w) * size_t(h) * 4) {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    } else {
        const uint8_t clear[4] = {0, 0, 0, 0};
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, clear);
    }
    data->version = texture->version();
    data->width = w;
    data->height = h;
    data->rowsDone = -1;
    texture->releasePixels(); // GL has its copy now
    return data->name;
}

bool Gles2Renderer::upload(Texture& texture)
{
    if (!m_ready || texture.page()) return true;
    flush();
    auto* data = dynamic_cast<GlTextureData*>(texture.backendData());
    if (data && data->life() != m_life) {
        texture.setBackendData(nullptr);
        data = nullptr;
    }
    if (data && (data->isTarget || (data->version == texture.version() && data->rowsDone < 0))) return true;
    if (!texture.hasPendingDecode() && texture.isStreamedFromFile()) return uploadFromFile(texture);
    const bool continuing = data && data->version == texture.version() && data->rowsDone > 0;
    const std::vector<uint8_t>& px = continuing ? texture.pixelsLeftToCopy() : texture.pixels();
    const int w = texture.width(), h = texture.height();
    if (w <= 0 || h <= kStripRows || px.size() < size_t(w) * size_t(h) * 4) {
        textureName(&texture); // small enough (or a placeholder): at once
        return true;
    }
    if (!data || data->version != texture.version()) {
        data = startStrips(texture, data, m_life);
    } else {
        glBindTexture(GL_TEXTURE_2D, data->name);
    }
    const int rows = std::min(kStripRows, h - data->rowsDone);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, data->rowsDone, w, rows, GL_RGBA, GL_UNSIGNED_BYTE,
                    px.data() + size_t(data->rowsDone) * size_t(w) * 4);
    data->rowsDone += rows;
    if (data->rowsDone < h) {
        texture.releaseCopiedRows(data->rowsDone);
        return false;
    }
    data->rowsDone = -1;
    texture.releasePixels();
    return true;
}

bool Gles2Renderer::uploadFromFile(Texture& texture)
{
    auto* data = dynamic_cast<GlTextureData*>(texture.backendData());
    const int w = texture.width(), h = texture.height();
    if (!data || data->version != texture.version() || data->rowsDone <= 0 || !texture.isStreaming()) {
        // From the top (again, after a lost context).
        texture.endStream();
        data = startStrips(texture, data, m_life);
    } else {
        glBindTexture(GL_TEXTURE_2D, data->name);
    }
    // A strip's worth of rows, a band at a time; the stream closes with its
    // last rows.
    int n = 0, rows = 0;
    do {
        n = texture.streamNextRows(kBandRows, stripsInto(w));
        rows += std::max(n, 0);
    } while (n > 0 && rows < kStripRows && texture.isStreaming());
    if (n < 0) {
        // Not a file that reads in strips after all (or a damaged one): the
        // usual way, which shows the placeholder for damage.
        texture.setBackendData(nullptr);
        textureName(&texture);
        return true;
    }
    data->rowsDone += rows;
    if (data->rowsDone < h) return false;
    data->rowsDone = -1;
    return true;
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
    for (const QuadVertex& q : v) {
        left = std::min(left, q.pos.x), right = std::max(right, q.pos.x);
        bottom = std::min(bottom, q.pos.y), top = std::max(top, q.pos.y);
    }
    const Size& seen = target().visible;
    if (right <= 0 || top <= 0 || left >= seen.width || bottom >= seen.height) return;
    if (texture && texture->page()) {
        // A packed picture: the same quad on its page's rectangle.
        QuadVertex onPage[4];
        for (int k = 0; k < 4; ++k) {
            onPage[k] = v[k];
            onPage[k].u = texture->pageU(v[k].u);
            onPage[k].v = texture->pageV(v[k].v);
        }
        append(textureName(texture->page()), onPage, 4, kQuadIndices, 6, blend);
    } else {
        append(textureName(texture), v, 4, kQuadIndices, 6, blend);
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
        m_onPage = vertices;
        for (QuadVertex& q : m_onPage) {
            q.u = texture->pageU(q.u);
            q.v = texture->pageV(q.v);
        }
        append(textureName(texture->page()), m_onPage.data(), m_onPage.size(), indices.data(), indices.size(), blend);
    } else {
        append(textureName(texture), vertices.data(), vertices.size(), indices.data(), indices.size(), blend);
    }
    if (!m_batching) flush();
}

void Gles2Renderer::append(unsigned name, const QuadVertex* v, size_t nv, const uint16_t* idx, size_t ni,
                           BlendFunc blend)
{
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
        m_batchIndices.push_back(i < nv ? uint16_t(base + i) : base);
    }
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
    ++m_quads;
}

void Gles2Renderer::flush()
{
    if (m_batch.empty()) return;
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, m_batchTexture);
    applyBlend(m_batchBlend);
    glBindBuffer(GL_ARRAY_BUFFER, m_quadVbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(m_batch.size() * sizeof(GpuVertex)), m_batch.data(), GL_STREAM_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_quadIbo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(m_batchIndices.size() * sizeof(uint16_t)), m_batchIndices.data(),
                 GL_STREAM_DRAW);
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(GpuVertex), bufferOffset(offsetof(GpuVertex, x)));
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(GpuVertex), bufferOffset(offsetof(GpuVertex, u)));
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(GpuVertex), bufferOffset(offsetof(GpuVertex, r)));
    glDrawElements(GL_TRIANGLES, GLsizei(m_batchIndices.size()), GL_UNSIGNED_SHORT, nullptr);
    ++m_drawCalls;
    if (m_keep < 1 && m_targets.size() == 1 && !m_maskPass && m_blendMin &&
        !(m_batchBlend == BlendFunc::ALPHA_NON_PREMULTIPLIED)) {
        // Under a shade every pixel stays at most the shade's share, as it
        // would end under the black quad, except where a blend that adds
        // (additive, premultiplied) went past it: what the quad path clamps
        // at full colour. Cap those pixels at the share again.
        constexpr GLenum kBlendMin = 0x8007; // GL_MIN_EXT
        glBlendEquation(kBlendMin);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_FALSE);
        glUniform1f(m_locCeiling, 1);
        glDrawElements(GL_TRIANGLES, GLsizei(m_batchIndices.size()), GL_UNSIGNED_SHORT, nullptr);
        ++m_drawCalls;
        m_pixelsFilled += m_batchPixels;
        glUniform1f(m_locCeiling, 0);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glBlendEquation(GL_FUNC_ADD);
    }
    m_batchPixels = 0;
    m_batch.clear();
    m_batchIndices.clear();
}

void Gles2Renderer::fillScreen(Color4B color)
{
    if (!m_ready || m_targets.empty()) return;
    Size v = target().visible;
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
    m_lastDrawCalls = m_drawCalls;
    m_lastQuads = m_quads;
    m_lastPixelsFilled = m_pixelsFilled;
}

bool Gles2Renderer::readPixels(int& width, int& height, std::vector<uint8_t>& rgba)
{
    return readPixelRows(0, std::numeric_limits<int>::max(), width, height, rgba);
}

bool Gles2Renderer::readPixelRows(int top, int rows, int& width, int& height, std::vector<uint8_t>& rgba)
{
    if (!m_ready || !m_haveFrame) return false;
    flush();
    GLuint fbo = m_offscreen ? m_frameFbo : 0;
    int w = m_offscreen ? m_frameW : 0, h = m_offscreen ? m_frameH : 0;
    if (!m_offscreen) {
        GLint vp[4] = {};
        glGetIntegerv(GL_VIEWPORT, vp);
        w = vp[2];
        h = vp[3];
    }
    if (w <= 0 || h <= 0 || top < 0 || top >= h || rows <= 0) return false;
    const int n = std::min(rows, h - top);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    rgba.assign(size_t(w) * size_t(n) * 4, 0);
    // GL counts rows up from the bottom edge.
    glReadPixels(0, h - top - n, w, n, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    if (!m_targets.empty()) glBindFramebuffer(GL_FRAMEBUFFER, target().fbo);
    if (glGetError() != GL_NO_ERROR) return false;
    // Turned over in place: the band's top row first.
    const size_t row = size_t(w) * 4;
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
    uint8_t bit = uint8_t(1u << std::min(level, kStencilBits - 1));
    if (m_targets.size() == 1) ensureFrameStencil();
    t.stencil.push_back({bit, false});
    m_maskPass = true;
    glEnable(GL_STENCIL_TEST);
    glStencilMask(bit);
    glClear(GL_STENCIL_BUFFER_BIT);
    applyStencil();
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    m_alphaMin = alphaThreshold < 1 ? alphaThreshold : kNoAlphaTest;
    glUniform1f(m_locAlphaMin, m_alphaMin);
}

void Gles2Renderer::beginStencilContent(bool inverted)
{
    if (!m_ready || m_targets.empty() || target().stencil.empty()) return;
    flush();
    target().stencil.back().inverted = inverted;
    m_maskPass = false;
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    m_alphaMin = kNoAlphaTest;
    glUniform1f(m_locAlphaMin, m_alphaMin);
    applyStencil();
}

void Gles2Renderer::endStencil()
{
    if (!m_ready || m_targets.empty() || target().stencil.empty()) return;
    flush();
    target().stencil.pop_back();
    m_maskPass = false;
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    m_alphaMin = kNoAlphaTest;
    glUniform1f(m_locAlphaMin, m_alphaMin);
    applyStencil();
}

void Gles2Renderer::pushClipRect(Rect r)
{
    if (!m_ready || m_targets.empty()) return;
    flush();
    TargetState& t = target();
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
    auto* data = dynamic_cast<GlTextureData*>(tex.backendData());
    if (!data || data->life() != m_life || !data->isTarget || data->width != w || data->height != h) {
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
            applyTarget();
            return false;
        }
    }
    TargetState t;
    t.fbo = data->fbo;
    t.pixels = frame.pixels;
    t.visible = frame.visible;
    t.flipped = true;
    m_targets.push_back(t);
    m_maskPass = false;
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    applyTarget();
    glStencilMask(0xff);
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    glClearColor(0, 0, 0, 1);
    return true;
}

void Gles2Renderer::endRenderToTexture()
{
    if (!m_ready || m_targets.size() < 2) return;
    flush();
    m_targets.pop_back();
    applyTarget();
}

} // namespace eng
