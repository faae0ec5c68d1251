#pragma once
#include "engine/render/Renderer.h"

#include <vector>

namespace eng {

/// Passes drawing on to another renderer with every picture bent through a
/// grid: the design rectangle (0, 0)–`area` is cut into `columns` × `rows`
/// cells, each split into two triangles, and a point at rest inside a
/// triangle is drawn at the same barycentric place in that triangle's
/// moved corners. Quads are cut along the grid exactly, so a picture bends
/// the way a snapshot of it would, without drawing it into a window-sized
/// texture first. What lies outside the rectangle is not drawn (the grid is
/// all there is). Clipping, masks and render targets pass through unbent.
class WarpingRenderer : public Renderer {
public:
    /// `drawn` holds (columns + 1) × (rows + 1) vertices, row by row from
    /// the bottom: where vertex (i, j), at rest at (area.w · i / columns,
    /// area.h · j / rows), is drawn. It must outlive this renderer.
    WarpingRenderer(Renderer& inner, Size area, int columns, int rows, const std::vector<Vec2>& drawn);

    void beginFrame(Size pixels, Size visible) override { m_inner.beginFrame(pixels, visible); }
    void drawQuad(Texture* texture, const QuadVertex (&v)[4], BlendFunc blend) override;
    void fillScreen(Color4B color) override;
    void endFrame() override { m_inner.endFrame(); }
    bool isReal() const override { return m_inner.isReal(); }
    bool countsTransparentPixels() const override { return m_inner.countsTransparentPixels(); }

    void beginStencilMask(float alphaThreshold) override { m_inner.beginStencilMask(alphaThreshold); }
    void beginStencilContent(bool inverted) override { m_inner.beginStencilContent(inverted); }
    void endStencil() override { m_inner.endStencil(); }
    void pushClipRect(Rect designRect) override { m_inner.pushClipRect(designRect); }
    void popClipRect() override { m_inner.popClipRect(); }
    bool beginRenderToTexture(Texture& target) override { return m_inner.beginRenderToTexture(target); }
    void endRenderToTexture() override { m_inner.endRenderToTexture(); }
    /// Vertices are moved to where the grid draws them; triangles are not cut.
    void drawTriangles(Texture* texture, const std::vector<QuadVertex>& vertices, const std::vector<uint16_t>& indices,
                       BlendFunc blend) override;

    /// Where the grid draws the point that rests at `p` (points outside the
    /// rectangle follow the nearest edge cell's triangles).
    Vec2 warp(Vec2 p) const;

private:
    Renderer& m_inner;
    Size m_area;
    int m_columns, m_rows;
    const std::vector<Vec2>& m_drawn;
    std::vector<QuadVertex> m_vertices; ///< reused between calls
    std::vector<uint16_t> m_indices;

    Vec2 rest(int i, int j) const;
    Vec2 drawn(int i, int j) const { return m_drawn[size_t(j) * size_t(m_columns + 1) + size_t(i)]; }
};

} // namespace eng
