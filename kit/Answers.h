#pragma once
#include <string>

namespace eng {
class Node;
} // namespace eng

namespace kit {

/// Plays `file` once when sound is on and no voice is sounding (while a
/// voice holds the music down), so a small answer never talks over a line.
void playAside(const std::string& file);

/// A try that did not work: `item` wobbles for a moment (a turn to either
/// side and back upright) and a soft "not yet" sounds beside any voice.
/// A wobble already running starts over from upright.
void notYet(eng::Node* item);

/// A touched character's little answer: a quick happy sway, a turn to
/// either side and back to where it was (0.4 s).
void delight(eng::Node* character);

/// A pressed control dips to `depth` of its scale `scale` and back, 0.2 s
/// each way.
void press(eng::Node* control, float scale, float depth = 0.9f);

/// The action tags of the wobble and the sway.
constexpr int kWobbleTag = 0x70b1, kDelightTag = 0x70b2;
/// How long the sway lasts.
constexpr float kDelightSeconds = 0.4f;

} // namespace kit
