#pragma once
#include "kit/DesignSpace.h"
#include "kit/IdleMotion.h"

#include <span>
#include <vector>

// Characters as data: a rig is the holder (the full body picture on the
// layer, kept invisible so only its parts show) and a table of parts, each
// hanging on the holder or on an earlier part. One builder makes every rig.
namespace kit {

/// Parent index of a part that hangs on the holder itself.
inline constexpr int kOnHolder = -1;

/// Where a part hangs: a point in its parent's own units, or the middle of
/// its parent's picture, whatever size that picture has (kParentCentre).
struct RigAt {
    constexpr RigAt() = default;
    constexpr RigAt(float x, float y) : point(x, y) {}
    constexpr RigAt(eng::Vec2 p) : point(p) {} // not explicit: a row names its point as a point
    static constexpr RigAt parentCentre()
    {
        RigAt at(0, 0);
        at.onParentCentre = true;
        return at;
    }
    constexpr bool operator==(const RigAt&) const = default;

    eng::Vec2 point;
    bool onParentCentre = false;
};
/// The middle of the parent's picture (the visible body copy on its holder).
inline constexpr RigAt kParentCentre = RigAt::parentCentre();

struct RigPart {
    int parent;          ///< index of an earlier row, or kOnHolder
    const char* picture; ///< null: the row is left out (its node is null)
    RigAt at;            ///< in the parent's own units, or kParentCentre
    eng::Vec2 anchor = {0.5f, 0.5f};
    int z = 0;
    bool mirrored = false;
};

/// What a rig builder made: the holder and one node per table row.
struct Rig {
    eng::Sprite* holder = nullptr;
    std::vector<eng::Sprite*> parts;

    eng::Sprite* operator[](int row) const { return parts.at(size_t(row)); }
};

/// Builds the holder from `holderPicture` at design point `at` with z `z` on
/// `layer` (scaled, opacity 0), then the parts in table order, each added to
/// its parent at its z. A row whose parent was left out is left out too; a
/// row that names no earlier row as its parent is left out with a log line.
/// (Each character's table is a struct of rows beside this one or in
/// kit/SeaRigs.h and kit/LandRigs.h.)
Rig buildRig(DesignLayer& layer, const char* holderPicture, eng::Vec2 at, int z, std::span<const RigPart> parts);

/// Puts a built rig into another pose of its table (the same rows, parents
/// and pictures): every node there takes its row's position, anchor and
/// mirroring; `mirrorHolder` mirrors the holder's own picture.
void repose(const Rig& rig, std::span<const RigPart> parts, bool mirrorHolder);

/// The body plan the two mermaid sisters share, row by row: the young
/// mermaid's table (below) and her elder sister's (kit/SeaRigs.h). Bottle is
/// the magic liquid in the young one's left hand (level 4 only); the elder
/// sister has neither bottle nor ear.
struct SisterRows {
    enum Row : int {
        LSolder,
        LHand,
        Bottle,
        LFinger,
        Body,
        Face,
        Eyes,
        Lips,
        Tail,
        Dress,
        RSolder,
        RHand,
        RFinger,
        Hair,
        Ear,
        Rows
    };
};

/// The young mermaid facing right (levels 1, 3 and 4), on the sisters' rows.
struct YoungMermaid : SisterRows {
    /// What differs between the three levels.
    struct Variant {
        float hairY;        ///< 138 under the sea with the fish, 136 at the party and the witch's
        const char* bottle; ///< the liquid she is given, or null
    };
    static constexpr const char* kHolderPicture = "BP_C2_Body.png";
    static constexpr Variant kWithFish{138, nullptr};
    static constexpr Variant kAtTheParty{136, nullptr};
    static constexpr Variant kAtTheWitch{136, "MH_Liquid.png"};
    /// Her mouth pictures (her sister talks with the same ones).
    static inline const LipSeries kLips{"BP_C1_Lips_%d.png", {2, 3}, 0.3f};
    /// Her blink as the second character of a level (the game's CH2 names).
    static constexpr BlinkPair kBlinkSecond =
        characterBlink(2, BlinkPair::Way::TextureSwap, "BP_C1_Eyes.png", "BP_C1_Close.png");

    static std::vector<RigPart> parts(const Variant& v);
};

/// The young mermaid close up, facing the child (the cleaning level and the
/// transformation level), row by row.
struct CloseUpMermaid {
    enum Row : int {
        LSolder,
        RSolder,
        LHand,
        RHand,
        Body,
        Face,
        Eyes,
        Lips,
        FaceDust, ///< the stain on her face (cleaning only)
        Tail,
        TailDust, ///< the stain on her tail (cleaning only)
        Legs,     ///< the legs she is given (transformation only)
        LegDust,  ///< the stain on her legs (transformation only)
        Dress,
        Hair,
        Rows
    };
    /// The pictures of the rows only one of the two levels has (null: left out).
    struct Variant {
        const char* faceDust;
        const char* tailDust;
        const char* legs;
        const char* legDust;
    };
    static constexpr const char* kHolderPicture = "CS_Body.png";
    static constexpr Variant kCleaning{"CS_Face_Dust.png", "CS_Tail_Dust.png", nullptr, nullptr};
    static constexpr Variant kBecomingHuman{nullptr, nullptr, "MH_Leg.png", "MH_T3_Dust.png"};
    /// Her blink, the only character of either level (the game's CH1 names).
    static constexpr BlinkPair kBlink = characterBlink(1, BlinkPair::Way::TextureSwap, "CS_Eyes.png", "CS_Close.png");

    static std::vector<RigPart> parts(const Variant& v);
};

} // namespace kit
