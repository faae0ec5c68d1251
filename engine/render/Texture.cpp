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
    : m_key(key), m_picture(std::move(key), std::move(fullPath), width, height)
{
}

Texture::Texture(std::string key, int width, int height, std::vector<uint8_t> rgba)
    : m_key(key), m_picture(std::move(key), width, height, std::move(rgba))
{
}

Texture::Texture(std::string key, RefPtr<Texture> page, Rect pixels, Size content)
    : m_key(key), m_picture(std::move(key), "", int(std::lround(content.width)), int(std::lround(content.height))),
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

Texture::~Texture() = default;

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
