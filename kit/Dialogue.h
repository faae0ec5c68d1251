#pragma once
#include "kit/IdleMotion.h"

#include <cstdint>
#include <vector>

// A scene's conversation as data: its lines, who speaks each one, the
// right-hand speaker's sign and both speakers' lips. LevelFrame's Talk_Show /
// Talk_Stop play it.
namespace kit {

struct DialogueLine {
    const char* text;  ///< the caption, exactly as spoken
    const char* voice; ///< "Vocal_L<level>_<line>.mp3"
    float seconds;     ///< how long the line stays up
};

struct Dialogue {
    std::vector<DialogueLine> lines; ///< line k is lines[k - 1]
    /// Line k belongs to the right-hand speaker when bit k is set.
    uint32_t speakerMask;
    const char* rightSign; ///< the right-hand speaker's sign picture
    LipSeries leftLips;
    LipSeries rightLips;

    int count() const { return int(lines.size()); }
    bool rightSpeaks(int line) const { return (speakerMask >> line) & 1u; }
};

/// Slots of the dialogue texts: 1..n are used, slot 0 and the rest stay empty.
inline constexpr int kDialogueSlots = 15;

// The talk panel, its caption and the speaker signs.
inline constexpr const char* kTalkPanel = "Talk_Panel_2.png";
inline constexpr const char* kLeftSign = "Talk_Sign_1.png";
inline constexpr const char* kCaptionFont = "arial.ttf";

} // namespace kit
