/*
 * Keeps a tree of nodes: parents hold counted references to their children, children point back
 * with a plain pointer, and transforms, enter/exit events and drawing all travel along those
 * links. Adding, removing or re-ordering a child only marks the parent's sorted list stale; it is
 * rebuilt when next needed, by z and then by arrival. Actions, timers and listeners are kept by
 * the current NodeContext under the node's address, so the action and scheduling calls need a
 * context to exist. Walks that call into children work on a copy of the child list, except
 * drawing, which must leave the tree alone.
 */
#include "engine/scene/Node.h"

#include "engine/base/Log.h"
#include "engine/scene/NodeContext.h"

#include <algorithm>

namespace eng {

namespace {
/// Ties among siblings of one z are broken by arrival; the count belongs to
/// the engine context, so every run (and every test) starts from zero.
uint64_t nextArrival()
{
    // With no context every arrival is 0, and the stable sort then leaves equal-z siblings in the
    // order they were added.
    NodeContext* c = NodeContext::current();
    return c ? c->nextArrival() : 0;
}
} // namespace

Node::Node() = default;

Node* Node::create()
{
    return createNode<Node>();
}

Node::~Node()
{
    // A child may outlive this node through a reference held elsewhere, so its back pointer is
    // cleared before the list lets go.
    for (const RefPtr<Node>& c : m_children)
        c->m_parent = nullptr;
    m_children.clear();
    // Records kept under this address must go with the node; a node destroyed when no context is
    // current has nothing to clear.
    if (NodeContext* c = NodeContext::current()) {
        c->stopAllActions(this);
        c->unscheduleAll(this);
        c->removeListeners(this);
    }
}

AffineTransform Node::getNodeToParentTransform() const
{
    // The rightmost factor acts first: anchor shift, scale, skew, rotation, then position. With
    // size 100 × 50, anchor (0.5, 0.5), scale 2 and position (200, 100), local (0, 0) goes to
    // (-50, -25), then (-100, -50), then (100, 50).
    AffineTransform t = AffineTransform::translation(m_position.x, m_position.y);
    if (m_rotation != 0) t = t * AffineTransform::rotationDegrees(m_rotation);
    if (m_skewX != 0 || m_skewY != 0) t = t * AffineTransform::skewDegrees(m_skewX, m_skewY);
    if (m_scaleX != 1 || m_scaleY != 1) t = t * AffineTransform::scaling(m_scaleX, m_scaleY);
    float ax = m_anchor.x * m_contentSize.width, ay = m_anchor.y * m_contentSize.height;
    if (ax != 0 || ay != 0) t = t * AffineTransform::translation(-ax, -ay);
    return t;
}

AffineTransform Node::getNodeToWorldTransform() const
{
    AffineTransform t = getNodeToParentTransform();
    for (const Node* p = m_parent; p; p = p->m_parent)
        t = p->getNodeToParentTransform() * t;
    return t;
}

Rect Node::getBoundingBox() const
{
    return getNodeToParentTransform().applyToRect({0, 0, m_contentSize.width, m_contentSize.height});
}

Vec2 Node::convertToNodeSpace(Vec2 worldPoint) const
{
    return getNodeToWorldTransform().inverse().apply(worldPoint);
}

Vec2 Node::convertToWorldSpace(Vec2 nodePoint) const
{
    return getNodeToWorldTransform().apply(nodePoint);
}

bool Node::isVisibleInTree() const
{
    for (const Node* n = this; n; n = n->m_parent)
        if (!n->m_visible) return false;
    return true;
}

void Node::addChild(Node* child)
{
    addChild(child, child ? child->m_localZ : 0, child ? child->m_tag : -1);
}
void Node::addChild(Node* child, int z)
{
    addChild(child, z, child ? child->m_tag : -1);
}

void Node::addChild(Node* child, int z, int tag)
{
    if (!child || child == this) return;
    if (child->m_parent) {
        log("Node::addChild: child already has a parent; ignored");
        return;
    }
    child->m_parent = this;
    child->m_localZ = z;
    child->m_tag = tag;
    // The child is fully linked before onEnter runs, so it can already see its parent. Under a
    // parent that isn't running, entry waits for the parent's own onEnter.
    child->m_arrival = nextArrival();
    m_children.emplace_back(child);
    m_sortDirty = true;
    if (m_running) child->onEnter();
}

void Node::removeChild(Node* child, bool cleanup)
{
    auto it = std::find(m_children.begin(), m_children.end(), child);
    if (it == m_children.end()) return;
    // This reference keeps the child alive through the callbacks below. They run with the child
    // already off the list but its parent pointer still set.
    RefPtr<Node> held = std::move(*it); // released when this returns
    m_children.erase(it);
    m_sortDirty = true;
    if (child->m_running) child->onExit();
    // Without cleanup the child keeps its actions, timers and listeners, ready to be added again.
    if (cleanup) child->cleanup();
    child->m_parent = nullptr;
}

void Node::removeFromParentAndCleanup(bool cleanup)
{
    if (m_parent) m_parent->removeChild(this, cleanup);
}

void Node::removeAllChildren()
{
    while (!m_children.empty())
        removeChild(m_children.back().get(), true);
}

std::vector<Node*> Node::getChildren() const
{
    std::vector<Node*> out;
    out.reserve(m_children.size());
    for (const RefPtr<Node>& c : m_children)
        out.push_back(c.get());
    return out;
}

Node* Node::getChildByTag(int tag) const
{
    for (const RefPtr<Node>& c : m_children)
        if (c->m_tag == tag) return c.get();
    return nullptr;
}

Node* Node::getChildByName(const std::string& name) const
{
    for (const RefPtr<Node>& c : m_children)
        if (c->m_name == name) return c.get();
    return nullptr;
}

void Node::setLocalZOrder(int z)
{
    if (z == m_localZ) return;
    m_localZ = z;
    // Re-ordering counts as a fresh arrival among equal z, as when re-added.
    m_arrival = nextArrival();
    // The parent's order is stale even if z returns to its old value: of A and B at z 0, A moved
    // to 1 and back now draws after B.
    if (m_parent) m_parent->m_sortDirty = true;
}

std::vector<Node*> Node::sortedChildren() const
{
    return drawOrder();
}

const std::vector<Node*>& Node::drawOrder() const
{
    // The cache holds plain pointers, valid because each removal sets the flag before the list is
    // read again.
    if (m_sortDirty) {
        m_sorted = getChildren();
        std::stable_sort(m_sorted.begin(), m_sorted.end(), [](const Node* a, const Node* b) {
            if (a->m_localZ != b->m_localZ) return a->m_localZ < b->m_localZ;
            return a->m_arrival < b->m_arrival;
        });
        m_sortDirty = false;
    }
    return m_sorted;
}

void Node::onEnter()
{
    // Set before the copy is taken: a child added during the loop is entered by addChild, and
    // being absent from the copy is not entered twice.
    m_running = true;
    auto kids = m_children; // held: a child may remove its siblings
    for (const RefPtr<Node>& c : kids)
        if (c->m_parent == this) c->onEnter();
}

void Node::onExit()
{
    m_running = false;
    auto kids = m_children;
    for (const RefPtr<Node>& c : kids)
        if (c->m_parent == this) c->onExit();
}

void Node::cleanup()
{
    stopAllActions();
    unscheduleAllCallbacks();
    if (NodeContext* c = NodeContext::current()) c->removeListeners(this);
    auto kids = m_children;
    for (const RefPtr<Node>& c : kids)
        if (c->m_parent == this) c->cleanup();
}

Action* Node::runAction(Action* action)
{
    if (!action) return nullptr;
    NodeContext::current()->runAction(action, this);
    return action;
}

void Node::stopAllActions()
{
    NodeContext::current()->stopAllActions(this);
}
void Node::stopAction(Action* action)
{
    NodeContext::current()->stopAction(action);
}
void Node::stopActionByTag(int tag)
{
    NodeContext::current()->stopActionByTag(tag, this);
}
size_t Node::getNumberOfRunningActions() const
{
    return NodeContext::current()->runningActionCount(this);
}

void Node::remapActionPositions(const std::function<Vec2(Vec2)>& map)
{
    NodeContext::current()->remapActionPositions(this, map);
}

bool Node::mapDesignPoint(Vec2 design, Vec2& out) const
{
    for (const RefPtr<Node>& c : m_children) {
        Vec2 inMine;
        if (c->mapDesignPoint(design, inMine)) {
            // The child answers in this node's space; one more step gives the caller its answer in
            // the parent's space. The first child to answer wins.
            out = getNodeToParentTransform().apply(inMine);
            return true;
        }
    }
    return false;
}

void Node::visibleSizeChanged()
{
    auto kids = m_children;
    for (const RefPtr<Node>& c : kids)
        if (c->m_parent == this) c->visibleSizeChanged();
}

void Node::schedule(Callback fn, float interval, const std::string& key)
{
    NodeContext::current()->schedule(std::move(fn), this, interval, false, key);
}

void Node::scheduleOnce(Callback fn, float delay, const std::string& key)
{
    NodeContext::current()->schedule(std::move(fn), this, delay, true, key);
}

void Node::unschedule(const std::string& key)
{
    NodeContext::current()->unschedule(key, this);
}
void Node::unscheduleAllCallbacks()
{
    NodeContext::current()->unscheduleAll(this);
}
bool Node::isScheduled(const std::string& key) const
{
    return NodeContext::current()->isScheduled(key, this);
}

void Node::visit(Renderer& renderer, const AffineTransform& parentToWorld)
{
    if (!m_visible) return;
    AffineTransform world = parentToWorld * getNodeToParentTransform();
    // Drawing changes no tree, so the sorted list itself is walked (no copy
    // a node a frame).
    const std::vector<Node*>& kids = drawOrder();
    // The index carries over between the loops: children at z -1, 0 and 2 draw as -1, this node,
    // 0, 2.
    size_t i = 0;
    for (; i < kids.size() && kids[i]->m_localZ < 0; ++i)
        kids[i]->visit(renderer, world);
    draw(renderer, world);
    for (; i < kids.size(); ++i)
        kids[i]->visit(renderer, world);
}

} // namespace eng
