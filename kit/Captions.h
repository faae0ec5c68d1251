#pragma once
#include <span>
#include <string_view>

// The texts every voice clip speaks, keyed by the clip's file name. The table
// is made by the build from assets/audio/lines.tsv, the same lines the voices
// are generated from, so a caption always reads what its voice says.
namespace kit {

struct Caption {
    std::string_view voice; ///< "Vocal_L1_1.mp3"
    std::string_view text;  ///< the caption, exactly as spoken
    float seconds;          ///< how long the line stays up
};

/// Every line, sorted by file name.
std::span<const Caption> allCaptions();
/// The line of `voice`, or null when no line has that clip.
const Caption* findCaption(std::string_view voice);

} // namespace kit
