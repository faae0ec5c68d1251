#pragma once
#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/director/Director.h"
#include "engine/director/EventDispatcher.h"
#include "engine/scene/ClippingNode.h"
#include "engine/scene/Sprite.h"
#include "kit/Layout.h"
#include "kit/Letterbox.h"

#include <algorithm>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

// What every screen and level stands on: layout is written for a 1024 × 768
// design; positions spread over the visible size (kit::Layout), pictures are
// drawn with one scale, D() turns a design point into a position on this
// node, touches are stored as the last touch point (and logged when the
// finger lifts), and the back key reaches one hook. When the window changes
// shape the screen lays its nodes out again before the next frame.
namespace kit {

/// Design point (5000000, 5000000): where nodes out of play wait.
inline constexpr float kParkX = 5000000, kParkY = 5000000;
/// The bars' colour where a scene names none: the deep sea.
inline constexpr eng::Color3B kDefaultBars{29, 111, 159};
/// Drawn above everything a scene puts on its layer.
inline constexpr int kLetterboxZ = 1 << 20;

/// The design-space base over an engine node class (a layer, or a scene that
/// is its own screen).
template <class Base> class DesignSpace : public Base, public LaidOut {
public:
    float getSX() const { return sx; }
    float getSY() const { return sy; }
    /// The one scale pictures are drawn with.
    float getPS() const { return ps; }
    const Layout& layout() const override { return m_layout; }
    /// Design point to a position on this node.
    eng::Vec2 D(float x, float y) const { return m_layout.D({x, y}); }
    eng::Vec2 D(eng::Vec2 p) const { return m_layout.D(p); }
    /// Gives a node the pictures' scale.
    void scaled(eng::Node* n) const { n->setScale(ps); }
    eng::Vec2 parkPosition() const { return D(kParkX, kParkY); }
    /// Where the last touch was, in this node's space.
    eng::Vec2 getTouchPoint() const { return touchPoint; }
    eng::Size getVisibleSize() const { return visibleSize; }

protected:
    /// Reads the visible size and sets the layout from it, with the design
    /// ranges whose pictures stand together; bars of `bars` go round the
    /// design where the screen is narrower than 4:3 or wider than 21:9.
    void measureDesignSpace(std::span<const KeepTogether> groups = {}, eng::Color3B bars = kDefaultBars)
    {
        m_barColour = bars;
        applyLayout(Layout::forVisible(eng::Engine::get()->director().getVisibleSize(), groups));
    }

    /// Gives `background` (a full-screen picture at the design centre, drawn
    /// from `file`) its side pictures where the screen is wider than 4:3:
    /// "NAME_L.png" and "NAME_R.png" continue the scenery to 21:9.
    void widen(eng::Sprite* background, const std::string& file)
    {
        if (!background) return;
        m_widened.push_back({background, file});
        addSides(m_widened.back());
    }

    /// Lays the screen out again for the visible size now: every node on it
    /// moves to where its design point lands, running moves included.
    void visibleSizeChanged() override
    {
        const Layout old = m_layout;
        applyLayout(old.relaidFor(eng::Engine::get()->director().getVisibleSize()));
        auto remap = [&old, this](eng::Vec2 p) { return m_layout.D(old.design(p)); };
        auto move = [&remap](eng::Node* n) {
            n->setPosition(remap(n->getPosition()));
            n->remapActionPositions(remap);
        };
        auto kids = this->getChildren();
        for (eng::Node* c : kids) {
            if (c == m_bars) continue;
            if (isPassThrough(c)) {
                // A holder at the origin (a wave grid, a clipping node) keeps
                // its children in this node's units: they move instead.
                auto held = c->getChildren();
                for (eng::Node* h : held)
                    move(h);
                if (auto* clip = dynamic_cast<eng::ClippingNode*>(c); clip && clip->getStencil())
                    move(clip->getStencil());
                continue;
            }
            move(c);
        }
        touchPoint = remap(touchPoint);
        for (Widened& w : m_widened)
            addSides(w);
        relaidOut();
    }
    /// Script input in design units lands where this screen draws that
    /// point: through the layout, or, on a picture that carries controls (the
    /// popup's frame), at the same place on that picture.
    bool mapDesignPoint(eng::Vec2 design, eng::Vec2& out) const override
    {
        eng::Vec2 at = D(design);
        auto kids = this->sortedChildren();
        for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
            const eng::Node* c = *it;
            if (c == m_bars || !c->isVisible() || !carriesControls(c)) continue;
            const eng::Vec2 pos = c->getPosition(), anchor = m_layout.design(pos);
            const eng::Rect box = c->getBoundingBox();
            const float left = anchor.x + (box.getMinX() - pos.x) / ps, right = anchor.x + (box.getMaxX() - pos.x) / ps;
            if (design.x < left || design.x > right || design.y * sy < box.getMinY() || design.y * sy > box.getMaxY())
                continue;
            at = {pos.x + (design.x - anchor.x) * ps, design.y * sy};
            break;
        }
        out = this->getNodeToParentTransform().apply(at);
        return true;
    }

    /// After visibleSizeChanged has moved the nodes: what a screen lays out
    /// in other terms (sizes in scroll views, fields kept in screen units).
    virtual void relaidOut() {}

    /// Listens to touches on this node, never swallowing them: every phase
    /// stores the touch point and runs its hook; when the finger lifts the
    /// point is logged.
    eng::EventListenerTouchOneByOne* recordTouches()
    {
        auto* l = eng::EventListenerTouchOneByOne::create();
        l->onTouchBegan = [this](eng::Touch* t, eng::Event*) {
            storeTouchPoint(t);
            touchBegan(t);
            return true;
        };
        l->onTouchMoved = [this](eng::Touch* t, eng::Event*) {
            storeTouchPoint(t);
            touchMoved(t);
        };
        l->onTouchEnded = [this](eng::Touch* t, eng::Event*) {
            storeTouchPoint(t);
            touchEnded(t);
            eng::log("x==>%f,y==>%f", double(touchPoint.x), double(touchPoint.y));
        };
        eng::Engine::get()->events().addEventListenerWithSceneGraphPriority(l, this);
        return l;
    }
    /// Calls backKey() when the back key is released.
    eng::EventListenerKeyboard* listenForBackKey()
    {
        auto* l = eng::EventListenerKeyboard::create();
        l->onKeyReleased = [this](int code, eng::Event*) {
            if (code == eng::kKeyBack) backKey();
        };
        eng::Engine::get()->events().addEventListenerWithSceneGraphPriority(l, this);
        return l;
    }

    // Hooks of recordTouches and listenForBackKey; the touch point is stored first.
    virtual void touchBegan(eng::Touch*) {}
    virtual void touchMoved(eng::Touch*) {}
    virtual void touchEnded(eng::Touch*) {}
    virtual void backKey() {}

    void storeTouchPoint(eng::Touch* touch)
    {
        touchPoint = this->convertToNodeSpace(eng::Engine::get()->director().convertToGL(touch->getLocationInView()));
    }

    eng::Vec2 touchPoint;
    eng::Size visibleSize;
    float sx = 1, sy = 1;
    float ps = 1;

private:
    struct Widened {
        eng::Sprite* picture; // non-owning: the screen's node tree owns it
        std::string file;
        bool sides = false;
    };

    void applyLayout(const Layout& l)
    {
        m_layout = l;
        visibleSize = l.fitted;
        sx = l.sx;
        sy = l.sy;
        ps = l.ps;
        this->setPosition(l.fitOffset);
        this->setScale(l.fitScale);
        if (l.boxed() && !m_bars) {
            m_bars = Letterbox::create(l.fitted, m_barColour);
            this->addChild(m_bars, kLetterboxZ);
        }
        if (m_bars) {
            m_bars->setFitted(l.fitted);
            m_bars->setVisible(l.boxed());
        }
    }

    static bool carriesControls(const eng::Node* n)
    {
        for (const eng::Node* c : n->getChildren())
            if (c->isTapTarget()) return true;
        return false;
    }

    static bool isPassThrough(const eng::Node* n)
    {
        const eng::Vec2 at = n->getPosition();
        const eng::Size size = n->getContentSize();
        return at.x == 0 && at.y == 0 && n->getScaleX() == 1 && n->getScaleY() == 1 && size.width == 0 &&
               size.height == 0;
    }

    void addSides(Widened& w)
    {
        if (w.sides || m_layout.fitted.width <= kDesignWidth) return;
        w.sides = true;
        const std::string stem = w.file.substr(0, w.file.size() - (w.file.ends_with(".png") ? 4 : 0));
        const eng::Size size = w.picture->getContentSize();
        // An opaque side reaches a little into the middle, over the
        // outline the middle draws along its own edge.
        auto* left = eng::Sprite::create(stem + "_L.png");
        left->setAnchorPoint({1, 0});
        left->setPosition(std::max(0.f, left->getContentSize().width - kSideWidth), 0);
        w.picture->addChild(left);
        auto* right = eng::Sprite::create(stem + "_R.png");
        right->setAnchorPoint({0, 0});
        right->setPosition(size.width - std::max(0.f, right->getContentSize().width - kSideWidth), 0);
        w.picture->addChild(right);
    }

    Layout m_layout;
    eng::Color3B m_barColour = kDefaultBars;
    Letterbox* m_bars = nullptr; // non-owning
    std::vector<Widened> m_widened;
};

/// The layer every level and every screen but the splash is.
using DesignLayer = DesignSpace<eng::Layer>;

/// The two factories of a screen class T built on `Base`: create() (null when
/// initialisation fails) and createScene() (T itself when T is a scene, else
/// a new scene holding one fresh T).
template <class T, class Base> class Factories : public Base {
public:
    static T* create() { return eng::createNode<T>(); }
    static auto* createScene()
    {
        if constexpr (std::is_base_of_v<eng::Scene, Base>) {
            return create();
        } else {
            eng::Scene* scene = eng::Scene::create();
            if (T* layer = create()) scene->addChild(layer);
            return scene;
        }
    }
};

} // namespace kit
