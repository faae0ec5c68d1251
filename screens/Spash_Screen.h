#pragma once
#include "engine/scene/Sprite.h"

/// The first screen: shows while the game loads, then passes to the title.
class Spash_Screen : public eng::Scene {
public:
    static Spash_Screen* createScene();
    bool init() override;
};
