#pragma once
#include "engine/base/Types.h"
#include "kit/DesignSpace.h"

#include <functional>
#include <set>

namespace eng {
class Label;
class Node;
class Sprite;
} // namespace eng

/// What stands between a child and a store page: a small panel over a dimmed
/// screen asking a grown-up to hold two fingers on a marked spot for 3 s.
/// While it is open it takes every touch of its layer: the spot fills while
/// it is held, and only a full hold calls what the panel was opened for; a
/// touch outside the panel closes it. Its text is short and never voiced.
/// A member of the layer it stands on; its nodes belong to that layer.
class ParentalGate {
public:
    static constexpr float kHoldSeconds = 3;

    explicit ParentalGate(kit::DesignLayer& layer) : m_layer(layer) {}

    /// How many fingers the hold needs: 2 on touch screens; a host whose only
    /// pointer is a mouse sets 1 (the mouse button held on the spot).
    static void setFingers(int fingers);
    static int fingers();

    /// The nodes, out of sight.
    void build();
    /// Shows the panel; `passed` runs once a hold is complete.
    void open(std::function<void()> passed);
    void close();
    bool isOpen() const { return m_open; }

    /// The layer's touches while the gate is open (`id` tells fingers apart;
    /// `at` in layer units).
    void touchBegan(int id, eng::Vec2 at);
    void touchMoved(int id, eng::Vec2 at);
    void touchEnded(int id);

    eng::Node* root() const { return m_root; }
    eng::Sprite* panel() const { return m_panel; }
    eng::Sprite* spot() const { return m_spot; }
    eng::Sprite* fill() const { return m_fill; }
    eng::Label* text() const { return m_text; }

private:
    bool onSpot(eng::Vec2 at) const;
    void holdChanged();

    kit::DesignLayer& m_layer;
    std::function<void()> m_passed;
    std::set<int> m_held; ///< fingers now on the spot
    bool m_open = false;
    bool m_holding = false;
    eng::Node* m_root = nullptr;
    eng::Sprite* m_shade = nullptr;
    eng::Sprite* m_panel = nullptr;
    eng::Sprite* m_spot = nullptr;
    eng::Sprite* m_fill = nullptr;
    eng::Label* m_text = nullptr;
};
