#pragma once
#include "kit/LevelFrame.h"
#include "kit/Rig.h"
#include "kit/SeaRigs.h"

/// Level 4: under the sea the witch waits on the right; the young mermaid
/// swims in from the left and wishes to become human. The witch raises a
/// small bottle of magic liquid, it sparkles, and it passes into the young
/// mermaid's hand; after seven lines she swims back out to the left with it
/// and the popup comes up.
class Witch_Talk : public LevelScene<Witch_Talk> {
public:
    // Blink cycles: the witch first, the young mermaid a second later; both swap their eye picture.
    void CH1_Eye_Close(float) { Eye_Close(kWitchBlink); }
    void CH1_Eye_Open(float) { Eye_Open(kWitchBlink); }
    void CH2_Eye_Close(float) { Eye_Close(kMermaidBlink); }
    void CH2_Eye_Open(float) { Eye_Open(kMermaidBlink); }
    /// The young mermaid's talking lips; the witch's.
    void Lips_Anim(eng::Sprite* lips);
    void WLips_Anim(eng::Sprite* lips);

    // The hand-over of the bottle, scheduled from lines 6 and 7.
    /// The witch raises her arm (over 1 s); the bottle shows a second later.
    void Hand_Up(float);
    /// The witch's bottle shows, sparkling.
    void Hand_Act(float);
    /// The bottle is in the young mermaid's hand; the witch's arm goes down.
    void Hand_Down(float);

    eng::Sprite* witchHolder() const { return Witch.holder; }
    eng::Sprite* witchBody() const { return Witch[SW::Body]; }
    eng::Sprite* witchFace() const { return Witch[SW::Face]; }
    eng::Sprite* witchEyes() const { return Witch[SW::Eyes]; }
    eng::Sprite* witchLips() const { return Witch[SW::Lips]; }
    eng::Sprite* witchTail() const { return Witch[SW::Tail]; }
    eng::Sprite* witchShoulder() const { return Witch[SW::LSolder]; }
    eng::Sprite* witchHand() const { return Witch[SW::LHand]; }
    eng::Sprite* witchFinger() const { return Witch[SW::LFinger]; }
    eng::Sprite* witchBottle() const { return Witch[SW::Bottle]; }
    /// The sparks on the witch's bottle; null until Hand_Act.
    eng::ParticleSystem* bottleSparks() const { return W_Spark; }
    eng::Sprite* mermaidHolder() const { return Mermaid.holder; }
    eng::Sprite* mermaidBody() const { return Mermaid[YM::Body]; }
    eng::Sprite* mermaidFace() const { return Mermaid[YM::Face]; }
    eng::Sprite* mermaidEyes() const { return Mermaid[YM::Eyes]; }
    eng::Sprite* mermaidLips() const { return Mermaid[YM::Lips]; }
    eng::Sprite* mermaidTail() const { return Mermaid[YM::Tail]; }
    eng::Sprite* mermaidHand(bool left) const { return left ? Mermaid[YM::LHand] : Mermaid[YM::RHand]; }
    eng::Sprite* mermaidBottle() const { return Mermaid[YM::Bottle]; }

protected:
    Look look() const override { return {"Play_BG_2.png", "BG_Bubble.plist"}; }
    void buildCharacters() override;
    void startSchedules() override;
    const kit::Dialogue* dialogue() const override;
    void lineShown(int line) override;
    void dialogueEnded() override;

private:
    static constexpr size_t kWitchBlink = 0, kMermaidBlink = 1;

    void buildWitch();
    void buildMermaid();
    void startIdleActions();

    eng::ParticleSystem* W_Spark = nullptr;

    using SW = kit::SeaWitch;
    kit::Rig Witch; ///< rows of kit::SeaWitch

    using YM = kit::YoungMermaid;
    kit::Rig Mermaid; ///< rows of kit::YoungMermaid
};
