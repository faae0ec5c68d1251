#pragma once
#include "kit/LevelFrame.h"

/// Level 4.
class Witch_Talk : public LevelScene<Witch_Talk> {
protected:
    Look look() const override { return {"Play_BG_2.png", "BG_Bubble.plist"}; }
};
