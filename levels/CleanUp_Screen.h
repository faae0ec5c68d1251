#pragma once
#include "kit/Rig.h"
#include "kit/tools/TrayLevel.h"

/// Level 2: the young mermaid floats smudged and dusty in the middle of the
/// sea, and the child cleans her with the five tools of the tray, in order:
/// tweezers pick five flakes onto the plate, a sponge wipes her face, a swab
/// rubs five smudges away, a sprayer washes her tail (she then rises to show
/// it) and a towel wipes the tail clean; she sinks back and the popup
/// comes up. The tray and its five tasks are the table at the top of the .cpp.
class CleanUp_Screen : public kit::TrayLevel<CleanUp_Screen> {
public:
    CleanUp_Screen();

    /// After the spray: input off while she rises to show her tail.
    void T4_Pause();
    /// Input on again; the hint for the towel.
    void T4_Resume(float);
    /// After the last wipe: input off while she sinks back.
    void T5_Pause();
    /// Input on again, and the level is complete.
    void T5_Resume(float);

    eng::Sprite* holder() const { return Mermaid.holder; }
    eng::Sprite* body() const { return Mermaid[CM::Body]; }
    eng::Sprite* face() const { return Mermaid[CM::Face]; }
    eng::Sprite* eyes() const { return Mermaid[CM::Eyes]; }
    eng::Sprite* lips() const { return Mermaid[CM::Lips]; }
    eng::Sprite* faceStain() const { return Mermaid[CM::FaceDust]; }
    eng::Sprite* tail() const { return Mermaid[CM::Tail]; }
    eng::Sprite* tailStain() const { return Mermaid[CM::TailDust]; }
    eng::Sprite* hair() const { return Mermaid[CM::Hair]; }
    eng::Sprite* shoulder(bool left) const { return left ? Mermaid[CM::LSolder] : Mermaid[CM::RSolder]; }
    eng::Sprite* hand(bool left) const { return left ? Mermaid[CM::LHand] : Mermaid[CM::RHand]; }
    /// The hidden copies under the background whose boxes and opacity count.
    eng::Sprite* faceTarget() const { return Face_Target; }
    eng::Sprite* tailTarget() const { return Tail_Target; }

protected:
    // On a wider screen what lies on her stays on her, the plate keeps the
    // place where the tweezers drop what they carry, and the desks their tray.
    static constexpr kit::KeepTogether kKeepTogether[] = {{300, 724, 512}, {60, 299, 150}, kit::kRightTrayGroup};
    Look look() const override
    {
        return {"Play_BG_4.png", "BG_Bubble.plist", kit::kFishSwimmers, HandSlide::Slow, "Sparkle_S_5.mp3", true,
                kKeepTogether,   {43, 143, 176}};
    }
    void buildCharacters() override;
    void startSchedules() override;

private:
    void buildMermaid();

    using CM = kit::CloseUpMermaid;
    kit::Rig Mermaid; ///< rows of kit::CloseUpMermaid
    eng::Sprite* Face_Target = nullptr;
    eng::Sprite* Tail_Target = nullptr;
};
