#pragma once
#include "engine/audio/AudioEngine.h"

#include <map>
#include <string>
#include <vector>

namespace eng {

/// Keeps the state a real player would have (what plays, what is paused),
/// without sound: tests ask it what a child would hear.
class RecordingAudioEngine : public AudioEngine {
public:
    struct Effect {
        std::string path; ///< "" when the file was missing (silence)
        bool loop = false;
        float pitch = 1, pan = 0, gain = 1;
    };

    bool isMusicPlaying() const { return !m_musicPath.empty() && !m_musicPaused; }
    bool isMusicPaused() const { return m_musicPaused; }
    const std::string& musicPath() const { return m_musicPath; }
    bool musicLoops() const { return m_musicLoop; }
    bool effectsPaused() const { return m_effectsPaused; }
    /// Effects started and not stopped (a missing file is never "playing").
    bool isPlaying(unsigned id) const;
    size_t playingCount() const;
    const std::map<unsigned, Effect>& effects() const { return m_effects; }

protected:
    void doPlayMusic(const std::string& path, bool loop) override;
    void doPauseMusic() override;
    void doResumeMusic() override;
    void doStopMusic() override;
    unsigned doPlayEffect(const std::string& path, bool loop, float pitch, float pan, float gain) override;
    void doStopEffect(unsigned id) override;
    void doPauseAllEffects() override { m_effectsPaused = true; }
    void doResumeAllEffects() override { m_effectsPaused = false; }
    void doStopAllEffects() override { m_effects.clear(); }
    bool doIsEffectSounding(unsigned id) const override { return isPlaying(id); }

private:
    std::string m_musicPath;
    bool m_musicLoop = false, m_musicPaused = false, m_effectsPaused = false;
    std::map<unsigned, Effect> m_effects;
    unsigned m_next = 0;
};

} // namespace eng
