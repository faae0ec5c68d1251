#pragma once
#include "engine/director/EventDispatcher.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"

#include <cstdint>

/// What every level scene is built on: the design-space rule (sx, sy), the
/// opening steps in their fixed order, the back key and back button, the touch
/// point, and the kit nodes (back button, hint hand, popup). A level adds its
/// own nodes and timeline through the hooks.
class LevelFrame : public eng::Layer {
public:
    /// Design point (5000000, 5000000): where nodes out of play wait.
    static constexpr float kParkX = 5000000, kParkY = 5000000;

    float getSX() const { return sx; }
    float getSY() const { return sy; }
    /// Design point to layer position.
    eng::Vec2 D(float x, float y) const { return {x * sx, y * sy}; }
    eng::Vec2 D(eng::Vec2 p) const { return D(p.x, p.y); }
    /// Gives a node scale (sx, sy).
    void scaled(eng::Node* n) const { n->setScale(sx, sy); }
    eng::Vec2 parkPosition() const { return D(kParkX, kParkY); }

    eng::Vec2 getTouchPoint() const { return touchPoint; }
    eng::Sprite* backButton() const { return Back_BTN; }
    eng::Sprite* hintHand() const { return Hint_Hand; }
    eng::Sprite* popupBackground() const { return Popup_BG; }
    eng::Sprite* popupFrame() const { return LC_Frame; }
    eng::Button* homeButton() const { return Home_BTN; }
    eng::Button* replayButton() const { return Replay_BTN; }
    eng::Sprite* backgroundSprite() const { return Background; }
    eng::Node* ambientParticles() const { return BG_Particles; }

protected:
    struct Look {
        const char* background; ///< full-screen picture
        const char* particles;  ///< "BG_Bubble.plist" under the sea, "BG_Heart.plist" on land
    };

    /// Runs the opening steps; returns false only when the base layer fails.
    bool initFrame();

    // Hooks, in the order initFrame calls them.
    virtual Look look() const = 0;
    virtual void initState() {}        ///< counters and flags of the level
    virtual void storeTexts() {}       ///< dialogue lines
    virtual void buildCharacters() {}  ///< characters and props
    virtual void buildTalkPanel() {}   ///< dialogue levels
    virtual void startSchedules() {}   ///< swimmers, blinks, the opening
    /// A level's own touch rules, run before the frame's part (activity levels).
    virtual void levelTouchBegan(eng::Touch*) {}
    virtual void levelTouchMoved(eng::Touch*) {}
    virtual void levelTouchEnded(eng::Touch*) {}
    /// A new scene of this same level (the popup's replay).
    virtual eng::Scene* createSameLevel() const = 0;

    /// Touch handlers; the frame's part stores the touch point, runs the
    /// back-button rule, logs the point at the end.
    bool onTouchBegan(eng::Touch* touch, eng::Event* event);
    void onTouchMoved(eng::Touch* touch, eng::Event* event);
    void onTouchEnded(eng::Touch* touch, eng::Event* event);
    void onKeyReleased(int keyCode, eng::Event* event);

    /// Plays the tap, pops the button and leaves for the level map.
    void Back_Button_Rule();
    void storeTouchPoint(eng::Touch* touch);

    // Frame fields (non-owning: the node tree owns every node).
    eng::Vec2 touchPoint;
    eng::Size visibleSize;
    float sx = 1, sy = 1;
    int32_t Tool_Drag = 0;
    int32_t Task_Step = 1;
    eng::Sprite* Background = nullptr;
    eng::Sprite* Swimmer = nullptr;
    eng::Sprite* Back_BTN = nullptr;
    eng::Node* BG_Particles = nullptr;
    eng::Sprite* Hint_Hand = nullptr;
    eng::Sprite* Popup_BG = nullptr;
    eng::Sprite* LC_Frame = nullptr;
    eng::Button* Replay_BTN = nullptr;
    eng::Button* Home_BTN = nullptr;
    eng::EventListenerTouchOneByOne* TouchListener = nullptr;
    eng::EventListenerKeyboard* KeyListener = nullptr;

private:
    void buildKitNodes();
};

/// The two factories every level class has: `createScene()` (a new scene
/// holding one fresh layer) and `create()` (null when initialisation fails).
template <class T>
class LevelScene : public LevelFrame {
public:
    static T* create()
    {
        T* layer = new (std::nothrow) T();
        if (!layer) return nullptr;
        if (!layer->init()) {
            delete layer;
            return nullptr;
        }
        layer->autorelease();
        return layer;
    }
    static eng::Scene* createScene()
    {
        eng::Scene* scene = eng::Scene::create();
        if (T* layer = create()) scene->addChild(layer);
        return scene;
    }
    bool init() override { return initFrame(); }

protected:
    eng::Scene* createSameLevel() const override { return T::createScene(); }
};
