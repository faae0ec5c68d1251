#pragma once
#include "engine/base/Ref.h"
#include "engine/base/Types.h"

#include <functional>
#include <string>
#include <vector>

namespace eng {

class Action;
class Renderer;

/// A node of the scene graph. Coordinates: origin lower-left, y up, degrees,
/// positive rotation clockwise. Node-to-parent transform:
///   translate(position) · rotate · skew · scale · translate(−anchor · size).
/// A parent owns (retains) its children. Opacity (0..255) does not cascade to
/// children; visibility does.
class Node : public Ref {
public:
    static Node* create();
    ~Node() override;

    virtual bool init() { return true; }

    // --- geometry -------------------------------------------------------------
    void setPosition(Vec2 p) { m_position = p; }
    void setPosition(float x, float y) { m_position = {x, y}; }
    Vec2 getPosition() const { return m_position; }
    float getPositionX() const { return m_position.x; }
    float getPositionY() const { return m_position.y; }
    void setPositionX(float x) { m_position.x = x; }
    void setPositionY(float y) { m_position.y = y; }
    /// Fraction of the content size: (0, 0) lower-left, (0.5, 0.5) centre.
    void setAnchorPoint(Vec2 a) { m_anchor = a; }
    Vec2 getAnchorPoint() const { return m_anchor; }
    virtual void setContentSize(Size s) { m_contentSize = s; }
    Size getContentSize() const { return m_contentSize; }
    void setScale(float s) { m_scaleX = m_scaleY = s; }
    void setScale(float sx, float sy)
    {
        m_scaleX = sx;
        m_scaleY = sy;
    }
    void setScaleX(float s) { m_scaleX = s; }
    void setScaleY(float s) { m_scaleY = s; }
    /// The x scale (as the uniform scale getter is used where x and y agree).
    float getScale() const { return m_scaleX; }
    float getScaleX() const { return m_scaleX; }
    float getScaleY() const { return m_scaleY; }
    void setRotation(float deg) { m_rotation = deg; }
    float getRotation() const { return m_rotation; }
    void setSkewX(float deg) { m_skewX = deg; }
    void setSkewY(float deg) { m_skewY = deg; }
    float getSkewX() const { return m_skewX; }
    float getSkewY() const { return m_skewY; }

    AffineTransform getNodeToParentTransform() const;
    AffineTransform getNodeToWorldTransform() const;
    /// Axis-aligned box of the content rect through the node-to-parent
    /// transform, in the parent's coordinates.
    Rect getBoundingBox() const;
    Vec2 convertToNodeSpace(Vec2 worldPoint) const;
    Vec2 convertToWorldSpace(Vec2 nodePoint) const;

    // --- appearance -----------------------------------------------------------
    virtual void setOpacity(uint8_t o) { m_opacity = o; }
    uint8_t getOpacity() const { return m_opacity; }
    void setVisible(bool v) { m_visible = v; }
    bool isVisible() const { return m_visible; }
    /// Marks a control that takes taps (a button, a desk): the game grows
    /// such a node's touch area up to its marked siblings.
    void setTapTarget(bool on) { m_tapTarget = on; }
    bool isTapTarget() const { return m_tapTarget; }
    /// Visible itself and all its ancestors.
    bool isVisibleInTree() const;
    void setColor(Color3B c) { m_color = c; }
    Color3B getColor() const { return m_color; }

    // --- tree -----------------------------------------------------------------
    void addChild(Node* child);
    void addChild(Node* child, int localZOrder);
    void addChild(Node* child, int localZOrder, int tag);
    /// Removes and, with `cleanup`, stops the child's actions, schedules and
    /// listeners. The child is released; it dies unless someone else holds it
    /// (a node running its own action or callback is kept until that returns).
    void removeChild(Node* child, bool cleanup = true);
    void removeFromParent() { removeFromParentAndCleanup(true); }
    void removeFromParentAndCleanup(bool cleanup);
    void removeAllChildren();
    Node* getParent() const { return m_parent; }
    /// The children in order of addition (a snapshot: it stays valid while
    /// children come and go).
    std::vector<Node*> getChildren() const;
    size_t getChildrenCount() const { return m_children.size(); }
    Node* getChildByTag(int tag) const;
    Node* getChildByName(const std::string& name) const;
    void setLocalZOrder(int z);
    int getLocalZOrder() const { return m_localZ; }
    void setTag(int t) { m_tag = t; }
    int getTag() const { return m_tag; }
    void setName(std::string n) { m_name = std::move(n); }
    const std::string& getName() const { return m_name; }
    /// Children in draw order: by z, then by order of addition.
    std::vector<Node*> sortedChildren() const;

    // --- life cycle -----------------------------------------------------------
    /// True while the node is part of the running scene (actions, schedules and
    /// listeners work only then).
    bool isRunning() const { return m_running; }
    virtual void onEnter();
    virtual void onExit();
    /// Stops actions, schedules and listeners of this node and its subtree.
    virtual void cleanup();
    /// The window's visible size has changed (the director calls it on the
    /// running scene before the next frame updates); by default passed on to
    /// the children. A node that lays itself out from the visible size
    /// overrides it.
    virtual void visibleSizeChanged();
    /// Where a point of the fixed design a screen lays out lands in this
    /// node's parent space, for input written in design units (scripts):
    /// false when no node of the subtree lays out a design. By default the
    /// first child that answers.
    virtual bool mapDesignPoint(Vec2 design, Vec2& out) const;

    // --- actions --------------------------------------------------------------
    /// Starts `action` on this node (the node keeps it until it finishes).
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    size_t getNumberOfRunningActions() const;
    /// Moves every position the node's running actions hold (where they go,
    /// where they came from) through `map`, as when the node's parent lays
    /// its children out again on a window of another shape.
    void remapActionPositions(const std::function<Vec2(Vec2)>& map);

    // --- scheduling -----------------------------------------------------------
    using Callback = std::function<void(float)>;
    /// Calls `fn` every `interval` seconds (0: every frame); the first call is
    /// after one interval. Scheduling an existing key replaces it.
    void schedule(Callback fn, float interval, const std::string& key);
    /// Calls `fn` once, `delay` seconds from now.
    void scheduleOnce(Callback fn, float delay, const std::string& key);
    void unschedule(const std::string& key);
    void unscheduleAllCallbacks();
    bool isScheduled(const std::string& key) const;

    // --- drawing --------------------------------------------------------------
    /// Draws this subtree; `parentToWorld` maps parent space to design space.
    virtual void visit(Renderer& renderer, const AffineTransform& parentToWorld);
    /// Draws this node's own content (nothing for a plain node).
    virtual void draw(Renderer& renderer, const AffineTransform& nodeToWorld) {}

    // --- bookkeeping used by the engine ---------------------------------------
    uint64_t orderOfArrival() const { return m_arrival; }
    /// Marks the subtree "seen" in draw order (input priority).
    template <class F> void visitInDrawOrder(F&& f)
    {
        if (!m_visible) return;
        auto kids = sortedChildren();
        size_t i = 0;
        for (; i < kids.size() && kids[i]->m_localZ < 0; ++i)
            kids[i]->visitInDrawOrder(f);
        f(this);
        for (; i < kids.size(); ++i)
            kids[i]->visitInDrawOrder(f);
    }

public:
    Node();

protected:
    Vec2 m_position;
    Vec2 m_anchor{0, 0};
    Size m_contentSize;
    float m_scaleX = 1, m_scaleY = 1;
    float m_rotation = 0;
    float m_skewX = 0, m_skewY = 0;
    uint8_t m_opacity = 255;
    bool m_visible = true;
    bool m_tapTarget = false;
    Color3B m_color;

private:
    Node* m_parent = nullptr;
    std::vector<RefPtr<Node>> m_children;
    /// Children in draw order, sorted again only after a child is added,
    /// removed or given another z.
    mutable std::vector<Node*> m_sorted;
    mutable bool m_sortDirty = true;
    /// The children in draw order, sorted first if they changed.
    const std::vector<Node*>& drawOrder() const;
    int m_localZ = 0;
    int m_tag = -1;
    std::string m_name;
    uint64_t m_arrival = 0;
    bool m_running = false;
};

/// Makes `T` (with a default constructor and `bool init()`), initialises it and
/// hands it to the autorelease pool. Null when `init()` fails.
template <class T, class... Args> T* createNode(Args&&... args)
{
    T* n = new T();
    if (!n->init(std::forward<Args>(args)...)) {
        delete n;
        return nullptr;
    }
    n->autorelease();
    return n;
}

} // namespace eng
