/*
 * Models playback as bookkeeping: music is a path with flags, effects are map entries with a
 * countdown. Nothing runs by itself; expire takes the trace time passed since its last call from
 * the one-shot clips, so the effect queries and the play, stop, pause and resume hooks call it
 * first. A clip's length comes from mp3Seconds, which walks the file's frame headers, and is
 * cached by path. With no trace attached the clock stays at 0 and clips do not run out.
 */
#include "engine/audio/recording/RecordingAudioEngine.h"

#include "engine/base/Trace.h"

#include <cstdio>
#include <vector>

namespace eng {

namespace {
// MPEG audio frame tables: bit rates (kbit/s) by [version is MPEG-1][layer - 1][index].
constexpr int kBitrates[2][3][16] = {
    {{0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256, 0},
     {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 0},
     {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 0}},
    {{0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448, 0},
     {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384, 0},
     {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 0}},
};
constexpr int kSampleRates[3] = {44100, 48000, 32000}; // MPEG-1; halved for 2, quartered for 2.5
// Longer than any clip of the game; a file claiming more is not trusted.
constexpr double kMaxClipSeconds = 3600;
} // namespace

double RecordingAudioEngine::mp3Seconds(const std::string& path)
{
    if (path.empty()) return 0;
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return 0;
    std::vector<unsigned char> b;
    unsigned char buf[65536];
    for (size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;)
        b.insert(b.end(), buf, buf + n);
    std::fclose(f);

    size_t at = 0;
    // An ID3v2 tag first: "ID3", version, flags, a 28-bit size in 7-bit bytes.
    if (b.size() >= 10 && b[0] == 'I' && b[1] == 'D' && b[2] == '3') {
        // Each size byte carries 7 bits, so size bytes 0, 0, 2, 1 mean 2 · 128 + 1 = 257, and the
        // search for frames starts at 10 + 257 = 267.
        at = 10 + ((size_t(b[6] & 0x7f) << 21) | (size_t(b[7] & 0x7f) << 14) | (size_t(b[8] & 0x7f) << 7) |
                   size_t(b[9] & 0x7f));
    }
    double seconds = 0;
    int frames = 0;
    while (at + 4 <= b.size()) {
        const unsigned h =
            (unsigned(b[at]) << 24) | (unsigned(b[at + 1]) << 16) | (unsigned(b[at + 2]) << 8) | b[at + 3];
        const unsigned sync = h >> 21, version = (h >> 19) & 3, layerBits = (h >> 17) & 3;
        const unsigned rateIndex = (h >> 12) & 15, srIndex = (h >> 10) & 3, padding = (h >> 9) & 1;
        // Besides telling frames from other bytes, this keeps the table lookups in range: layer
        // bits 0 would give layer 4, and sample rate index 3 has no entry. Bit rate index 0 states
        // no rate, so no frame length could be worked out.
        if (sync != 0x7ff || version == 1 || layerBits == 0 || rateIndex == 0 || rateIndex == 15 || srIndex == 3) {
            if (frames > 0) break; // the end of the frames (a trailing tag)
            ++at;                  // still looking for the first frame
            continue;
        }
        const bool mpeg1 = version == 3;
        // The header counts layers backwards: bits 3 mean layer 1, bits 1 mean layer 3.
        const int layer = 4 - int(layerBits);
        const int bitrate = kBitrates[mpeg1 ? 1 : 0][layer - 1][rateIndex] * 1000;
        const int rate = kSampleRates[srIndex] / (version == 3 ? 1 : version == 2 ? 2 : 4);
        int samples, length;
        if (layer == 1) {
            samples = 384;
            length = (12 * bitrate / rate + int(padding)) * 4;
        } else {
            samples = layer == 3 && !mpeg1 ? 576 : 1152;
            // The factor is samples per frame divided by 8 bits: 1152 / 8 = 144, 576 / 8 = 72. An
            // MPEG-1 layer 3 frame at 128 kbit/s and 44100 Hz takes 144 · 128000 / 44100 = 417
            // bytes, 418 when padded, and lasts about 0.026 s.
            length = (layer == 3 && !mpeg1 ? 72 : 144) * bitrate / rate + int(padding);
        }
        if (length <= 4) break;
        seconds += double(samples) / rate;
        ++frames;
        at += size_t(length);
    }
    return frames > 0 && seconds <= kMaxClipSeconds ? seconds : 0;
}

double RecordingAudioEngine::now() const
{
    return m_trace ? m_trace->now() : 0;
}

void RecordingAudioEngine::expire() const
{
    const double t = now();
    const double passed = t - m_clock;
    // The clock moves on even while effects are paused, so paused time is dropped instead of being
    // charged to the clips after resuming.
    m_clock = t;
    if (passed <= 0 || m_effectsPaused) return;
    for (auto it = m_effects.begin(); it != m_effects.end();) {
        Effect& e = it->second;
        if (!e.loop) e.secondsLeft -= passed;
        // The tolerance absorbs rounding: ten steps of 0.1 s taken from 1 s leave a tiny positive
        // rest, and the clip should end there.
        if (!e.loop && e.secondsLeft <= 1e-9) {
            it = m_effects.erase(it);
        } else {
            ++it;
        }
    }
}

void RecordingAudioEngine::doPauseAllEffects()
{
    // Charges the time played so far; once the flag is set, expire would discard it.
    expire();
    m_effectsPaused = true;
}

void RecordingAudioEngine::doResumeAllEffects()
{
    expire(); // the paused time does not count
    m_effectsPaused = false;
}

bool RecordingAudioEngine::isPlaying(unsigned id) const
{
    expire();
    auto it = m_effects.find(id);
    return it != m_effects.end() && !it->second.path.empty();
}

size_t RecordingAudioEngine::playingCount() const
{
    expire();
    size_t n = 0;
    for (const auto& [id, e] : m_effects)
        if (!e.path.empty()) ++n;
    return n;
}

void RecordingAudioEngine::doPlayMusic(const std::string& path, bool loop)
{
    m_musicPath = path;
    m_musicLoop = loop;
    m_musicPaused = false;
}

void RecordingAudioEngine::doPauseMusic()
{
    // With no music there is nothing to pause, so isMusicPaused stays false.
    if (!m_musicPath.empty()) m_musicPaused = true;
}

void RecordingAudioEngine::doResumeMusic()
{
    m_musicPaused = false;
}

void RecordingAudioEngine::doStopMusic()
{
    m_musicPath.clear();
    m_musicPaused = false;
}

unsigned RecordingAudioEngine::doPlayEffect(const std::string& path, bool loop, float pitch, float pan, float gain)
{
    // Brings the clock up to now, so that time from before this start is not taken from the new
    // clip.
    expire();
    unsigned id = ++m_next;
    if (path.empty()) return id; // a missing file plays nothing
    auto known = m_lengths.find(path);
    // A length of 0 is cached too, so an unreadable file is scanned only once.
    if (known == m_lengths.end()) known = m_lengths.emplace(path, mp3Seconds(path)).first;
    const double seconds = known->second;
    // A loop is kept even at length 0, since expire never counts loops down.
    if (seconds <= 0 && !loop) return id; // undecodable: nothing to hear
    // A clip at another pitch plays faster or slower.
    const double played = pitch > 0 ? seconds / double(pitch) : seconds;
    // At pitch 2 a clip of 3 s is held for 1.5 s.
    m_effects[id] = {path, loop, pitch, pan, gain, played};
    return id;
}

void RecordingAudioEngine::doStopEffect(unsigned id)
{
    expire();
    m_effects.erase(id);
}

} // namespace eng
