#pragma once
#include "kit/LevelFrame.h"

/// Level 1.
class Fish_Screen : public LevelScene<Fish_Screen> {
protected:
    Look look() const override { return {"Play_BG_7.png", "BG_Bubble.plist"}; }
};
