#pragma once
#include <string>

// The sound rules every scene follows. All effects play with pitch 1, pan 0,
// gain 1; only the voice slot (VocalSound / VocalSoundFlag) keeps ids. Every
// spoken clip (dialogue lines, praise, level announcements) lowers the music
// while it plays, so the voice leads.
namespace kit {

/// "play F": plays `file` once when sound is on (MUSIC == 1); the id is dropped.
void playEffect(const std::string& file);

/// "play F" for a spoken clip: the music is lowered while it plays.
void playVoice(const std::string& file);

/// Starts a looped sound on the voice slot unless sound is off or the slot is
/// busy (a running tool sound is never restarted or stacked).
void Start_Sound(const std::string& file);
/// Frees the voice slot and stops its sound, sound on or off.
void Stop_Sound();
/// Plays a dialogue voice once and keeps its id on the voice slot.
void Talk_Sound(const std::string& file);
/// One of the nine praise clips at random; `withSparkle` first plays
/// "Sparkle_S_1.mp3" (the cleaning and transformation levels do).
void Vocal_Sound(bool withSparkle = false);

/// Same as Stop_Sound: what every scene does when it is created.
inline void clearVoiceSlot()
{
    Stop_Sound();
}

} // namespace kit
