#pragma once
#include "kit/LevelFrame.h"
#include "kit/Rig.h"

/// What levels 6, 7 and 8 share: the prince (character 1 of the game's names,
/// the right-hand speaker) and the young mermaid (character 2, on the left),
/// each a rig of its level's table, blinking and talking as their tables say.
/// `PrinceRows` and `MermaidRows` are the two tables (rows Face,
/// Lips and, for the prince, Eyelid; kHolderPicture, parts(), kBlink on
/// kBlinkRow, kLips).
template <class T, class PrinceRows, class MermaidRows> class PrinceAndMermaid : public LevelScene<T> {
public:
    eng::Sprite* princeHolder() const { return Prince.holder; }
    eng::Sprite* princeFace() const { return Prince[PrinceRows::Face]; }
    eng::Sprite* princeEyelid() const { return Prince[PrinceRows::Eyelid]; }
    eng::Sprite* princeLips() const { return Prince[PrinceRows::Lips]; }
    eng::Sprite* mermaidHolder() const { return Mermaid.holder; }
    eng::Sprite* mermaidFace() const { return Mermaid[MermaidRows::Face]; }
    eng::Sprite* mermaidLips() const { return Mermaid[MermaidRows::Lips]; }

protected:
    /// Each rig at design point `at` with z `z`; an eyelid stays hidden until
    /// its character blinks.
    void buildPrinceRig(eng::Vec2 at, int z) { Prince = buildHiddenLids<PrinceRows>(at, z); }
    void buildMermaidRig(eng::Vec2 at, int z) { Mermaid = buildHiddenLids<MermaidRows>(at, z); }
    /// The two speakers' lips for the talk panel.
    void setSpeakers() { this->setSpeakerLips(Mermaid[MermaidRows::Lips], Prince[PrinceRows::Lips]); }
    /// Both blink cycles, the prince's first.
    void startBlinks()
    {
        this->startBlink(PrinceRows::kBlink, Prince[PrinceRows::kBlinkRow]);
        this->startBlink(MermaidRows::kBlink, Mermaid[MermaidRows::kBlinkRow]);
    }

    /// The beach of level 8 and of the ending: on a wider screen the two
    /// stand together (they kiss, or her hand is on his shoulder).
    static constexpr kit::KeepTogether kBeachCouple[] = {{300, 724, 512}};
    static typename LevelScene<T>::Look beachLook()
    {
        typename LevelScene<T>::Look look{"Play_BG_9.png", "BG_Heart.plist", kit::kHighClouds};
        look.keepTogether = kBeachCouple;
        look.bars = {246, 217, 154};
        return look;
    }

    kit::Rig Prince;  ///< rows of PrinceRows
    kit::Rig Mermaid; ///< rows of MermaidRows

private:
    template <class Rows> kit::Rig buildHiddenLids(eng::Vec2 at, int z)
    {
        kit::Rig rig = kit::buildRig(*this, Rows::kHolderPicture, at, z, Rows::parts());
        if (Rows::kBlink.way == kit::BlinkPair::Way::Eyelid) rig[Rows::kBlinkRow]->setVisible(false);
        return rig;
    }
};
