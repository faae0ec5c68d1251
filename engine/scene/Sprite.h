#pragma once
#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"

#include <string>

namespace eng {

class Texture;

/// A picture node. Its content size is the picture's pixel size; anchor
/// defaults to the centre.
class Sprite : public Node {
public:
    /// Never null for a missing file: a placeholder picture is shown instead.
    static Sprite* create(const std::string& file);
    static Sprite* createWithTexture(Texture* texture);
    /// A sprite with no picture (content size zero).
    static Sprite* create();
    ~Sprite() override;

    bool init() override;
    bool init(const std::string& file);
    bool init(Texture* texture);

    /// Swaps the picture; the content size follows the new picture.
    void setTexture(const std::string& file);
    void setTexture(Texture* texture);
    Texture* getTexture() const { return m_texture.get(); }
    /// Mirrors only this sprite's own picture (not children, not the hit box).
    void setFlippedX(bool f) { m_flipX = f; }
    bool isFlippedX() const { return m_flipX; }
    void setFlippedY(bool f) { m_flipY = f; }
    bool isFlippedY() const { return m_flipY; }
    void setBlendFunc(BlendFunc b) { m_blend = b; }
    BlendFunc getBlendFunc() const { return m_blend; }

    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;

public:
    Sprite();

protected:
    RefPtr<Texture> m_texture;
    bool m_flipX = false, m_flipY = false;
    BlendFunc m_blend;
};

/// A full-screen container for a screen's nodes (content size = visible size).
class Layer : public Node {
public:
    static Layer* create();
    bool init() override;

public:
    Layer();

protected:
};

/// The root of what is on screen; replaced as a whole on a screen change.
class Scene : public Node {
public:
    static Scene* create();
    bool init() override;
    /// The name shown in traces: the scene's name (the game's scene registry
    /// gives each scene its class name), "Scene" when it has none.
    std::string displayName() const;

public:
    Scene();

protected:
};

} // namespace eng
