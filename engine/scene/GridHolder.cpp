/*
 * Bends a subtree's drawing by sending it through a renderer that warps along a grid of vertices.
 * A bound effect can raise vertices, and each visit turns the heights into drawn positions by
 * perspective about the area's centre. Zero columns means no grid, and children then draw straight
 * through. The effect is not owned, so holder and effect must tell each other when either goes.
 */
#include "engine/scene/GridHolder.h"

#include "engine/render/Renderer.h"
#include "engine/render/WarpingRenderer.h"
#include "engine/scene/NodeContext.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {
/// Eye distance for a 60° vertical field of view: (h / 2) / tan(30°).
constexpr float kEyeDistancePerHeight = 0.8660254f;
/// A vertex may not come closer than this fraction of the eye distance.
constexpr float kNearestFraction = 0.9f;
} // namespace

GridHolder::GridHolder() = default;
GridHolder::~GridHolder()
{
    if (m_effect) m_effect->holderGone();
}

void GridHolder::bindEffect(Effect* effect)
{
    // The effect being replaced hears that its holder is gone; binding the same one again tells it
    // nothing.
    if (m_effect && m_effect != effect) m_effect->holderGone();
    m_effect = effect;
}

void GridHolder::unbindEffect(Effect* effect)
{
    // An effect already replaced must not take down its successor's grid.
    if (m_effect != effect) return;
    m_effect = nullptr;
    removeGrid();
}

GridHolder* GridHolder::create()
{
    return createNode<GridHolder>();
}

void GridHolder::setGrid(int columns, int rows)
{
    m_columns = std::max(1, columns);
    m_rows = std::max(1, rows);
    m_area = NodeContext::current() ? NodeContext::current()->visibleSize() : Size{1024, 768};
    // Vertices outnumber cells by one each way: 4 × 3 cells need 5 × 4 = 20 heights.
    m_heights.assign(size_t(m_columns + 1) * size_t(m_rows + 1), 0.0f);
}

void GridHolder::removeGrid()
{
    m_columns = m_rows = 0;
    m_heights.clear();
}

Vec2 GridHolder::restPosition(int i, int j) const
{
    if (!hasGrid()) return {};
    return {m_area.width * float(i) / float(m_columns), m_area.height * float(j) / float(m_rows)};
}

void GridHolder::setVertexHeight(int i, int j, float z)
{
    // index() checks no range: i = columns + 1 would land on the next row's first vertex.
    if (!hasGrid() || i < 0 || j < 0 || i > m_columns || j > m_rows) return;
    m_heights[index(i, j)] = z;
}

float GridHolder::vertexHeight(int i, int j) const
{
    if (!hasGrid() || i < 0 || j < 0 || i > m_columns || j > m_rows) return 0;
    return m_heights[index(i, j)];
}

Vec2 GridHolder::drawnPosition(int i, int j) const
{
    Vec2 p = restPosition(i, j);
    float eye = m_area.height * kEyeDistancePerHeight;
    // The cap keeps eye − z positive: at half the eye distance k is 2, and it stops growing at 10.
    float z = std::min(vertexHeight(i, j), eye * kNearestFraction);
    float k = eye / (eye - z);
    Vec2 c{m_area.width / 2, m_area.height / 2};
    return c + (p - c) * k;
}

void GridHolder::visit(Renderer& renderer, const AffineTransform& parentToWorld)
{
    if (!m_visible) return;
    if (!hasGrid()) {
        Node::visit(renderer, parentToWorld);
        return;
    }
    // The grid keeps covering the whole view when the window is resized.
    if (NodeContext* c = NodeContext::current()) m_area = c->visibleSize();
    m_drawn.resize(m_heights.size());
    for (int j = 0; j <= m_rows; ++j) {
        for (int i = 0; i <= m_columns; ++i)
            m_drawn[index(i, j)] = drawnPosition(i, j);
    }
    WarpingRenderer warped(renderer, m_area, m_columns, m_rows, m_drawn);
    Node::visit(warped, parentToWorld);
}

} // namespace eng
