#pragma once
#include "engine/audio/AudioEngine.h"

#include <cstddef>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <tuple>
#include <vector>

namespace eng {

struct AudioClip;
class ClipStream;

/// The library's own sound: music plus any number of effects, mixed in float
/// into the buffer a host's audio callback asks for. Files are decoded whole
/// on the game thread (once each, then kept; a copy of an effect per pitch and
/// output rate is resampled once); the music is resampled as it plays. No threads or clocks
/// of its own: time is the samples rendered, and the same calls between the
/// same render sizes give the same samples. Commands take effect at the start
/// of the next render. Sums above -3 dBFS are bent by a soft knee that never
/// reaches -1 dBFS (the game's loudest moments come near it). Pausing all
/// effects pauses those that play; one started afterwards plays (as an
/// SDL_mixer channel does). A missing file logs one line (the base class does
/// not pass its name on), an undecodable one a line naming it, once per file.
class MixerAudioEngine : public AudioEngine {
public:
    MixerAudioEngine();
    ~MixerAudioEngine() override;
    MixerAudioEngine(const MixerAudioEngine&) = delete;
    MixerAudioEngine& operator=(const MixerAudioEngine&) = delete;

    /// Output format; true when accepted, false (and one log line) for rates
    /// outside 8000..192000 or channels not 1 or 2. May be called again (a
    /// host's device changed): later renders use the new format, and what
    /// plays carries on from where it was. Sounds started before the first
    /// open wait for it. Opening after shutdown() starts afresh. It waits for
    /// a file the game thread is decoding, so call it where a short wait is
    /// fine (a device-change notice, not the render callback itself).
    bool open(int sampleRate, int channels);
    bool isOpen() const;
    int sampleRate() const;
    int channels() const;
    /// Fills frames * channels interleaved floats in [-1, 1]. May be called
    /// from another thread than the game's while the game plays and stops
    /// sounds: it takes a lock that the game holds only to add or drop a
    /// sound, never while decoding. Silence before open() (the format is not
    /// known yet, so `frames` mono floats), after shutdown() and while
    /// silenced.
    void render(float* out, int frames);
    /// Background: while true, render gives silence and nothing advances, so
    /// what was playing carries on where it was once it is false again.
    void setSilenced(bool silenced);
    /// Stops everything and drops the decoded sounds; render gives silence
    /// from now on (safe against a concurrent render).
    void shutdown();

    /// Decoded files and resampled copies held in memory.
    size_t cachedClipCount() const;

protected:
    void doPlayMusic(const std::string& fullPath, bool loop) override;
    void doPauseMusic() override;
    void doResumeMusic() override;
    void doStopMusic() override;
    unsigned doPlayEffect(const std::string& fullPath, bool loop, float pitch, float pan, float gain) override;
    void doStopEffect(unsigned id) override;
    void doPauseAllEffects() override;
    void doResumeAllEffects() override;
    void doStopAllEffects() override;
    void doPreloadEffect(const std::string& fullPath) override;
    bool doIsEffectSounding(unsigned id) const override;
    void doSetMusicGain(float gain) override;
    void doSetEffectDucks(unsigned id, bool ducks) override;
    void doSetEffectGain(float gain) override;

private:
    using ClipPtr = std::shared_ptr<const AudioClip>;
    /// What a playing sound was made from, to resample it again for a new rate.
    struct Source {
        std::string path;
        int speed = 100; ///< pitch in hundredths
        bool loop = false;
    };
    struct Voice {
        unsigned id = 0;
        Source source;
        ClipPtr clip; ///< at the output rate; null until the first open
        size_t pos = 0;
        float left = 1, right = 1; ///< gain times pan, per side
        bool paused = false;
        bool ducks = false; ///< follows m_effectGain (played at its own level, not a voice)
    };
    struct Music {
        Source source;
        std::unique_ptr<ClipStream> stream; ///< null until the first open
        bool playing = false, paused = false;
    };

    // Game-side state, under m_commandMutex (held for a whole command,
    // decoding included; render never takes it).
    mutable std::mutex m_commandMutex;
    std::map<std::string, ClipPtr> m_decoded; ///< by path, at the file's rate; null: cannot be decoded
    std::map<std::tuple<std::string, int, int, bool>, ClipPtr> m_resampled; ///< path, speed, rate, loop
    bool m_reportedMissingEffect = false, m_reportedMissingMusic = false;
    unsigned m_nextId = 0;

    // Mixing state, under m_mixMutex (held briefly by commands, for a whole
    // buffer by render).
    mutable std::mutex m_mixMutex;
    bool m_open = false, m_silenced = false;
    bool m_shutDown = false; ///< after shutdown() and until the next open(), nothing new plays
    int m_rate = 0, m_channels = 1;
    std::vector<Voice> m_voices;
    Music m_music;
    float m_musicGain = 1;        ///< what doSetMusicGain last asked for
    float m_musicGainApplied = 1; ///< where the last render ended; the next one glides to m_musicGain
    float m_effectGain = 1;       ///< the same for the effects that duck under a voice
    float m_effectGainApplied = 1;
    std::vector<float> m_scratch; ///< the music's resampled piece, before it is added in

    /// The decoded file (cached), or null with one log line for a file that cannot be decoded.
    ClipPtr decoded(const std::string& path, const char* what);
    /// The clip at `rate` (cached); null when it cannot be decoded or `rate` is 0.
    ClipPtr clipAt(const Source& source, int rate, const char* what);
};

} // namespace eng
