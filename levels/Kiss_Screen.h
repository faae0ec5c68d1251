#pragma once
#include "kit/HeartMeter.h"
#include "kit/LandRigs.h"
#include "levels/PrinceAndMermaid.h"

namespace eng {
class ClippingNode;
class GridHolder;
} // namespace eng

/// Level 8, the last page: under drifting clouds the prince walks in from the
/// right and the young mermaid from the left; he proposes in five lines, then
/// the two stand close for the kiss while a heart fills from the bottom, and
/// the popup comes up.
class Kiss_Screen : public PrinceAndMermaid<Kiss_Screen, kit::KissPrince, kit::KissMermaid> {
public:
    /// The prince walks in (5 s, bobbing); the mermaid follows 5 s later.
    void Show_Char_1(float);
    /// The mermaid walks in (5 s, bobbing); the first line comes 6 s later.
    void Show_Char_2(float);
    /// The two stand close and the heart starts filling; Kiss_Stop in 10 s.
    void Kiss_Start(float);
    /// Both step back, the heart goes, the level is complete.
    void Kiss_Stop(float);

    eng::Sprite* princeBody() const { return Prince[KP::Body]; }
    eng::Sprite* princeShoulder() const { return Prince[KP::Sholder]; }
    eng::Sprite* princeHand() const { return Prince[KP::Hand]; }
    eng::Sprite* mermaidBody() const { return Mermaid[KM::Body]; }
    eng::Sprite* mermaidEyelid() const { return Mermaid[KM::Eyelid]; }
    eng::Sprite* mermaidHand() const { return Mermaid[KM::Hand]; }
    eng::Sprite* heartBack() const { return Heart.back(); }
    eng::Sprite* heartMask() const { return Heart.mask(); }
    eng::ClippingNode* heartClip() const { return Heart.clip(); }
    eng::Sprite* heartFill() const { return Heart.fillSprite(); }
    eng::Sprite* water() const { return Water; }
    eng::GridHolder* waterGrid() const { return Water_Grid; }

protected:
    Look look() const override { return this->beachLook(); }
    void buildCharacters() override;
    void startSchedules() override;
    const kit::Dialogue* dialogue() const override;
    void dialogueEnded() override;

private:
    void buildPrince();
    void buildMermaid();
    void buildHeart();
    /// The water under its wave grid, added after everything else.
    void buildWater();
    /// Walks a holder to design x `toX` (its y unchanged) with a gentle bob.
    void walkIn(eng::Sprite* holder, float toX);

    using KP = kit::KissPrince;
    using KM = kit::KissMermaid;

    kit::HeartMeter Heart{*this};

    eng::Sprite* Water = nullptr;
    eng::GridHolder* Water_Grid = nullptr;
};
