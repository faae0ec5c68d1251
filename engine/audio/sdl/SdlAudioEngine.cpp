/*
 * Plays music and effects through SDL_mixer. The constructor opens the output; if that fails,
 * m_open stays false and playback is skipped while effects still get ids. An effect goes through
 * chunk, which finds or decodes its samples and resamples them for a changed pitch, and then onto
 * a free mixer channel. m_channelIds records the id last played on each channel, which is how
 * later calls find a sound by id. Music is one separate stream, replaced on each play.
 */
#include "engine/audio/sdl/SdlAudioEngine.h"

#include "engine/base/Log.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <algorithm>
#include <cmath>
#include <cstring>

namespace eng {

namespace {
constexpr int kSampleRateHz = 44100;
constexpr int kOutputChannels = 2;
constexpr int kBufferFrames = 1024;
constexpr int kInitialMixChannels = 16;
constexpr int kMaxMixChannels = 128;
constexpr int kPitchSteps = 100; ///< pitched copies are cached per 1/100 of pitch
constexpr float kMinPitch = 0.25f, kMaxPitch = 4.0f;
} // namespace

SdlAudioEngine::SdlAudioEngine()
{
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log("Audio: no audio device (%s); sound is off", SDL_GetError());
        return;
    }
    Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG);
    if (Mix_OpenAudio(kSampleRateHz, AUDIO_S16SYS, kOutputChannels, kBufferFrames) != 0) {
        log("Audio: cannot open the output (%s); sound is off", Mix_GetError());
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    m_open = true;
    // The device may open with other settings than those asked for; resampled relies on the values
    // read back here.
    Mix_QuerySpec(&m_frequency, &m_format, &m_channels);
    m_channelIds.assign(size_t(Mix_AllocateChannels(kInitialMixChannels)), 0);
}

SdlAudioEngine::~SdlAudioEngine()
{
    if (!m_open) return;
    // Playback stops before the music and chunks are freed, since the mixer reads their samples
    // while they play, and they are freed before the mixer closes.
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    if (m_music) Mix_FreeMusic(m_music);
    for (auto& [key, c] : m_chunks)
        Mix_FreeChunk(c);
    m_chunks.clear();
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioEngine::reportOnce(const std::string& path, const char* what)
{
    // One report per path, whatever the operation, keeps an effect that is played often from
    // flooding the log.
    if (std::find(m_reportedBad.begin(), m_reportedBad.end(), path) != m_reportedBad.end()) return;
    m_reportedBad.push_back(path);
    log("Audio: cannot %s %s (%s)", what, path.c_str(), Mix_GetError());
}

// --- music -------------------------------------------------------------------------

void SdlAudioEngine::doPlayMusic(const std::string& path, bool loop)
{
    if (!m_open) return;
    Mix_HaltMusic();
    if (m_music) {
        Mix_FreeMusic(m_music);
        m_music = nullptr;
    }
    if (path.empty()) return; // missing file: silence
    m_music = Mix_LoadMUS(path.c_str());
    if (!m_music) {
        reportOnce(path, "decode music");
        return;
    }
    Mix_PlayMusic(m_music, loop ? -1 : 1);
    // Applies the remembered duck level, so a track started under a voice is lowered as well.
    doSetMusicGain(m_musicGain);
}

void SdlAudioEngine::doSetMusicGain(float gain)
{
    // The gain is kept even without a device or a track. A ducked 0.4 becomes 0.4 · 128, rounded
    // to volume 51.
    m_musicGain = std::clamp(gain, 0.0f, 1.0f);
    if (m_open) Mix_VolumeMusic(int(std::lround(m_musicGain * MIX_MAX_VOLUME)));
}

void SdlAudioEngine::doPauseMusic()
{
    if (m_open) Mix_PauseMusic();
}

void SdlAudioEngine::doResumeMusic()
{
    if (m_open) Mix_ResumeMusic();
}

void SdlAudioEngine::doStopMusic()
{
    // The halted track stays loaded until the next play or the destructor frees it.
    if (m_open) Mix_HaltMusic();
}

bool SdlAudioEngine::isMusicPlaying() const
{
    // The mixer counts paused music as playing, so both queries are needed to tell the states
    // apart.
    return m_open && Mix_PlayingMusic() && !Mix_PausedMusic();
}
bool SdlAudioEngine::isMusicPaused() const
{
    return m_open && Mix_PlayingMusic() && Mix_PausedMusic();
}

// --- effects ---------------------------------------------------------------------------

Mix_Chunk* SdlAudioEngine::chunk(const std::string& path, float pitch)
{
    if (!m_open || path.empty()) return nullptr;
    pitch = std::clamp(pitch, kMinPitch, kMaxPitch);
    // Rounding lets near pitches share a copy: 1.337 gives step 134, and 1.004 gives 100, the
    // unpitched sound. The clamp keeps steps within 25 to 400, so resampled never divides by zero.
    int step = int(std::lround(pitch * kPitchSteps));
    auto key = std::make_pair(path, step);
    if (auto it = m_chunks.find(key); it != m_chunks.end()) return it->second;

    Mix_Chunk* base = nullptr;
    auto baseKey = std::make_pair(path, kPitchSteps);
    if (auto it = m_chunks.find(baseKey); it != m_chunks.end()) {
        base = it->second;
    } else {
        base = Mix_LoadWAV(path.c_str());
        if (!base) {
            reportOnce(path, "decode effect");
            return nullptr;
        }
        // The unpitched chunk is cached even when only a pitched copy was asked for, so further
        // pitches of this file need no new decoding.
        m_chunks[baseKey] = base;
    }
    if (step == kPitchSteps) return base;
    Mix_Chunk* pitched = resampled(base, float(step) / kPitchSteps);
    // If resampling fails the sound plays at its own pitch; nothing is cached under this key, so
    // the next play tries again.
    if (!pitched) return base;
    m_chunks[key] = pitched;
    return pitched;
}

Mix_Chunk* SdlAudioEngine::resampled(Mix_Chunk* source, float pitch) const
{
    // Playing the samples faster raises the pitch (and shortens the sound),
    // as a tape run faster would.
    if (m_format != AUDIO_S16SYS || m_channels <= 0) return nullptr;
    const auto* in = reinterpret_cast<const int16_t*>(source->abuf);
    const size_t ch = size_t(m_channels);
    const size_t inFrames = source->alen / (sizeof(int16_t) * ch);
    if (inFrames < 2) return nullptr;
    // At pitch 2, 1000 frames become 500 and output frame 3 reads input frame 6. At 0.5 they
    // become 2000 and output frame 3 reads position 1.5, the mean of frames 1 and 2.
    const size_t outFrames = std::max<size_t>(1, size_t(double(inFrames) / pitch));
    const size_t bytes = outFrames * ch * sizeof(int16_t);
    auto* out = static_cast<int16_t*>(SDL_malloc(bytes));
    auto* c = static_cast<Mix_Chunk*>(SDL_malloc(sizeof(Mix_Chunk)));
    if (!out || !c) {
        SDL_free(out);
        SDL_free(c);
        return nullptr;
    }
    for (size_t f = 0; f < outFrames; ++f) {
        double pos = double(f) * pitch;
        // Both indices stop at the last frame, so interpolating at the end does not read past the
        // buffer.
        size_t i0 = std::min(size_t(pos), inFrames - 1), i1 = std::min(i0 + 1, inFrames - 1);
        double frac = pos - double(i0);
        for (size_t k = 0; k < ch; ++k) {
            double v = in[i0 * ch + k] * (1 - frac) + in[i1 * ch + k] * frac;
            out[f * ch + k] = int16_t(std::clamp(v, -32768.0, 32767.0));
        }
    }
    // Marks the samples as owned by the chunk, so Mix_FreeChunk frees them too; that is why both
    // blocks come from SDL_malloc.
    c->allocated = 1;
    c->abuf = reinterpret_cast<Uint8*>(out);
    c->alen = Uint32(bytes);
    c->volume = source->volume;
    return c;
}

int SdlAudioEngine::channelOf(unsigned id) const
{
    // 0 marks a channel without an effect, so looking it up would match an unused channel.
    if (id == 0) return -1;
    for (size_t ch = 0; ch < m_channelIds.size(); ++ch)
        if (m_channelIds[ch] == id) return int(ch);
    return -1;
}

unsigned SdlAudioEngine::doPlayEffect(const std::string& path, bool loop, float pitch, float pan, float gain)
{
    unsigned id = ++m_nextId;
    Mix_Chunk* c = chunk(path, pitch);
    if (!c) return id; // missing or undecodable: silence, same id rules
    // Here the count is of repeats, so 0 plays once, whereas Mix_PlayMusic takes 1 for that.
    int ch = Mix_PlayChannel(-1, c, loop ? -1 : 0);
    // With no free channel the pool doubles, from 16 up to 128, and the play is tried once more.
    if (ch < 0 && int(m_channelIds.size()) < kMaxMixChannels) {
        m_channelIds.resize(size_t(Mix_AllocateChannels(int(m_channelIds.size()) * 2)), 0);
        ch = Mix_PlayChannel(-1, c, loop ? -1 : 0);
    }
    if (ch < 0) {
        log("Audio: every channel is busy; %s not played", path.c_str());
        return id;
    }
    if (size_t(ch) >= m_channelIds.size()) m_channelIds.resize(size_t(ch) + 1, 0);
    m_channelIds[size_t(ch)] = id;
    pan = std::clamp(pan, -1.0f, 1.0f);
    // Panning only turns down the far side: 0 leaves both at 255, and 0.5 gives left 128 and right
    // 255.
    auto left = Uint8(std::lround(255 * std::min(1.0f, 1 - pan)));
    auto right = Uint8(std::lround(255 * std::min(1.0f, 1 + pan)));
    Mix_SetPanning(ch, left, right);
    // A channel keeps its volume after a sound ends, so it is set on each play; otherwise a reused
    // channel would pass on the old gain.
    Mix_Volume(ch, int(std::lround(std::clamp(gain, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
    return id;
}

void SdlAudioEngine::doStopEffect(unsigned id)
{
    int ch = channelOf(id);
    if (ch < 0) return;
    m_channelIds[size_t(ch)] = 0;
    if (Mix_Playing(ch)) Mix_HaltChannel(ch);
}

bool SdlAudioEngine::isEffectPlaying(unsigned id) const
{
    int ch = channelOf(id);
    // A finished sound leaves its id in the slot until the channel is reused, so a match alone
    // does not mean it still plays.
    return ch >= 0 && Mix_Playing(ch);
}

bool SdlAudioEngine::isEffectPaused(unsigned id) const
{
    int ch = channelOf(id);
    return ch >= 0 && Mix_Playing(ch) && Mix_Paused(ch);
}

void SdlAudioEngine::doPauseAllEffects()
{
    if (m_open) Mix_Pause(-1);
}

void SdlAudioEngine::doResumeAllEffects()
{
    if (m_open) Mix_Resume(-1);
}

void SdlAudioEngine::doStopAllEffects()
{
    if (!m_open) return;
    Mix_HaltChannel(-1);
    // Forgets the ids as well, so a later stop by an old id finds no channel.
    std::fill(m_channelIds.begin(), m_channelIds.end(), 0);
}

void SdlAudioEngine::doPreloadEffect(const std::string& fullPath)
{
    // The returned chunk is not needed; the call fills the cache, from which pitched copies are
    // made too.
    chunk(fullPath, 1.0f);
}

} // namespace eng
