#pragma once
#include "kit/SeaRigs.h"
#include "levels/MermaidVisit.h"

/// Level 4: under the sea the witch waits on the right; the young mermaid
/// swims in from the left and wishes to become human. The witch raises a
/// small bottle of magic liquid, it sparkles, and it passes into the young
/// mermaid's hand; after seven lines she swims back out to the left with it
/// and the popup comes up.
class Witch_Talk : public MermaidVisit<Witch_Talk, kit::SeaWitch> {
public:
    static constexpr YM::Variant kMermaidLook = YM::kAtTheWitch;

    // The hand-over of the bottle, scheduled from lines 6 and 7.
    /// The witch raises her arm (over 1 s); the bottle shows a second later.
    void Hand_Up(float);
    /// The witch's bottle shows, sparkling.
    void Hand_Act(float);
    /// The bottle is in the young mermaid's hand; the witch's arm goes down.
    void Hand_Down(float);

    eng::Sprite* witchHolder() const { return Host.holder; }
    eng::Sprite* witchFace() const { return Host[SW::Face]; }
    eng::Sprite* witchEyes() const { return Host[SW::Eyes]; }
    eng::Sprite* witchLips() const { return Host[SW::Lips]; }
    eng::Sprite* witchTail() const { return Host[SW::Tail]; }
    eng::Sprite* witchShoulder() const { return Host[SW::LSolder]; }
    eng::Sprite* witchHand() const { return Host[SW::LHand]; }
    eng::Sprite* witchFinger() const { return Host[SW::LFinger]; }
    eng::Sprite* witchBottle() const { return Host[SW::Bottle]; }
    /// The sparks on the witch's bottle; null until Hand_Act.
    eng::ParticleSystem* bottleSparks() const { return W_Spark; }
    eng::Sprite* mermaidBottle() const { return Mermaid[YM::Bottle]; }

protected:
    const kit::Dialogue* dialogue() const override;
    void lineShown(int line) override;
    void charactersBuilt() override;

private:
    using SW = kit::SeaWitch;

    eng::ParticleSystem* W_Spark = nullptr;
};
