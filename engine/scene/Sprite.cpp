/*
 * Draws one texture as a quad and gives full-screen containers their size. The file-name paths
 * look the texture up in the current context's cache and end in setTexture(Texture*), which keeps
 * the content size in step with the picture. draw() builds its corners from that size, so a later
 * size change stretches the picture.
 */
#include "engine/scene/Sprite.h"

#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/NodeContext.h"

namespace eng {

Sprite::Sprite()
{
    m_anchor = {0.5f, 0.5f};
}
Sprite::~Sprite() = default;

Sprite* Sprite::create()
{
    return createNode<Sprite>();
}

Sprite* Sprite::create(const std::string& file)
{
    auto* s = new Sprite();
    // Not autoreleased yet, so a failed init must delete the node here.
    if (!s->init(file)) {
        delete s;
        return nullptr;
    }
    s->autorelease();
    return s;
}

Sprite* Sprite::createWithTexture(Texture* texture)
{
    auto* s = new Sprite();
    if (!s->init(texture)) {
        delete s;
        return nullptr;
    }
    s->autorelease();
    return s;
}

bool Sprite::init()
{
    return true;
}

bool Sprite::init(const std::string& file)
{
    setTexture(file);
    return true;
}

bool Sprite::init(Texture* texture)
{
    setTexture(texture);
    return true;
}

void Sprite::setTexture(const std::string& file)
{
    // The local reference keeps the texture alive until m_texture holds it. A NodeContext must be
    // current.
    RefPtr<Texture> t = NodeContext::current()->textures().get(file);
    setTexture(t.get());
}

void Sprite::setTexture(Texture* texture)
{
    m_texture = texture;
    setContentSize(texture ? texture->size() : Size{});
}

void Sprite::draw(Renderer& renderer, const AffineTransform& m)
{
    if (!m_texture || m_opacity == 0) return;
    float w = m_contentSize.width, h = m_contentSize.height;
    // Flipping swaps texture coordinates and leaves the corners alone: with m_flipX, u runs 1 to 0
    // from left to right.
    float u0 = m_flipX ? 1.f : 0.f, u1 = m_flipX ? 0.f : 1.f;
    // v runs against y: unflipped, the corners at y = h take v = 0 and those at y = 0 take v = 1.
    float vTop = m_flipY ? 1.f : 0.f, vBottom = m_flipY ? 0.f : 1.f;
    Color4B c(m_color, m_opacity);
    QuadVertex q[4] = {{m.apply({0, 0}), u0, vBottom, c},
                       {m.apply({w, 0}), u1, vBottom, c},
                       {m.apply({0, h}), u0, vTop, c},
                       {m.apply({w, h}), u1, vTop, c}};
    renderer.drawQuad(m_texture.get(), q, m_blend);
}

Layer::Layer() = default;
Layer* Layer::create()
{
    return createNode<Layer>();
}

bool Layer::init()
{
    // With no current context the content size stays as it was.
    if (NodeContext* c = NodeContext::current()) setContentSize(c->visibleSize());
    return true;
}

Scene::Scene() = default;
Scene* Scene::create()
{
    return createNode<Scene>();
}

bool Scene::init()
{
    if (NodeContext* c = NodeContext::current()) setContentSize(c->visibleSize());
    return true;
}

std::string Scene::displayName() const
{
    return getName().empty() ? "Scene" : getName();
}

} // namespace eng
