#pragma once
#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/director/Director.h"
#include "engine/director/EventDispatcher.h"
#include "engine/scene/Sprite.h"

#include <type_traits>

// What every screen and level stands on: layout is written for a 1024 × 768
// design; the scale factors (sx, sy) stretch it over the visible size, D()
// turns a design point into a position on this node, touches are stored as
// the last touch point (and logged when the finger lifts), and the back key
// reaches one hook.
namespace kit {

/// Design width and height; sx = visible width / 1024, sy = visible height / 768.
inline constexpr float kDesignWidth = 1024, kDesignHeight = 768;
/// Design point (5000000, 5000000): where nodes out of play wait.
inline constexpr float kParkX = 5000000, kParkY = 5000000;

/// The design-space base over an engine node class (a layer, or a scene that
/// is its own screen).
template <class Base> class DesignSpace : public Base {
public:
    float getSX() const { return sx; }
    float getSY() const { return sy; }
    /// Design point to a position on this node.
    eng::Vec2 D(float x, float y) const { return {x * sx, y * sy}; }
    eng::Vec2 D(eng::Vec2 p) const { return D(p.x, p.y); }
    /// Gives a node scale (sx, sy).
    void scaled(eng::Node* n) const { n->setScale(sx, sy); }
    eng::Vec2 parkPosition() const { return D(kParkX, kParkY); }
    /// Where the last touch was, in this node's space.
    eng::Vec2 getTouchPoint() const { return touchPoint; }
    eng::Size getVisibleSize() const { return visibleSize; }

protected:
    /// Reads the visible size and sets the scale factors from it.
    void measureDesignSpace()
    {
        visibleSize = eng::Engine::get()->director().getVisibleSize();
        sx = visibleSize.width * (1 / kDesignWidth);
        sy = visibleSize.height / kDesignHeight;
    }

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
