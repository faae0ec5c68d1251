#pragma once
#include "kit/LevelFrame.h"

/// Level 2.
class CleanUp_Screen : public LevelScene<CleanUp_Screen> {
protected:
    Look look() const override
    {
        return {"Play_BG_4.png", "BG_Bubble.plist", kit::kFishSwimmers, HandSlide::Slow, "Sparkle_S_5.mp3", true};
    }
};
