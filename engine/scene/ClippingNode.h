#pragma once
#include "engine/scene/Node.h"

namespace eng {

/// Shows its children only where its stencil node draws (or only where it
/// does not, when inverted). With an alpha threshold below 1 only stencil
/// pixels whose alpha is above the threshold count: 0 means "wherever the
/// mask picture is not fully transparent". The default 1 counts the whole
/// area the stencil draws. The stencil is placed in this node's space and is
/// not one of its children.
class ClippingNode : public Node {
public:
    /// `stencil` may be null (then nothing is clipped until one is set).
    static ClippingNode* create(Node* stencil = nullptr);
    using Node::init;
    bool init(Node* stencil);
    ~ClippingNode() override;

    void setStencil(Node* stencil);
    Node* getStencil() const { return m_stencil.get(); }
    void setAlphaThreshold(float threshold) { m_alphaThreshold = threshold; }
    float getAlphaThreshold() const { return m_alphaThreshold; }
    void setInverted(bool inverted) { m_inverted = inverted; }
    bool isInverted() const { return m_inverted; }

    void onEnter() override;
    void onExit() override;
    void cleanup() override;
    void visit(Renderer& renderer, const AffineTransform& parentToWorld) override;

public:
    ClippingNode();

private:
    RefPtr<Node> m_stencil;
    float m_alphaThreshold = 1.0f;
    bool m_inverted = false;
};

} // namespace eng
