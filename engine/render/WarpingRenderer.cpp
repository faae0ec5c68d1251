/*
 * Bends what is drawn by a grid of points: each grid cell is two triangles, and whatever lies in a
 * triangle at rest is moved linearly to where that triangle is drawn. Quads are cut along these
 * triangles first, so they follow the bend inside their edges too, and all their pieces go to the
 * inner renderer in one call. Ready-made triangle lists only have their vertices moved. Both paths
 * must split cells along the same diagonal, or quads and triangle lists would no longer line up.
 */
#include "engine/render/WarpingRenderer.h"

#include "engine/render/Texture.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace eng {

namespace {

/// A polygon corner while cutting: rest position, texture coordinates and
/// colour as floats so cuts interpolate them.
struct Corner {
    // Colours keep their 0 to 255 range here; `toByte` rounds them back at the end.
    float x, y, u, v, r, g, b, a;
};

Corner lerp(const Corner& p, const Corner& q, float t)
{
    return {p.x + (q.x - p.x) * t, p.y + (q.y - p.y) * t, p.u + (q.u - p.u) * t, p.v + (q.v - p.v) * t,
            p.r + (q.r - p.r) * t, p.g + (q.g - p.g) * t, p.b + (q.b - p.b) * t, p.a + (q.a - p.a) * t};
}

/// A quad's corners cut by a convex polygon stay within this many corners.
constexpr size_t kMaxCorners = 12;
using Polygon = std::array<Corner, kMaxCorners>;

/// Keeps the part of `in` where a·x + b·y + c ≥ 0.
size_t clipHalfPlane(const Polygon& in, size_t n, float a, float b, float c, Polygon& out)
{
    // Walks every edge p→q, the closing one included: p is kept when inside, and a crossing point
    // is added when the two ends lie on different sides. With dp = 3 and dq = -1 the cut is at t =
    // 3/4; differing signs also mean the divisor is never zero. A convex polygon gains at most one
    // corner a cut, so a quad cut three times has at most 7.
    size_t m = 0;
    for (size_t k = 0; k < n; ++k) {
        const Corner& p = in[k];
        const Corner& q = in[(k + 1) % n];
        float dp = a * p.x + b * p.y + c, dq = a * q.x + b * q.y + c;
        if (dp >= 0 && m < kMaxCorners) out[m++] = p;
        if ((dp >= 0) != (dq >= 0) && m < kMaxCorners) out[m++] = lerp(p, q, dp / (dp - dq));
    }
    return m;
}

/// Keeps the part of `poly` inside the counter-clockwise triangle t0 t1 t2.
size_t clipTriangle(Polygon& poly, size_t n, Vec2 t0, Vec2 t1, Vec2 t2)
{
    // `clipHalfPlane` reads one polygon while writing the other, so they must not be the same
    // array.
    Polygon tmp;
    const Vec2 tri[3] = {t0, t1, t2};
    for (int e = 0; e < 3 && n > 0; ++e) {
        Vec2 p = tri[e], q = tri[(e + 1) % 3];
        // Inside is to the left of p→q.
        float a = -(q.y - p.y), b = q.x - p.x, c = -(a * p.x + b * p.y);
        n = clipHalfPlane(poly, n, a, b, c, tmp);
        poly = tmp;
    }
    return n;
}

// Twice the signed area of the triangle spanned by a and b; positive when b lies counter-clockwise
// from a.
float cross(Vec2 a, Vec2 b)
{
    return a.x * b.y - a.y * b.x;
}

/// Barycentric weights of `p` in triangle a b c (which must not be flat).
std::array<float, 3> barycentric(Vec2 p, Vec2 a, Vec2 b, Vec2 c)
{
    float d = cross(b - a, c - a);
    // Each weight is a ratio of areas: at p = b, `wb` is 1 and `wc` is 0. The three add up to 1,
    // so weighting moved corners with them maps the triangle linearly.
    float wb = cross(p - a, c - a) / d, wc = cross(b - a, p - a) / d;
    return {1 - wb - wc, wb, wc};
}

// Rounds before clamping, since interpolation can land slightly outside 0 to 255 and a bare cast
// would wrap.
uint8_t toByte(float f)
{
    return uint8_t(std::clamp(std::lround(f), 0L, 255L));
}

} // namespace

// At least one cell each way keeps the divisions by `m_columns` and `m_rows` valid. Grid corners
// run from 0 up to and including these counts, so 4 by 3 cells have 20 corners.
WarpingRenderer::WarpingRenderer(Renderer& inner, Size area, int columns, int rows, const std::vector<Vec2>& drawn)
    : m_inner(inner), m_area(area), m_columns(std::max(1, columns)), m_rows(std::max(1, rows)), m_drawn(drawn)
{
}

Vec2 WarpingRenderer::rest(int i, int j) const
{
    // In an 800 by 600 area of 4 by 3 cells, corner (1, 2) rests at (200, 400).
    return {m_area.width * float(i) / float(m_columns), m_area.height * float(j) / float(m_rows)};
}

Vec2 WarpingRenderer::warp(Vec2 p) const
{
    float cw = m_area.width / float(m_columns), ch = m_area.height / float(m_rows);
    // The clamp gives points on the far edge or outside the area to the nearest border cell, whose
    // linear map then simply extends beyond it. With cells 200 wide and 4 columns, x = 800 floors
    // to 4 and becomes column 3.
    int i = std::clamp(int(std::floor(p.x / cw)), 0, m_columns - 1);
    int j = std::clamp(int(std::floor(p.y / ch)), 0, m_rows - 1);
    // Each cell is split along its upper-left to lower-right diagonal:
    // triangles (i, j) (i+1, j) (i, j+1) and (i, j+1) (i+1, j) (i+1, j+1).
    float fx = p.x / cw - float(i), fy = p.y / ch - float(j);
    Vec2 ra, rb, rc, da, db, dc;
    // Offsets of 0.75 each way add up to 1.5 and pick the second triangle. On the diagonal either
    // would do, as both share its two corners.
    if (fx + fy <= 1) {
        ra = rest(i, j), rb = rest(i + 1, j), rc = rest(i, j + 1);
        da = drawn(i, j), db = drawn(i + 1, j), dc = drawn(i, j + 1);
    } else {
        ra = rest(i, j + 1), rb = rest(i + 1, j), rc = rest(i + 1, j + 1);
        da = drawn(i, j + 1), db = drawn(i + 1, j), dc = drawn(i + 1, j + 1);
    }
    auto w = barycentric(p, ra, rb, rc);
    return da * w[0] + db * w[1] + dc * w[2];
}

void WarpingRenderer::drawQuad(Texture* texture, const QuadVertex (&in)[4], BlendFunc blend)
{
    // Only the part of a packed picture that shows is cut and warped.
    QuadVertex cut[4];
    // `v` is another name for `cut`, so it holds nothing until `quadToDraw` has filled it.
    const QuadVertex(&v)[4] = cut;
    if (!quadToDraw(texture, in, blend, m_inner.countsTransparentPixels(), cut)) return;
    // The quad as a polygon in order around its edge.
    auto corner = [](const QuadVertex& q) {
        return Corner{q.pos.x,          q.pos.y,         q.u, q.v, float(q.color.r), float(q.color.g),
                      float(q.color.b), float(q.color.a)};
    };
    Polygon quad{};
    quad[0] = corner(v[0]);
    quad[1] = corner(v[1]);
    // The last two corners are swapped because the input goes lower-left, lower-right, upper-left,
    // upper-right; in that order the outline would cross itself.
    quad[2] = corner(v[3]);
    quad[3] = corner(v[2]);
    // Twice the signed area: its size finds flat quads, which have nothing to draw, and its sign
    // tells the winding. Cutting keeps corner order, so all pieces share the winding set here.
    float area2 = 0;
    for (size_t k = 0; k < 4; ++k)
        area2 += quad[k].x * quad[(k + 1) % 4].y - quad[(k + 1) % 4].x * quad[k].y;
    if (std::fabs(area2) < 1e-6f) return;
    if (area2 < 0) std::reverse(quad.begin(), quad.begin() + 4); // counter-clockwise

    float minX = std::numeric_limits<float>::max(), minY = minX, maxX = -minX, maxY = -minX;
    for (size_t k = 0; k < 4; ++k) {
        minX = std::min(minX, quad[k].x), maxX = std::max(maxX, quad[k].x);
        minY = std::min(minY, quad[k].y), maxY = std::max(maxY, quad[k].y);
    }
    float cw = m_area.width / float(m_columns), ch = m_area.height / float(m_rows);
    // Only cells the quad's bounding box touches are visited: x from 250 to 450 with cells 200
    // wide gives columns 1 and 2. A quad wholly outside leaves an empty range, and parts outside
    // the area fall in no cell and are not drawn.
    int i0 = std::max(0, int(std::floor(minX / cw))), i1 = std::min(m_columns - 1, int(std::floor(maxX / cw)));
    int j0 = std::max(0, int(std::floor(minY / ch))), j1 = std::min(m_rows - 1, int(std::floor(maxY / ch)));

    m_vertices.clear();
    m_indices.clear();
    auto emit = [&](const Polygon& poly, size_t n, Vec2 ra, Vec2 rb, Vec2 rc, Vec2 da, Vec2 db, Vec2 dc) {
        // Indices are 16-bit, so a piece that would take the list past 65535 vertices is left out.
        if (n < 3 || m_vertices.size() + n > std::numeric_limits<uint16_t>::max()) return;
        auto base = uint16_t(m_vertices.size());
        for (size_t k = 0; k < n; ++k) {
            const Corner& c = poly[k];
            auto w = barycentric({c.x, c.y}, ra, rb, rc);
            Vec2 pos = da * w[0] + db * w[1] + dc * w[2];
            m_vertices.push_back({pos, c.u, c.v, Color4B(toByte(c.r), toByte(c.g), toByte(c.b), toByte(c.a))});
        }
        // A convex piece becomes a fan around its first corner: 5 corners give (0, 1, 2), (0, 2,
        // 3) and (0, 3, 4).
        for (size_t k = 1; k + 1 < n; ++k)
            m_indices.insert(m_indices.end(), {base, uint16_t(base + k), uint16_t(base + k + 1)});
    };
    for (int j = j0; j <= j1; ++j) {
        for (int i = i0; i <= i1; ++i) {
            // Cutting overwrites its polygon, so each half starts from a fresh copy of the whole
            // quad. Both triangles are passed counter-clockwise, as `clipTriangle` requires.
            Polygon lower = quad, upper = quad;
            size_t nl = clipTriangle(lower, 4, rest(i, j), rest(i + 1, j), rest(i, j + 1));
            emit(lower, nl, rest(i, j), rest(i + 1, j), rest(i, j + 1), drawn(i, j), drawn(i + 1, j), drawn(i, j + 1));
            size_t nu = clipTriangle(upper, 4, rest(i, j + 1), rest(i + 1, j), rest(i + 1, j + 1));
            emit(upper, nu, rest(i, j + 1), rest(i + 1, j), rest(i + 1, j + 1), drawn(i, j + 1), drawn(i + 1, j),
                 drawn(i + 1, j + 1));
        }
    }
    if (!m_indices.empty()) m_inner.drawTriangles(texture, m_vertices, m_indices, blend);
}

void WarpingRenderer::fillScreen(Color4B color)
{
    // The quad covers the area at rest, so the fill takes on the bent outline rather than the full
    // rectangle.
    QuadVertex q[4] = {{{0, 0}, 0, 1, color},
                       {{m_area.width, 0}, 1, 1, color},
                       {{0, m_area.height}, 0, 0, color},
                       {{m_area.width, m_area.height}, 1, 0, color}};
    drawQuad(nullptr, q, BlendFunc::ALPHA_NON_PREMULTIPLIED);
}

void WarpingRenderer::drawTriangles(Texture* texture, const std::vector<QuadVertex>& vertices,
                                    const std::vector<uint16_t>& indices, BlendFunc blend)
{
    // Works on a copy, as the caller's vertices are const. Edges between moved vertices stay
    // straight, so a triangle spanning several cells does not bend inside.
    std::vector<QuadVertex> moved = vertices;
    for (QuadVertex& q : moved)
        q.pos = warp(q.pos);
    m_inner.drawTriangles(texture, moved, indices, blend);
}

} // namespace eng
