#pragma once
#include "kit/Rig.h"

#include <vector>

// The characters the young mermaid meets under the sea, as rig tables (see
// kit/Rig.h): her fish friend (level 1), her elder sister (level 3) and the
// witch (level 4). Each is drawn facing left, toward her; the sister and the
// witch are the first character of their level (the game's CH1 names).
namespace kit {

/// Nimo the fish, row by row: facing left as he swims in, facing right
/// (every picture mirrored, fins and tail on the other side) as he leaves.
struct NimoFish {
    enum Row : int {
        Fin2,
        Fin3,
        Tail,
        Body,
        Eyelid, ///< hidden until he blinks
        Lips,
        Fin1,
        Rows
    };
    enum class Facing { Left, Right };
    static constexpr const char* kHolderPicture = "FS_Fish_Body.png";
    static std::vector<RigPart> parts(Facing facing = Facing::Left);
};

/// The elder sister, on the sisters' rows (no bottle, no ear).
struct ElderSister : SisterRows {
    static constexpr const char* kHolderPicture = "BP_C1_Body.png";
    static constexpr BlinkPair kBlink =
        characterBlink(1, BlinkPair::Way::TextureSwap, "BP_C1_Eyes.png", "BP_C1_Close.png");
    static std::vector<RigPart> parts();
};

/// The sea witch, row by row.
struct SeaWitch {
    enum Row : int {
        Dress,
        LSolder,
        LHand,
        LFinger,
        Bottle, ///< the magic liquid she raises (hidden until then)
        Body,
        Face,
        Eyes,
        Lips,
        Tail,
        RSolder,
        RHand,
        RFinger,
        Hair,
        Hair2,
        Cap,
        Rows
    };
    static constexpr const char* kHolderPicture = "Witch_Body.png";
    static constexpr BlinkPair kBlink =
        characterBlink(1, BlinkPair::Way::TextureSwap, "BP_C1_Eyes.png", "Witch_Close.png");
    static std::vector<RigPart> parts();
};

} // namespace kit
