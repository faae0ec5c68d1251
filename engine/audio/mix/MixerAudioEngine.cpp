#include "engine/audio/mix/MixerAudioEngine.h"

#include "engine/audio/mix/ClipDecoder.h"
#include "engine/audio/mix/ClipStream.h"
#include "engine/base/Log.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace eng {

namespace {
constexpr int kMinRateHz = 8000, kMaxRateHz = 192000;
constexpr int kSpeedSteps = 100; ///< pitched copies are kept per 1/100 of pitch
constexpr float kMinPitch = 0.25f, kMaxPitch = 4.0f;
constexpr size_t kScratchFrames = 1024; ///< the music is resampled this much at a time

/// The mix passes unchanged up to kKneeLevel (-3 dBFS); above it a soft knee
/// bends it toward kCeilingLevel (-1 dBFS), which it never reaches, so that a
/// loud moment (a praise line over a tool's loop and its sparkle) is rounded
/// off instead of clipped. Plain arithmetic, so every processor gives the
/// same samples.
constexpr float kKneeLevel = 0.70794578f;    ///< -3 dBFS
constexpr float kCeilingLevel = 0.89125094f; ///< -1 dBFS

float softLimit(float x)
{
    if (!std::isfinite(x)) return 0.0f;
    const float a = std::abs(x);
    if (a <= kKneeLevel) return x;
    const float room = kCeilingLevel - kKneeLevel;
    const float u = (a - kKneeLevel) / room;
    const float y = kKneeLevel + room * (u / (1 + u)); // slope 1 at the knee
    return x < 0 ? -y : y;
}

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

/// Adds `count` frames of `src` into `out`, frame i scaled by from + step * (i + 1).
void addFrames(float* out, int outChannels, const float* src, int srcChannels, size_t count, const Gains& g, float from,
               float step)
{
    const bool stereo = srcChannels == 2;
    for (size_t i = 0; i < count; ++i) {
        const float level = from + step * float(i + 1);
        const float* f = src + i * size_t(srcChannels);
        float* o = out + i * size_t(outChannels);
        for (int c = 0; c < outChannels; ++c) {
            const float v = stereo ? f[0] * g[c][0] + f[1] * g[c][1] : f[0] * g[c][0];
            o[c] += v * level;
        }
    }
}

/// Adds `frames` frames of `clip` from `pos` on into `out`, frame i scaled by
/// from + step * (i + 1) across a loop's seam as well. False once a one-shot
/// clip has ended (a loop runs on from its start).
bool addClip(float* out, int outChannels, size_t frames, const AudioClip& clip, size_t& pos, bool loop, const Gains& g,
             float from, float step)
{
    const size_t n = clip.frames(), ch = size_t(clip.channels);
    if (n == 0) return false;
    for (size_t done = 0; done < frames;) {
        if (pos >= n) {
            if (!loop) return false;
            pos = 0;
        }
        const size_t take = std::min(frames - done, n - pos);
        addFrames(out + done * size_t(outChannels), outChannels, &clip.samples[pos * ch], clip.channels, take, g,
                  from + step * float(done), step);
        pos += take;
        done += take;
    }
    return loop || pos < n;
}
} // namespace

MixerAudioEngine::MixerAudioEngine() : m_scratch(kScratchFrames * 2) {}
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
    std::unique_ptr<ClipStream> stream =
        music ? std::make_unique<ClipStream>(decoded(musicSource.path, "music"), sampleRate, musicSource.loop)
              : nullptr;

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
    if (m_music.playing && stream) {
        // The stream counts in the file's frames: the same place at any output rate.
        if (m_music.stream) stream->restartAt(m_music.stream->position());
        std::swap(m_music.stream, stream); // the old one goes once the mix is let go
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
    if (m_music.playing && !m_music.paused && m_music.stream) {
        // The music comes resampled a piece at a time, its level gliding to
        // where the ducking last asked over the whole buffer.
        ClipStream& stream = *m_music.stream;
        routing(g, stream.channels(), ch, 1, 1);
        const float step = (m_musicGain - m_musicGainApplied) / float(frames);
        for (size_t done = 0; done < size_t(frames);) {
            const size_t want = std::min(size_t(frames) - done, kScratchFrames);
            const size_t got = stream.read(m_scratch.data(), want);
            addFrames(out + done * size_t(ch), ch, m_scratch.data(), stream.channels(), got, g,
                      m_musicGainApplied + step * float(done), step);
            done += got;
            if (got < want) {
                m_music.playing = false;
                break;
            }
        }
    }
    m_musicGainApplied = m_musicGain;
    // Effects that duck under a voice glide the same way to where it last asked.
    const float effectStep = (m_effectGain - m_effectGainApplied) / float(frames);
    bool ended = false;
    for (Voice& v : m_voices) {
        if (v.paused) continue;
        if (v.clip) routing(g, v.clip->channels, ch, v.left, v.right);
        const float from = v.ducks ? m_effectGainApplied : 1.0f, step = v.ducks ? effectStep : 0.0f;
        if (!v.clip || !addClip(out, ch, size_t(frames), *v.clip, v.pos, v.source.loop, g, from, step)) {
            v.clip = nullptr; // still cached: nothing is freed here
            ended = true;
        }
    }
    m_effectGainApplied = m_effectGain;
    if (ended) std::erase_if(m_voices, [](const Voice& v) { return !v.clip; });
    for (size_t i = 0, n = size_t(frames) * size_t(ch); i < n; ++i)
        out[i] = softLimit(out[i]);
}

void MixerAudioEngine::setSilenced(bool silenced)
{
    std::lock_guard mix(m_mixMutex);
    m_silenced = silenced;
}

void MixerAudioEngine::shutdown()
{
    std::lock_guard command(m_commandMutex);
    Music stopped;
    {
        std::lock_guard mix(m_mixMutex);
        m_voices.clear();
        std::swap(m_music, stopped);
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
    } else if (ClipPtr clip = m_shutDown ? nullptr : decoded(path, "music")) {
        music.source = Source{path, kSpeedSteps, loop};
        if (m_open) music.stream = std::make_unique<ClipStream>(clip, m_rate, loop);
        music.playing = true;
    }
    std::lock_guard mix(m_mixMutex);
    std::swap(m_music, music); // the old stream goes once the mix is let go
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
    Music stopped;
    std::lock_guard mix(m_mixMutex);
    std::swap(m_music, stopped);
}

void MixerAudioEngine::doSetMusicGain(float gain)
{
    std::lock_guard mix(m_mixMutex);
    m_musicGain = std::isfinite(gain) ? std::clamp(gain, 0.0f, 1.0f) : 1.0f;
}

void MixerAudioEngine::doSetEffectDucks(unsigned id, bool ducks)
{
    std::lock_guard mix(m_mixMutex);
    for (Voice& v : m_voices)
        if (v.id == id) v.ducks = ducks;
}

void MixerAudioEngine::doSetEffectGain(float gain)
{
    std::lock_guard mix(m_mixMutex);
    m_effectGain = std::isfinite(gain) ? std::clamp(gain, 0.0f, 1.0f) : 1.0f;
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
