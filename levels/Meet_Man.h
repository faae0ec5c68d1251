#pragma once
#include "kit/LevelFrame.h"

/// Level 6.
class Meet_Man : public LevelScene<Meet_Man> {
protected:
    Look look() const override { return {"Play_BG_9.png", "BG_Heart.plist", kit::kTopClouds}; }
};
