#pragma once
#include "kit/LevelFrame.h"

/// Level 7.
class Dinner_Screen : public LevelScene<Dinner_Screen> {
protected:
    Look look() const override { return {"Play_BG_8.png", "BG_Heart.plist", kit::kHighClouds}; }
};
