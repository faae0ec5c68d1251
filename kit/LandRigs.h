#pragma once
#include "kit/Rig.h"

#include <vector>

// The prince and the young mermaid, now human, as rig tables (see
// kit/Rig.h): on the shore where she wakes him (level 6), at the dinner table
// (level 7) and at the kiss (level 8). Each level draws them anew, so each
// has its own pair of tables. Eyelids are rows of their own, hidden until
// the character blinks. Each table also says how its character blinks
// (kBlink, on row kBlinkRow; the prince is character 1 of the game's names,
// the mermaid character 2) and talks (kLips).
namespace kit {

/// The prince on the shore, sitting up (level 6).
struct ShorePrince {
    enum Row : int { LLeg, RLeg, Leg, Face, Body, Eyelid, Lips, RSolder, RHand, Rows };
    static constexpr const char* kHolderPicture = "MM_C1_Body.png";
    static constexpr BlinkPair kBlink = characterBlink(1, BlinkPair::Way::Eyelid, nullptr, "MM_C1_Close.png");
    static constexpr Row kBlinkRow = Eyelid;
    static inline const LipSeries kLips{"MM_C1_Lips_%d.png", {2, 3}, 0.3f};
    static std::vector<RigPart> parts();
};

/// The young mermaid on the shore, beside him (level 6).
struct ShoreMermaid {
    enum Row : int { LSolder, LHand, LFinger, Body, Face, Eyes, Lips, Dress, RSolder, RHand, RFinger, Hair, Ear, Rows };
    static constexpr const char* kHolderPicture = "MM_C2_Body.png";
    static constexpr BlinkPair kBlink =
        characterBlink(2, BlinkPair::Way::TextureSwap, "MM_C2_Eyes.png", "MM_C2_Close.png");
    static constexpr Row kBlinkRow = Eyes;
    static inline const LipSeries kLips{"MM_C2_Lips_%d.png", {2, 3}, 0.3f};
    static std::vector<RigPart> parts();
};

/// The prince on his chair at the dinner table (level 7).
struct DinnerPrince {
    enum Row : int { Body, Face, Eyelid, Lips, Rows };
    static constexpr const char* kHolderPicture = "DS_C1_Body.png";
    static constexpr BlinkPair kBlink = characterBlink(1, BlinkPair::Way::Eyelid, nullptr, "DS_C1_Close.png");
    static constexpr Row kBlinkRow = Eyelid;
    static inline const LipSeries kLips{"DS_C1_Lips_%d.png", {2, 3}, 0.3f};
    static std::vector<RigPart> parts();
};

/// The young mermaid on her chair at the dinner table (level 7).
struct DinnerMermaid {
    enum Row : int { Body, Face, Eyes, Lips, Hair, Ear, Rows };
    static constexpr const char* kHolderPicture = "DS_C2_Body.png";
    static constexpr BlinkPair kBlink =
        characterBlink(2, BlinkPair::Way::TextureSwap, "DS_C2_Eyes.png", "DS_C2_Close.png");
    static constexpr Row kBlinkRow = Eyes;
    static inline const LipSeries kLips{"DS_C2_Lips_%d.png", {2, 3}, 0.3f};
    static std::vector<RigPart> parts();
};

/// The prince standing in the water for the kiss (level 8).
struct KissPrince {
    enum Row : int {
        Face, ///< before the body, so that the coat's collar covers the neck
        Body,
        Eyelid,
        Lips,
        Sholder,
        Hand,
        Rows
    };
    static constexpr const char* kHolderPicture = "KS_C1_Body.png";
    static constexpr BlinkPair kBlink = characterBlink(1, BlinkPair::Way::Eyelid, nullptr, "KS_C1_Close.png");
    static constexpr Row kBlinkRow = Eyelid;
    static inline const LipSeries kLips{"KS_C1_Lips_%d.png", {2, 3}, 0.3f};
    static std::vector<RigPart> parts();
};

/// The young mermaid standing in the water for the kiss (level 8).
struct KissMermaid {
    enum Row : int {
        Body,
        Face,
        Eyelid,
        Lips,
        Hand, ///< hanging at rest (the level swaps it to reach out)
        Rows
    };
    static constexpr const char* kHolderPicture = "KS_C2_Body.png";
    static constexpr BlinkPair kBlink = characterBlink(2, BlinkPair::Way::Eyelid, nullptr, "KS_C2_Close.png");
    static constexpr Row kBlinkRow = Eyelid;
    static inline const LipSeries kLips{"KS_C2_Lips_%d.png", {2, 3, 4, 5}, 0.3f};
    static std::vector<RigPart> parts();
};

} // namespace kit
