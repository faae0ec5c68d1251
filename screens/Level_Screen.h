#pragma once
#include "engine/scene/Sprite.h"

/// The level map: eight boards, one per level.
class Level_Screen : public eng::Layer {
public:
    static eng::Scene* createScene();
    static Level_Screen* create();
    bool init() override;
};
