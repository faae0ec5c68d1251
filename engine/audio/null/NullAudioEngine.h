/*
 * Ignores requests and only counts effects, the first getting id 1; as doIsEffectSounding keeps
 * the base's false, an id given to duckMusicWhile is dropped at the next update without lowering
 * the music.
 */
#pragma once
#include "engine/audio/AudioEngine.h"

namespace eng {

/// Plays nothing; hands out increasing ids.
class NullAudioEngine : public AudioEngine {
protected:
    void doPlayMusic(const std::string&, bool) override {}
    void doPauseMusic() override {}
    void doResumeMusic() override {}
    void doStopMusic() override {}
    unsigned doPlayEffect(const std::string&, bool, float, float, float) override { return ++m_next; }
    void doStopEffect(unsigned) override {}
    void doPauseAllEffects() override {}
    void doResumeAllEffects() override {}
    void doStopAllEffects() override {}

private:
    unsigned m_next = 0;
};

} // namespace eng
