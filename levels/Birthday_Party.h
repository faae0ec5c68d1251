#pragma once
#include "kit/SeaRigs.h"
#include "levels/MermaidVisit.h"

/// Level 3: at the party under the sea the elder sister waits on the right;
/// the young mermaid swims in from the left, is wished a happy birthday and
/// wishes to see the world outside the sea. After seven lines she swims back
/// out to the left and the popup comes up. Both sisters talk with the same
/// mouth pictures (Lips_Anim).
class Birthday_Party : public MermaidVisit<Birthday_Party, kit::ElderSister> {
public:
    static constexpr YM::Variant kMermaidLook = YM::kAtTheParty;

    eng::Sprite* sisterHolder() const { return Host.holder; }
    eng::Sprite* sisterBody() const { return Host[ES::Body]; }
    eng::Sprite* sisterFace() const { return Host[ES::Face]; }
    eng::Sprite* sisterEyes() const { return Host[ES::Eyes]; }
    eng::Sprite* sisterLips() const { return Host[ES::Lips]; }
    eng::Sprite* sisterTail() const { return Host[ES::Tail]; }
    eng::Sprite* sisterHand(bool left) const { return left ? Host[ES::LHand] : Host[ES::RHand]; }

protected:
    const kit::Dialogue* dialogue() const override;
    void hostIdle() override;

private:
    using ES = kit::ElderSister;
};
