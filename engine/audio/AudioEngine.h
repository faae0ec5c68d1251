#pragma once
#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace eng {

class FileUtils;
class Trace;

/// Background music plus short effects. Every call shows in the trace with
/// the file name as asked for. A missing file plays nothing and still yields
/// an id; its first play logs "Missing sound: <file>" once, and each play of
/// it shows in the trace with "missing":true. Stopping an unknown or finished
/// id does nothing.
class AudioEngine {
public:
    virtual ~AudioEngine() = default;

    void playBackgroundMusic(const std::string& file, bool loop);
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    void stopBackgroundMusic();

    /// `pitch` 1 = as recorded, `pan` −1 left .. 1 right, `gain` 0..1. An
    /// effect that starts while a voice sounds (or is announced by voiceComing)
    /// plays kEffectDuckDb lower for its whole length, so the voice stays on top.
    /// One that is already playing when a voice starts (a tool's taps or loop
    /// just before its praise) goes kEffectDuckDb down with the music while the
    /// voice sounds, and comes back with it.
    unsigned playEffect(const std::string& file, bool loop = false, float pitch = 1.0f, float pan = 0.0f,
                        float gain = 1.0f);
    /// A spoken clip: played as an effect at its own gain (never lowered under
    /// another voice), and it holds the music and the effects that start after
    /// it down while it sounds (duckMusicWhile).
    unsigned playVoice(const std::string& file, bool loop = false, float pitch = 1.0f, float pan = 0.0f,
                       float gain = 1.0f);
    /// A voice starts later in this same frame: effects started before it
    /// (a sparkle played just ahead of its praise) are lowered as if it already
    /// sounded. Ends with the next playVoice or update.
    void voiceComing() { m_voiceComing = true; }
    void stopEffect(unsigned id);
    void pauseAllEffects();
    void resumeAllEffects();
    void stopAllEffects();
    /// Holds the music kDuckDb lower, and the effects that play at their own
    /// level kEffectDuckDb lower, while effect `id` sounds (a voice over the
    /// rest); once no such effect sounds, they come back over kRestoreSeconds.
    /// Stopping the effect ends its hold; `id` itself is never lowered.
    void duckMusicWhile(unsigned id);
    /// Moves the music's and the effects' levels toward where the sounding
    /// voices want them; called once a frame with the frame's seconds (nothing
    /// reads a clock).
    void update(float dt);
    /// The music's level against its normal one, in dB: 0, kDuckDb, or on the way.
    float musicDuckDb() const { return m_duckDb; }
    /// The level of the effects playing at their own level, in dB: 0,
    /// kEffectDuckDb, or on the way.
    float effectDuckDb() const { return m_effectDuckDb; }

    static constexpr float kDuckDb = -8.0f;
    /// How much lower an effect starts under a voice: a little further than the
    /// music, as a sparkle is as loud as the voice itself and starts with it.
    static constexpr float kEffectDuckDb = -10.0f;
    static constexpr float kDuckSeconds = 0.06f;   ///< going down, short so the voice leads at once
    static constexpr float kRestoreSeconds = 0.3f; ///< coming back after the voice
    /// Effects go down faster than the music: a tool's tap is loudest in its
    /// first moment, and a frame's glide is long enough not to click.
    static constexpr float kEffectDuckSeconds = 1.0f / 60;

    /// Decodes and caches an effect ahead of its first play.
    void preloadEffect(const std::string& file) { doPreloadEffect(resolve(file)); }

    void attach(FileUtils* files, Trace* trace)
    {
        m_files = files;
        m_trace = trace;
    }

protected:
    virtual void doPlayMusic(const std::string& fullPath, bool loop) = 0;
    virtual void doPauseMusic() = 0;
    virtual void doResumeMusic() = 0;
    virtual void doStopMusic() = 0;
    /// `fullPath` is "" when the file was not found; return an id anyway.
    virtual unsigned doPlayEffect(const std::string& fullPath, bool loop, float pitch, float pan, float gain) = 0;
    virtual void doStopEffect(unsigned id) = 0;
    virtual void doPauseAllEffects() = 0;
    virtual void doResumeAllEffects() = 0;
    virtual void doStopAllEffects() = 0;
    virtual void doPreloadEffect(const std::string& fullPath) {}
    /// Whether effect `id` still sounds (false for unknown or finished ids).
    virtual bool doIsEffectSounding(unsigned /*id*/) const { return false; }
    /// The music's volume against its normal one, 0..1.
    virtual void doSetMusicGain(float gain) {}
    /// Whether effect `id` follows doSetEffectGain (an effect started at its own
    /// level) or keeps the level it started at (a voice, or one started under a voice).
    virtual void doSetEffectDucks(unsigned /*id*/, bool /*ducks*/) {}
    /// The volume of the effects that follow it against their own, 0..1.
    virtual void doSetEffectGain(float gain) {}

    std::string resolve(const std::string& file) const;
    /// True when `fullPath` is "" (the file was not found); logs it once a file.
    bool reportMissing(const std::string& file, const std::string& fullPath);
    /// Plays `file` as an effect at `gain` as given and traces it (missing or not).
    unsigned startEffect(const std::string& file, bool loop, float pitch, float pan, float gain);
    FileUtils* m_files = nullptr;
    Trace* m_trace = nullptr;

private:
    std::vector<unsigned> m_duckers; ///< effects holding the music down
    std::set<std::string> m_reportedMissing;
    float m_duckDb = 0, m_effectDuckDb = 0;
    bool m_voiceComing = false;
    /// Whether a voice sounds now (or is announced for this frame).
    bool voiceSounding() const;
};

} // namespace eng
