#pragma once
#include "kit/Captions.h"
#include "kit/IdleMotion.h"

#include <cstdint>
#include <string_view>
#include <vector>

// A scene's conversation as data: its lines, who speaks each one, the
// right-hand speaker's sign and both speakers' lips. kit::DialoguePlayer
// plays it.
namespace kit {

/// A line names only its voice clip; its caption and seconds come from the
/// caption table, the one place the texts are written.
struct DialogueLine {
    const char* voice; ///< "Vocal_L<level>_<line>.mp3"

    /// The caption ("" for a clip the table does not know).
    std::string_view text() const
    {
        const Caption* c = findCaption(voice);
        return c ? c->text : std::string_view();
    }
    /// How long the line stays up.
    float seconds() const
    {
        const Caption* c = findCaption(voice);
        return c ? c->seconds : 0.0f;
    }
};

struct Dialogue {
    std::vector<DialogueLine> lines; ///< line k is lines[k - 1]
    /// Line k belongs to the right-hand speaker when bit k is set.
    uint32_t speakerMask;
    const char* rightSign; ///< the right-hand speaker's sign picture
    LipSeries leftLips;
    LipSeries rightLips;

    int count() const { return int(lines.size()); }
    /// Lines past the mask's bits are the left-hand speaker's.
    bool rightSpeaks(int line) const { return line >= 0 && line < 32 && ((speakerMask >> line) & 1u); }
};

// The talk panel, its caption and the speaker signs.
inline constexpr const char* kTalkPanel = "Talk_Panel_2.png";
inline constexpr const char* kLeftSign = "Talk_Sign_1.png";
inline constexpr const char* kCaptionFont = "arial.ttf";

} // namespace kit
