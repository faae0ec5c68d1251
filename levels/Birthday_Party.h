#pragma once
#include "kit/LevelFrame.h"

/// Level 3.
class Birthday_Party : public LevelScene<Birthday_Party> {
protected:
    Look look() const override { return {"Play_BG_2.png", "BG_Bubble.plist"}; }
};
