/*
 * Clips a subtree by wrapping its drawing in stencil calls: the stencil node is drawn as the mask,
 * then the children as content, then the stencil level ends. The stencil is outside the child
 * list, so enter, exit and cleanup are forwarded to it by hand.
 */
#include "engine/scene/ClippingNode.h"

#include "engine/render/Renderer.h"

namespace eng {

ClippingNode::ClippingNode() = default;
ClippingNode::~ClippingNode() = default;

ClippingNode* ClippingNode::create(Node* stencil)
{
    return createNode<ClippingNode>(stencil);
}

bool ClippingNode::init(Node* stencil)
{
    setStencil(stencil);
    return true;
}

void ClippingNode::setStencil(Node* stencil)
{
    if (stencil == m_stencil.get()) return;
    // The old stencil must leave the stage before the assignment, which may drop the last
    // reference to it.
    if (m_stencil && m_stencil->isRunning()) m_stencil->onExit();
    m_stencil = stencil;
    // The stencil's own actions run while this node is on stage.
    if (m_stencil && isRunning()) m_stencil->onEnter();
}

void ClippingNode::onEnter()
{
    Node::onEnter();
    if (m_stencil) m_stencil->onEnter();
}

void ClippingNode::onExit()
{
    if (m_stencil) m_stencil->onExit();
    Node::onExit();
}

void ClippingNode::cleanup()
{
    if (m_stencil) m_stencil->cleanup();
    Node::cleanup();
}

void ClippingNode::visit(Renderer& renderer, const AffineTransform& parentToWorld)
{
    if (!m_visible) return;
    if (!m_stencil) {
        Node::visit(renderer, parentToWorld);
        return;
    }
    AffineTransform world = parentToWorld * getNodeToParentTransform();
    renderer.beginStencilMask(m_alphaThreshold);
    // The stencil gets this node's own world transform.
    m_stencil->visit(renderer, world);
    renderer.beginStencilContent(m_inverted);
    Node::visit(renderer, parentToWorld);
    renderer.endStencil();
}

} // namespace eng
