#pragma once
#include "kit/DesignSpace.h"

namespace eng {
class ClippingNode;
}

namespace kit {

/// The heart that fills from the bottom (the meeting and the kiss): the empty
/// heart behind, and a fill that shows only inside the heart's outline as it
/// rises. Built hidden. A member of the layer; the nodes belong to the layer
/// (the mask is the clip's stencil, not in the node tree).
class HeartMeter {
public:
    /// Design points; the anchor is shared by all three pictures.
    struct Layout {
        eng::Vec2 at;        ///< the heart
        eng::Vec2 fillStart; ///< the fill before it rises
        eng::Vec2 anchor;
        int backZ, clipZ;
    };

    explicit HeartMeter(DesignLayer& layer) : m_layer(layer) {}

    void build(const Layout& layout);
    /// Shows the heart and raises the fill into it over `seconds`.
    void fill(float seconds);
    /// Hides the heart and its fill.
    void hide();

    eng::Sprite* back() const { return m_back; }
    eng::Sprite* mask() const { return m_mask; }
    eng::ClippingNode* clip() const { return m_clip; }
    eng::Sprite* fillSprite() const { return m_fill; }

private:
    DesignLayer& m_layer;
    eng::Vec2 m_at;
    eng::Sprite* m_back = nullptr;
    eng::Sprite* m_mask = nullptr;
    eng::ClippingNode* m_clip = nullptr;
    eng::Sprite* m_fill = nullptr;
};

} // namespace kit
