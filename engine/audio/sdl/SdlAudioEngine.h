#pragma once
#include "engine/audio/AudioEngine.h"

#include <cstddef>
#include <map>
#include <string>
#include <utility>
#include <vector>

struct Mix_Chunk;
struct _Mix_Music; // NOLINT(bugprone-reserved-identifier): SDL_mixer's own name

namespace eng {

/// Real sound through SDL_mixer: one music stream plus mixed effect channels.
/// Each effect file is decoded once and kept (a pitched copy is resampled
/// once per pitch). Without an audio device everything is silent but ids are
/// still handed out, so the game behaves the same.
class SdlAudioEngine : public AudioEngine {
public:
    /// Opens the default output device (SDL_AUDIODRIVER=dummy works too).
    SdlAudioEngine();
    ~SdlAudioEngine() override;
    SdlAudioEngine(const SdlAudioEngine&) = delete;
    SdlAudioEngine& operator=(const SdlAudioEngine&) = delete;

    bool hasDevice() const { return m_open; }
    /// Started, not stopped and not yet finished (paused counts as playing).
    bool isEffectPlaying(unsigned id) const;
    bool isEffectPaused(unsigned id) const;
    bool isMusicPlaying() const;
    bool isMusicPaused() const;
    /// Decoded effects held in memory (pitched copies included).
    size_t cachedEffectCount() const { return m_chunks.size(); }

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
    bool doIsEffectSounding(unsigned id) const override { return isEffectPlaying(id); }
    void doSetMusicGain(float gain) override;

private:
    bool m_open = false;
    int m_frequency = 0, m_channels = 0;
    uint16_t m_format = 0;
    /// Keyed by path and pitch in hundredths.
    std::map<std::pair<std::string, int>, Mix_Chunk*> m_chunks;
    std::vector<std::string> m_reportedBad;
    _Mix_Music* m_music = nullptr;
    float m_musicGain = 1;              ///< ducking, 0..1
    std::vector<unsigned> m_channelIds; ///< which effect id each channel last played
    unsigned m_nextId = 0;

    Mix_Chunk* chunk(const std::string& path, float pitch);
    Mix_Chunk* resampled(Mix_Chunk* source, float pitch) const;
    int channelOf(unsigned id) const;
    void reportOnce(const std::string& path, const char* what);
};

} // namespace eng
