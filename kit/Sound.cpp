/*
 * Plays effects and voices through the audio engine, with every start gated by MUSIC. VocalSound
 * and VocalSoundFlag form one shared slot: Start_Sound fills it with a loop, and Stop_Sound must
 * free it before another loop can start.
 */
#include "kit/Sound.h"

#include "app/Globals.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/core/Engine.h"

namespace kit {

namespace {
constexpr float kPitch = 1.0f, kPan = 0.0f, kGain = 1.0f;
constexpr unsigned kPraiseClips = 9;
} // namespace

void playEffect(const std::string& file)
{
    if (MUSIC != 1) return;
    eng::Engine::get()->audio().playEffect(file, false, kPitch, kPan, kGain);
}

void playVoice(const std::string& file)
{
    if (MUSIC != 1) return;
    eng::Engine::get()->audio().playVoice(file, false, kPitch, kPan, kGain);
}

void Start_Sound(const std::string& file)
{
    if (MUSIC != 1 || VocalSoundFlag != 0) return;
    VocalSoundFlag = 1;
    VocalSound = int32_t(eng::Engine::get()->audio().playEffect(file, true, kPitch, kPan, kGain));
}

void Stop_Sound()
{
    VocalSoundFlag = 0;
    eng::Engine::get()->audio().stopEffect(unsigned(VocalSound));
}

void Talk_Sound(const std::string& file)
{
    if (MUSIC != 1) return;
    // Only the id is stored; the flag is left alone, so a spoken line does not make the slot busy
    // for Start_Sound.
    VocalSound = int32_t(eng::Engine::get()->audio().playVoice(file, false, kPitch, kPan, kGain));
}

void Vocal_Sound(bool withSparkle)
{
    if (withSparkle) {
        // the praise follows in this frame: the sparkle goes under it
        if (MUSIC == 1) eng::Engine::get()->audio().voiceComing();
        playEffect("Sparkle_S_1.mp3");
    }
    // The remainder runs from 0 to 8, so a random 17 leaves 8 and picks clip 9.
    unsigned n = eng::random32() % kPraiseClips + 1;
    playVoice(eng::format("Vocal_S_%u.mp3", n));
}

} // namespace kit
