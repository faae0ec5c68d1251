#pragma once
#include "engine/scene/Sprite.h"

/// The title screen.
class HelloWorld : public eng::Layer {
public:
    static eng::Scene* createScene();
    static HelloWorld* create();
    bool init() override;
};
