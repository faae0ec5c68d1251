#pragma once
#include "kit/HeartMeter.h"
#include "kit/LevelFrame.h"

namespace eng {
class ClippingNode;
class GridHolder;
} // namespace eng

/// Level 8, the last page: under drifting clouds the prince walks in from the
/// right and the young mermaid from the left; he proposes in five lines, then
/// the two stand close for the kiss while a heart fills from the bottom, and
/// the popup comes up.
class Kiss_Screen : public LevelScene<Kiss_Screen> {
public:
    // Blink cycles: both characters show an eyelid picture over their face.
    void CH1_Eye_Close(float) { Eye_Close(kPrinceBlink); }
    void CH1_Eye_Open(float) { Eye_Open(kPrinceBlink); }
    void CH2_Eye_Close(float) { Eye_Close(kMermaidBlink); }
    void CH2_Eye_Open(float) { Eye_Open(kMermaidBlink); }
    /// The prince's talking lips; the young mermaid's.
    void Lips_Anim_1(eng::Sprite* lips);
    void Lips_Anim_2(eng::Sprite* lips);

    /// The prince walks in (5 s, bobbing); the mermaid follows 5 s later.
    void Show_Char_1(float);
    /// The mermaid walks in (5 s, bobbing); the first line comes 6 s later.
    void Show_Char_2(float);
    /// The two stand close and the heart starts filling; Kiss_Stop in 10 s.
    void Kiss_Start(float);
    /// Both step back, the heart goes, the level is complete.
    void Kiss_Stop(float);

    eng::Sprite* princeHolder() const { return CH1_Holder; }
    eng::Sprite* princeBody() const { return CH1_Body; }
    eng::Sprite* princeFace() const { return CH1_Face; }
    eng::Sprite* princeEyelid() const { return CH1_Close; }
    eng::Sprite* princeLips() const { return CH1_Lips; }
    eng::Sprite* princeShoulder() const { return CH1_Sholder; }
    eng::Sprite* princeHand() const { return CH1_Hand; }
    eng::Sprite* mermaidHolder() const { return CH2_Holder; }
    eng::Sprite* mermaidBody() const { return CH2_Body; }
    eng::Sprite* mermaidFace() const { return CH2_Face; }
    eng::Sprite* mermaidEyelid() const { return CH2_Close; }
    eng::Sprite* mermaidLips() const { return CH2_Lips; }
    eng::Sprite* mermaidHand() const { return CH2_Hand; }
    eng::Sprite* heartBack() const { return Heart.back(); }
    eng::Sprite* heartMask() const { return Heart.mask(); }
    eng::ClippingNode* heartClip() const { return Heart.clip(); }
    eng::Sprite* heartFill() const { return Heart.fillSprite(); }
    eng::Sprite* water() const { return Water; }
    eng::GridHolder* waterGrid() const { return Water_Grid; }

protected:
    Look look() const override { return {"Play_BG_9.png", "BG_Heart.plist", kit::kHighClouds}; }
    void buildCharacters() override;
    void startSchedules() override;
    const kit::Dialogue* dialogue() const override;
    void dialogueEnded() override;

private:
    static constexpr size_t kPrinceBlink = 0, kMermaidBlink = 1;

    void buildPrince();
    void buildMermaid();
    void buildHeart();
    /// The water under its wave grid, added after everything else.
    void buildWater();
    /// Walks a holder to design x `toX` (its y unchanged) with a gentle bob.
    void walkIn(eng::Sprite* holder, float toX);

    eng::Sprite* CH1_Holder = nullptr;
    eng::Sprite* CH1_Face = nullptr;
    eng::Sprite* CH1_Body = nullptr;
    eng::Sprite* CH1_Close = nullptr;
    eng::Sprite* CH1_Lips = nullptr;
    eng::Sprite* CH1_Sholder = nullptr;
    eng::Sprite* CH1_Hand = nullptr;

    eng::Sprite* CH2_Holder = nullptr;
    eng::Sprite* CH2_Body = nullptr;
    eng::Sprite* CH2_Face = nullptr;
    eng::Sprite* CH2_Close = nullptr;
    eng::Sprite* CH2_Lips = nullptr;
    eng::Sprite* CH2_Hand = nullptr;

    kit::HeartMeter Heart{*this};

    eng::Sprite* Water = nullptr;
    eng::GridHolder* Water_Grid = nullptr;
};
