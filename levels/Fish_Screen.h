#pragma once
#include "kit/LevelFrame.h"
#include "kit/Rig.h"
#include "kit/SeaRigs.h"

/// Level 1: under the sea the fish swims in, wishes the young mermaid a happy
/// birthday and hurries her to her party; after seven lines both swim off to
/// the right and the popup comes up.
class Fish_Screen : public LevelScene<Fish_Screen> {
public:
    eng::Sprite* fishHolder() const { return Fish.holder; }
    eng::Sprite* mermaidHolder() const { return Mermaid.holder; }
    eng::Sprite* fishBody() const { return Fish[NF::Body]; }
    eng::Sprite* fishEyelid() const { return Fish[NF::Eyelid]; }
    eng::Sprite* fishLips() const { return Fish[NF::Lips]; }
    eng::Sprite* fishTail() const { return Fish[NF::Tail]; }
    eng::Sprite* fishFin(int n) const { return Fish[n == 1 ? NF::Fin1 : n == 2 ? NF::Fin2 : NF::Fin3]; }
    eng::Sprite* mermaidEyes() const { return Mermaid[YM::Eyes]; }
    eng::Sprite* mermaidLips() const { return Mermaid[YM::Lips]; }
    eng::Sprite* mermaidTail() const { return Mermaid[YM::Tail]; }
    eng::Sprite* mermaidHand(bool left) const { return left ? Mermaid[YM::LHand] : Mermaid[YM::RHand]; }

protected:
    Look look() const override
    {
        return {"Play_BG_7.png", "BG_Bubble.plist", kit::kFishSwimmers, HandSlide::Quick, "Sparkle_S_1.mp3", false, {},
                {42, 134, 184}};
    }
    void buildCharacters() override;
    void startSchedules() override;
    const kit::Dialogue* dialogue() const override;
    void dialogueEnded() override;

private:
    void buildFish();
    void buildMermaid();
    void startIdleActions();

    using NF = kit::NimoFish;
    kit::Rig Fish; ///< rows of kit::NimoFish

    using YM = kit::YoungMermaid;
    kit::Rig Mermaid; ///< rows of kit::YoungMermaid
};
