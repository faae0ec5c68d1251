#pragma once
#include <cstdint>

// Process-wide integers shared by every screen. They live for the whole
// process; the progress flags among them are persisted by start-up.

extern int32_t MUSIC;          // 1 = sound on; anything else = off. Not persisted.
extern int32_t VocalSound;     // effect id on the voice slot
extern int32_t VocalSoundFlag; // 1 while a looped tool sound holds the voice slot
extern int32_t ONE_TIME_LOAD;  // first-run marker
extern int32_t TORNADO_LOAD;
extern int32_t COMP_LVL_1, COMP_LVL_2, COMP_LVL_3, COMP_LVL_4, COMP_LVL_5;
extern int32_t COMP_LVL_6, COMP_LVL_7, COMP_LVL_8, COMP_LVL_9, COMP_LVL_10;
extern int32_t LOAD_ADD; // level-map openings, for the interstitial cadence

namespace game {

/// Puts every global back to its value at process start (tests start each
/// case as a fresh process would).
void resetGlobals();

} // namespace game
