#pragma once
#include "kit/LevelFrame.h"

/// Level 5.
class Make_Human : public LevelScene<Make_Human> {
protected:
    Look look() const override
    {
        return {"Play_BG_6.png", "BG_Bubble.plist", kit::kFishSwimmers, HandSlide::Slow, "Sparkle_S_5.mp3", true};
    }
};
