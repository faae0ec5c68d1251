#pragma once
#include "engine/base/IntFormat.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace eng {
class ActionInterval;
class Node;
class RepeatForever;
class Sprite;
} // namespace eng

// The motions that keep every character alive: blinks, tail sway, talking
// lips and the fish or clouds drifting past. Each level describes its own with
// the tables below; the frame (LevelFrame) runs them.
namespace kit {

/// One character's blink. Eyes close for kClosedSeconds, then stay open for
/// kOpenSeconds, for the scene's whole life; the first close comes `firstClose`
/// seconds after creation (1 s for the first character, 2 s for the second).
struct BlinkPair {
    enum class Way {
        TextureSwap, ///< the eye node swaps between the open and the closed picture
        Eyelid,      ///< the eye node is a closed-eyes picture, hidden while open
    };
    const char* closeName; ///< the scene's close member ("M_Eye_Close"); also its schedule key
    const char* openName;  ///< the scene's open member ("M_Eye_Open")
    Way way;
    const char* openPicture; ///< texture swap only
    const char* closedPicture;
    float firstClose; ///< seconds after creation
};

inline constexpr float kBlinkClosedSeconds = 0.2f;
inline constexpr float kBlinkOpenSeconds = 3.0f;

/// The blink of a level's character n (1 or 2): the game's CHn_Eye_Close and
/// CHn_Eye_Open steps, the first close n seconds in.
constexpr BlinkPair characterBlink(int n, BlinkPair::Way way, const char* openPicture, const char* closedPicture)
{
    return {n == 1 ? "CH1_Eye_Close" : "CH2_Eye_Close",
            n == 1 ? "CH1_Eye_Open" : "CH2_Eye_Open",
            way,
            openPicture,
            closedPicture,
            float(n)};
}

/// Shows the closed eyes of `eye` the way `eyes` says.
void showClosedEyes(eng::Sprite* eye, const BlinkPair& eyes);
void showOpenEyes(eng::Sprite* eye, const BlinkPair& eyes);

/// A character's lip pictures: `pattern` formatted with a frame number. Frame 1
/// is the closed mouth at rest; `talkFrames` are shown in turn while talking.
struct LipSeries {
    eng::IntFormat pattern; ///< e.g. "BP_C1_Lips_%d.png"
    std::vector<int> talkFrames;
    float frameSeconds;

    std::string picture(int frame) const;
    std::string restPicture() const { return picture(1); }
};

/// Runs the endless talking animation of `series` on `lips`.
void runLips(eng::Sprite* lips, const LipSeries& series);
/// Stops whatever `lips` runs and shows the closed mouth.
void restLips(eng::Sprite* lips, const LipSeries& series);

/// Starts the endless random sway of a tail: skew by (dx, dy) ∈ [1, 5]° over
/// t1 ∈ [1, 2] s, then skew to (−a, −b) with a, b ∈ [1, 2]° over t2 ∈ [1, 2] s.
/// Six random numbers are drawn once per call.
void SKEW_ACT(eng::Node* node);

/// There and back again, forever: the idle rocking of hands, fins and faces.
eng::RepeatForever* swing(eng::ActionInterval* there, eng::ActionInterval* back);
/// A hand that turns to `degrees` and back to 0, `seconds` each way, forever.
eng::RepeatForever* rock(float degrees, float seconds);

/// What drifts across a scene's background.
struct Swimmers {
    enum class Kind {
        None,
        Fish,  ///< "Fish_1.png".."Fish_8.png", from either side (mirrored from the left), y 0..768
        Cloud, ///< "Cloud.png", always from the right, y in [bandLow, bandLow + bandSpan)
    };
    Kind kind = Kind::None;
    int bandLow = 0;
    int bandSpan = 769;
};

inline constexpr Swimmers kFishSwimmers{Swimmers::Kind::Fish, 0, 769};
/// Clouds high in the sky, y 650..768 (dinner and kiss scenes).
inline constexpr Swimmers kHighClouds{Swimmers::Kind::Cloud, 650, 119};
/// Clouds along the top edge, y 700..768 (the meeting on the shore).
inline constexpr Swimmers kTopClouds{Swimmers::Kind::Cloud, 700, 69};

/// Seconds between two swimmers of one visit: 4 + 4·r/R, drawn once per scene.
float swimmerInterval();
/// Sends one swimmer across `layer` (design space scaled by sx, sy) and
/// returns it; it removes itself when it has crossed, calling `gone` (if any)
/// just before. Null for Kind::None.
eng::Sprite* sendSwimmer(eng::Node* layer, const Swimmers& what, float sx, float sy,
                         const std::function<void(eng::Sprite*)>& gone = {});

} // namespace kit
