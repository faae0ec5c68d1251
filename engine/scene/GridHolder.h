#pragma once
#include "engine/scene/Node.h"

#include <vector>

namespace eng {

/// Draws its children through a deformable grid laid over the visible design
/// area: every picture in the subtree is cut along the grid's cells and drawn
/// as a mesh whose vertices grid effects move, as if the children had been
/// photographed and the photo bent (only the pictures' own pixels are
/// drawn). Without a grid the children draw as usual.
class GridHolder : public Node {
public:
    static GridHolder* create();
    ~GridHolder() override;

    /// Starts a grid of `columns` × `rows` cells, every vertex at rest.
    void setGrid(int columns, int rows);
    void removeGrid();
    bool hasGrid() const { return m_columns > 0; }
    int gridColumns() const { return m_columns; }
    int gridRows() const { return m_rows; }

    /// Vertex (i, j), 0 ≤ i ≤ columns, 0 ≤ j ≤ rows, in design space at rest.
    Vec2 restPosition(int i, int j) const;
    /// Height of vertex (i, j) above the screen, in design points; a raised
    /// vertex looks nearer (perspective seen from the screen's centre).
    void setVertexHeight(int i, int j, float z);
    float vertexHeight(int i, int j) const;
    /// Where vertex (i, j) is drawn.
    Vec2 drawnPosition(int i, int j) const;

    void visit(Renderer& renderer, const AffineTransform& parentToWorld) override;

    /// What drives the grid (a wave action); told when the holder dies first.
    class Effect {
    public:
        virtual void holderGone() = 0;

    protected:
        ~Effect() = default;
    };
    /// The effect driving the grid; when it goes (stopped, removed or
    /// destroyed) the grid goes with it.
    void bindEffect(Effect* effect);
    void unbindEffect(Effect* effect);

public:
    GridHolder();

private:
    int m_columns = 0, m_rows = 0;
    Size m_area; ///< visible design size when the grid was made
    std::vector<float> m_heights;
    std::vector<Vec2> m_drawn; ///< drawn vertex positions, reused each frame
    Effect* m_effect = nullptr;
    size_t index(int i, int j) const { return size_t(j) * size_t(m_columns + 1) + size_t(i); }
};

} // namespace eng
