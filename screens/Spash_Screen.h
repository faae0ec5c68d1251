#pragma once
#include "engine/director/EventDispatcher.h"
#include "engine/scene/ClippingNode.h"
#include "engine/scene/Sprite.h"

/// The first screen: a full-screen picture with a loading bar whose fill
/// slides in behind a bar-shaped mask for 6 s; at 8 s the title screen takes
/// over with no transition. Nothing loads meanwhile and taps change nothing.
/// The splash is itself the scene.
class Spash_Screen : public eng::Scene {
public:
    /// The same object as create() makes.
    static Spash_Screen* createScene();
    static Spash_Screen* create();
    bool init() override;

    eng::Sprite* background() const { return Splash_BG; }
    eng::Sprite* barFrame() const { return Bar_Frame; }
    eng::Sprite* barMask() const { return Bar_Clip; }
    eng::Sprite* barFill() const { return Bar_Fill; }
    eng::ClippingNode* barClipper() const { return Bar_Clipper; }
    eng::Vec2 getTouchPoint() const { return touchPoint; }
    float getSX() const { return sx; }
    float getSY() const { return sy; }

private:
    void storeTouchPoint(eng::Touch* touch);

    eng::Vec2 touchPoint;
    eng::Size visibleSize;
    float sx = 1, sy = 1;
    eng::Sprite* Splash_BG = nullptr;
    eng::Sprite* Bar_Frame = nullptr;
    eng::Sprite* Bar_Clip = nullptr;
    eng::Sprite* Bar_Fill = nullptr;
    eng::ClippingNode* Bar_Clipper = nullptr;
};
