#pragma once
#include "engine/director/EventDispatcher.h"
#include "engine/scene/ClippingNode.h"
#include "engine/scene/Sprite.h"
#include "kit/DesignSpace.h"

/// The first screen: a full-screen picture with a loading bar whose fill
/// slides in behind a bar-shaped mask for 6 s; at 8 s the title screen takes
/// over with no transition. Nothing loads meanwhile and taps change nothing.
/// The splash is itself the scene.
class Spash_Screen : public kit::Factories<Spash_Screen, kit::DesignSpace<eng::Scene>> {
public:
    bool init() override;

    eng::Sprite* background() const { return Splash_BG; }
    eng::Sprite* barFrame() const { return Bar_Frame; }
    eng::Sprite* barMask() const { return Bar_Clip; }
    eng::Sprite* barFill() const { return Bar_Fill; }
    eng::ClippingNode* barClipper() const { return Bar_Clipper; }

private:
    eng::Sprite* Splash_BG = nullptr;
    eng::Sprite* Bar_Frame = nullptr;
    eng::Sprite* Bar_Clip = nullptr;
    eng::Sprite* Bar_Fill = nullptr;
    eng::ClippingNode* Bar_Clipper = nullptr;
};
