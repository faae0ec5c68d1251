#pragma once
#include "engine/audio/AudioEngine.h"

#include <map>
#include <string>
#include <vector>

namespace eng {

/// Keeps the state a real player would have (what plays, what is paused),
/// without sound: tests ask it what a child would hear. A one-shot clip plays
/// for its length on the trace's clock (the virtual time of a headless run)
/// and is then forgotten, as a real mixer frees a finished channel; a clip
/// whose length cannot be read (a missing or undecodable file) plays nothing.
class RecordingAudioEngine : public AudioEngine {
public:
    struct Effect {
        std::string path; ///< "" when the file was missing (silence)
        bool loop = false;
        float pitch = 1, pan = 0, gain = 1;
        double secondsLeft = 0; ///< one-shot clips: playing time still to come
    };

    bool isMusicPlaying() const { return !m_musicPath.empty() && !m_musicPaused; }
    bool isMusicPaused() const { return m_musicPaused; }
    const std::string& musicPath() const { return m_musicPath; }
    bool musicLoops() const { return m_musicLoop; }
    bool effectsPaused() const { return m_effectsPaused; }
    /// Effects started and not stopped (a missing file is never "playing").
    bool isPlaying(unsigned id) const;
    size_t playingCount() const;
    /// The effects still playing (or paused), by id.
    const std::map<unsigned, Effect>& effects() const
    {
        expire();
        return m_effects;
    }

    /// Seconds of sound in an MP3 file (summed from its frame headers); 0
    /// when the file cannot be read as MP3.
    static double mp3Seconds(const std::string& path);

protected:
    void doPlayMusic(const std::string& path, bool loop) override;
    void doPauseMusic() override;
    void doResumeMusic() override;
    void doStopMusic() override;
    unsigned doPlayEffect(const std::string& path, bool loop, float pitch, float pan, float gain) override;
    void doStopEffect(unsigned id) override;
    void doPauseAllEffects() override;
    void doResumeAllEffects() override;
    void doStopAllEffects() override { m_effects.clear(); }
    bool doIsEffectSounding(unsigned id) const override { return isPlaying(id); }

private:
    std::string m_musicPath;
    bool m_musicLoop = false, m_musicPaused = false, m_effectsPaused = false;
    mutable std::map<unsigned, Effect> m_effects;
    std::map<std::string, double> m_lengths; ///< clip seconds by full path
    mutable double m_clock = 0;              ///< trace time up to which clips have played
    unsigned m_next = 0;
    double now() const;
    /// Lets time pass for the playing clips and drops those that ended.
    void expire() const;
};

} // namespace eng
