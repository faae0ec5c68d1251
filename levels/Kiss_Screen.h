#pragma once
#include "kit/LevelFrame.h"

/// Level 8.
class Kiss_Screen : public LevelScene<Kiss_Screen> {
protected:
    Look look() const override { return {"Play_BG_9.png", "BG_Heart.plist", kit::kHighClouds}; }
};
