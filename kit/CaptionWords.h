#pragma once
#include "engine/base/Types.h"

#include <string>
#include <vector>

namespace eng {
class Label;
class Node;
} // namespace eng

// A caption read along with its voice: while a line is up, the word being
// spoken is lit warm yellow and every other word stays white. The times come
// from the clip's word timings ("Vocal_L1_1.words" beside "Vocal_L1_1.mp3",
// made with the clip), so with sound off the words light just the same.
namespace kit {

/// When one word of a clip is spoken, seconds from the clip's start.
struct WordTime {
    float start = 0, end = 0;
};

/// The word timings of `voiceFile`, found along the asset search path. A
/// missing or unreadable file gives none (and one log line naming it).
std::vector<WordTime> loadWordTimes(const std::string& voiceFile);

class CaptionWords {
public:
    static constexpr eng::Color4B kLitColor{255, 210, 60, 255};

    /// `clock` is the node whose schedules time the words (it outlives this).
    explicit CaptionWords(eng::Node& clock) : m_clock(clock) {}

    /// Lights `caption`'s words on the timings of `voiceFile` from now on.
    /// Each word stays lit from its start until the next word starts (the
    /// last one until it ends). A caption whose words do not match the
    /// timings is left unlit.
    void start(eng::Label* caption, const std::string& voiceFile);
    /// Ends the lighting: no word is lit and nothing more is scheduled.
    void stop();

private:
    void light(int word);

    eng::Node& m_clock;
    eng::Label* m_caption = nullptr;
    int m_scheduled = 0; ///< steps scheduled for the current line
};

} // namespace kit
