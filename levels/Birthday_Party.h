#pragma once
#include "kit/LevelFrame.h"
#include "kit/Rig.h"
#include "kit/SeaRigs.h"

/// Level 3: at the party under the sea the elder sister waits on the right;
/// the young mermaid swims in from the left, is wished a happy birthday and
/// wishes to see the world outside the sea. After seven lines she swims back
/// out to the left and the popup comes up.
class Birthday_Party : public LevelScene<Birthday_Party> {
public:
    // Blink cycles: the sister first, the young mermaid a second later; both swap their eye picture.
    void CH1_Eye_Close(float) { Eye_Close(kSisterBlink); }
    void CH1_Eye_Open(float) { Eye_Open(kSisterBlink); }
    void CH2_Eye_Close(float) { Eye_Close(kMermaidBlink); }
    void CH2_Eye_Open(float) { Eye_Open(kMermaidBlink); }
    /// The talking lips of either sister, run on the speaker's own lips node.
    void Lips_Anim(eng::Sprite* lips);

    eng::Sprite* sisterHolder() const { return Sister.holder; }
    eng::Sprite* sisterBody() const { return Sister[ES::Body]; }
    eng::Sprite* sisterFace() const { return Sister[ES::Face]; }
    eng::Sprite* sisterEyes() const { return Sister[ES::Eyes]; }
    eng::Sprite* sisterLips() const { return Sister[ES::Lips]; }
    eng::Sprite* sisterTail() const { return Sister[ES::Tail]; }
    eng::Sprite* sisterHand(bool left) const { return left ? Sister[ES::LHand] : Sister[ES::RHand]; }
    eng::Sprite* mermaidHolder() const { return Mermaid.holder; }
    eng::Sprite* mermaidBody() const { return Mermaid[YM::Body]; }
    eng::Sprite* mermaidFace() const { return Mermaid[YM::Face]; }
    eng::Sprite* mermaidEyes() const { return Mermaid[YM::Eyes]; }
    eng::Sprite* mermaidLips() const { return Mermaid[YM::Lips]; }
    eng::Sprite* mermaidTail() const { return Mermaid[YM::Tail]; }
    eng::Sprite* mermaidHand(bool left) const { return left ? Mermaid[YM::LHand] : Mermaid[YM::RHand]; }
    eng::Sprite* mermaidHair() const { return Mermaid[YM::Hair]; }

protected:
    Look look() const override { return {"Play_BG_2.png", "BG_Bubble.plist"}; }
    void buildCharacters() override;
    void startSchedules() override;
    const kit::Dialogue* dialogue() const override;
    void dialogueEnded() override;

private:
    static constexpr size_t kSisterBlink = 0, kMermaidBlink = 1;

    void buildSister();
    void buildMermaid();
    void startIdleActions();

    using ES = kit::ElderSister;
    kit::Rig Sister; ///< rows of kit::ElderSister

    using YM = kit::YoungMermaid;
    kit::Rig Mermaid; ///< rows of kit::YoungMermaid
};
