#include "engine/audio/mix/MixerAudioEngine.h"

#include "engine/audio/mix/ClipDecoder.h"
#include "engine/base/Log.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace eng {

namespace {
constexpr int kMinRateHz = 8000, kMaxRateHz = 192000;
constexpr int kSpeedSteps = 100; ///< pitched copies are kept per 1/100 of pitch
constexpr float kMinPitch = 0.25f, kMaxPitch = 4.0f;

int speedOf(float pitch)
{
    if (!std::isfinite(pitch) || pitch <= 0) pitch = 1;
    return int(std::lround(std::clamp(pitch, kMinPitch, kMaxPitch) * kSpeedSteps));
}

/// gain[c][k]: how much of clip channel k goes into output channel c. `left`
/// and `right` are the sides' gains; a mono output hears the sides' average.
using Gains = float[2][2];
void routing(Gains& g, int clipChannels, int outChannels, float left, float right)
{
    g[0][0] = g[0][1] = g[1][0] = g[1][1] = 0;
    if (outChannels == 2) {
        g[0][0] = left;
        g[1][clipChannels == 2 ? 1 : 0] = right;
    } else if (clipChannels == 2) {
        g[0][0] = left / 2;
        g[0][1] = right / 2;
    } else {
        g[0][0] = (left + right) / 2;
    }
}

/// Adds `frames` frames of `clip` from `pos` on into `out`, the whole scaled
/// by a level gliding from `from` to `to` over the buffer. False once a
/// one-shot clip has ended (a loop runs on from its start).
bool addClip(float* out, int outChannels, int frames, const AudioClip& clip, size_t& pos, bool loop, const Gains& g,
             float from, float to)
{
    const size_t n = clip.frames();
    if (n == 0) return false;
    const bool stereo = clip.channels == 2;
    const float step = (to - from) / float(frames);
    for (int i = 0; i < frames; ++i) {
        if (pos >= n) {
            if (!loop) return false;
            pos = 0;
        }
        const float level = from + step * float(i + 1);
        const float* f = &clip.samples[pos * size_t(clip.channels)];
        float* o = out + size_t(i) * size_t(outChannels);
        for (int c = 0; c < outChannels; ++c) {
            const float v = stereo ? f[0] * g[c][0] + f[1] * g[c][1] : f[0] * g[c][0];
            o[c] += v * level;
        }
        ++pos;
    }
    return loop || pos < n;
}
} // namespace

MixerAudioEngine::MixerAudioEngine() = default;
MixerAudioEngine::~MixerAudioEngine() = default;

// --- format and output ------------------------------------------------------------

bool MixerAudioEngine::open(int sampleRate, int channels)
{
    if (sampleRate < kMinRateHz || sampleRate > kMaxRateHz || (channels != 1 && channels != 2)) {
        log("Audio: cannot mix for %d Hz with %d channels (%d..%d Hz, 1 or 2 channels)", sampleRate, channels,
            kMinRateHz, kMaxRateHz);
        return false;
    }
    std::lock_guard command(m_commandMutex);
    // What plays now, resampled for the new rate before the mix is held up.
    std::vector<std::pair<unsigned, Source>> sources;
    Source musicSource;
    bool music = false;
    {
        std::lock_guard mix(m_mixMutex);
        for (const Voice& v : m_voices)
            sources.emplace_back(v.id, v.source);
        music = m_music.playing;
        musicSource = m_music.source;
    }
    std::map<unsigned, ClipPtr> clips;
    for (const auto& [id, source] : sources)
        clips[id] = clipAt(source, sampleRate, "effect");
    ClipPtr musicClip = music ? clipAt(musicSource, sampleRate, "music") : nullptr;

    std::lock_guard mix(m_mixMutex);
    const int oldRate = m_open ? m_rate : 0;
    auto moved = [&](size_t pos, const ClipPtr& clip) -> size_t {
        if (oldRate <= 0 || !clip) return 0;
        return std::min(size_t(uint64_t(pos) * uint64_t(sampleRate) / uint64_t(oldRate)), clip->frames());
    };
    for (Voice& v : m_voices) {
        auto it = clips.find(v.id);
        if (it == clips.end()) continue;
        v.pos = moved(v.pos, it->second);
        v.clip = it->second;
    }
    if (m_music.playing) {
        m_music.pos = moved(m_music.pos, musicClip);
        m_music.clip = musicClip;
    }
    m_rate = sampleRate;
    m_channels = channels;
    m_open = true;
    m_shutDown = false;
    return true;
}

bool MixerAudioEngine::isOpen() const
{
    std::lock_guard mix(m_mixMutex);
    return m_open;
}

int MixerAudioEngine::sampleRate() const
{
    std::lock_guard mix(m_mixMutex);
    return m_rate;
}

int MixerAudioEngine::channels() const
{
    std::lock_guard mix(m_mixMutex);
    return m_channels;
}

void MixerAudioEngine::render(float* out, int frames)
{
    if (!out || frames <= 0) return;
    std::lock_guard mix(m_mixMutex);
    const int ch = m_channels;
    std::fill_n(out, size_t(frames) * size_t(ch), 0.0f);
    if (!m_open || m_silenced) return;

    Gains g;
    if (m_music.playing && !m_music.paused && m_music.clip) {
        routing(g, m_music.clip->channels, ch, 1, 1);
        if (!addClip(out, ch, frames, *m_music.clip, m_music.pos, m_music.source.loop, g, m_musicGainApplied,
                     m_musicGain)) {
            m_music.playing = false;
        }
    }
    m_musicGainApplied = m_musicGain;
    bool ended = false;
    for (Voice& v : m_voices) {
        if (v.paused) continue;
        if (v.clip) routing(g, v.clip->channels, ch, v.left, v.right);
        if (!v.clip || !addClip(out, ch, frames, *v.clip, v.pos, v.source.loop, g, 1, 1)) {
            v.clip = nullptr; // still cached: nothing is freed here
            ended = true;
        }
    }
    if (ended) std::erase_if(m_voices, [](const Voice& v) { return !v.clip; });
    for (size_t i = 0, n = size_t(frames) * size_t(ch); i < n; ++i)
        out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

void MixerAudioEngine::setSilenced(bool silenced)
{
    std::lock_guard mix(m_mixMutex);
    m_silenced = silenced;
}

void MixerAudioEngine::shutdown()
{
    std::lock_guard command(m_commandMutex);
    {
        std::lock_guard mix(m_mixMutex);
        m_voices.clear();
        m_music = Music{};
        m_open = false;
        m_shutDown = true;
    }
    m_decoded.clear();
    m_resampled.clear();
}

size_t MixerAudioEngine::cachedClipCount() const
{
    std::lock_guard command(m_commandMutex);
    std::set<const AudioClip*> clips;
    for (const auto& [path, clip] : m_decoded)
        if (clip) clips.insert(clip.get());
    for (const auto& [key, clip] : m_resampled)
        if (clip) clips.insert(clip.get());
    return clips.size();
}

// --- decoding ---------------------------------------------------------------------

MixerAudioEngine::ClipPtr MixerAudioEngine::decoded(const std::string& path, const char* what)
{
    if (auto it = m_decoded.find(path); it != m_decoded.end()) return it->second;
    auto clip = std::make_shared<AudioClip>();
    std::string error;
    ClipPtr result;
    if (decodeAudioFile(path, *clip, error)) {
        result = std::move(clip);
    } else {
        log("Audio: cannot decode %s %s (%s); it plays as silence", what, path.c_str(), error.c_str());
    }
    m_decoded[path] = result;
    return result;
}

MixerAudioEngine::ClipPtr MixerAudioEngine::clipAt(const Source& source, int rate, const char* what)
{
    if (rate <= 0) return nullptr;
    auto key = std::make_tuple(source.path, source.speed, rate, source.loop);
    if (auto it = m_resampled.find(key); it != m_resampled.end()) return it->second;
    ClipPtr base = decoded(source.path, what);
    if (!base) return nullptr;
    ClipPtr clip = base->rate == rate && source.speed == kSpeedSteps
                       ? base
                       : std::make_shared<const AudioClip>(resampleClip(*base, rate, source.speed, source.loop));
    m_resampled[key] = clip;
    return clip;
}

// --- music ------------------------------------------------------------------------

void MixerAudioEngine::doPlayMusic(const std::string& path, bool loop)
{
    std::lock_guard command(m_commandMutex);
    Music music;
    if (path.empty()) {
        if (!m_reportedMissingMusic) log("Audio: the music file was not found; it plays as silence");
        m_reportedMissingMusic = true;
    } else if (!m_shutDown && decoded(path, "music")) {
        music.source = Source{path, kSpeedSteps, loop};
        music.clip = m_open ? clipAt(music.source, m_rate, "music") : nullptr;
        music.playing = true;
    }
    std::lock_guard mix(m_mixMutex);
    m_music = std::move(music);
}

void MixerAudioEngine::doPauseMusic()
{
    std::lock_guard mix(m_mixMutex);
    if (m_music.playing) m_music.paused = true;
}

void MixerAudioEngine::doResumeMusic()
{
    std::lock_guard mix(m_mixMutex);
    m_music.paused = false;
}

void MixerAudioEngine::doStopMusic()
{
    std::lock_guard mix(m_mixMutex);
    m_music.playing = m_music.paused = false;
}

void MixerAudioEngine::doSetMusicGain(float gain)
{
    std::lock_guard mix(m_mixMutex);
    m_musicGain = std::isfinite(gain) ? std::clamp(gain, 0.0f, 1.0f) : 1.0f;
}

// --- effects ----------------------------------------------------------------------

unsigned MixerAudioEngine::doPlayEffect(const std::string& path, bool loop, float pitch, float pan, float gain)
{
    std::lock_guard command(m_commandMutex);
    const unsigned id = ++m_nextId;
    if (path.empty()) {
        if (!m_reportedMissingEffect) log("Audio: an effect file was not found; it plays as silence");
        m_reportedMissingEffect = true;
        return id;
    }
    if (m_shutDown || !decoded(path, "effect")) return id;
    Voice v;
    v.id = id;
    v.source = Source{path, speedOf(pitch), loop};
    v.clip = m_open ? clipAt(v.source, m_rate, "effect") : nullptr;
    if (m_open && !v.clip) return id;
    gain = std::isfinite(gain) ? std::clamp(gain, 0.0f, 1.0f) : 1.0f;
    pan = std::isfinite(pan) ? std::clamp(pan, -1.0f, 1.0f) : 0.0f;
    v.left = gain * std::min(1.0f, 1 - pan);
    v.right = gain * std::min(1.0f, 1 + pan);
    std::lock_guard mix(m_mixMutex);
    m_voices.push_back(std::move(v));
    return id;
}

void MixerAudioEngine::doStopEffect(unsigned id)
{
    std::lock_guard mix(m_mixMutex);
    std::erase_if(m_voices, [id](const Voice& v) { return v.id == id; });
}

void MixerAudioEngine::doPauseAllEffects()
{
    std::lock_guard mix(m_mixMutex);
    for (Voice& v : m_voices)
        v.paused = true;
}

void MixerAudioEngine::doResumeAllEffects()
{
    std::lock_guard mix(m_mixMutex);
    for (Voice& v : m_voices)
        v.paused = false;
}

void MixerAudioEngine::doStopAllEffects()
{
    std::lock_guard mix(m_mixMutex);
    m_voices.clear();
}

void MixerAudioEngine::doPreloadEffect(const std::string& path)
{
    if (path.empty()) return;
    std::lock_guard command(m_commandMutex);
    if (m_shutDown) return;
    if (m_open) {
        clipAt(Source{path, kSpeedSteps, false}, m_rate, "effect");
    } else {
        decoded(path, "effect");
    }
}

bool MixerAudioEngine::doIsEffectSounding(unsigned id) const
{
    std::lock_guard mix(m_mixMutex);
    return std::any_of(m_voices.begin(), m_voices.end(), [id](const Voice& v) { return v.id == id; });
}

} // namespace eng
