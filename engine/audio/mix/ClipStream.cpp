/*
 * Reads a shared clip piece by piece at the output rate, either once or as an endless loop. The
 * constructor reduces the rate ratio and creates a speexdsp resampler if the rates differ;
 * restartAt sets the position and the length still to come, and read continues from there.
 * Position, output count and filter memory carry over between reads, so the size of the blocks
 * asked for does not break the sound.
 */
#include "engine/audio/mix/ClipStream.h"

#include "engine/audio/mix/ClipDecoder.h"

#include <algorithm>
#include <numeric>
#include <speex/speex_resampler.h>

namespace eng {

namespace {
constexpr size_t kZeroFrames = 256; ///< the flush is fed this much at a time
} // namespace

ClipStream::ClipStream(std::shared_ptr<const AudioClip> clip, int outRate, bool loop)
    : m_clip(std::move(clip)), m_loop(loop)
{
    if (!m_clip || m_clip->frames() == 0 || outRate <= 0) {
        m_ended = true;
        return;
    }
    m_num = uint64_t(m_clip->rate);
    m_den = uint64_t(outRate);
    const uint64_t g = std::gcd(m_num, m_den);
    m_num /= g;
    m_den /= g;
    if (m_num != m_den) {
        int err = 0;
        m_resampler =
            speex_resampler_init_frac(spx_uint32_t(m_clip->channels), spx_uint32_t(m_num), spx_uint32_t(m_den),
                                      spx_uint32_t(m_clip->rate), spx_uint32_t(outRate), kResampleQuality, &err);
        if (!m_resampler) { // silence rather than the music at the wrong speed
            m_ended = true;
            return;
        }
        m_zeros.assign(kZeroFrames * size_t(m_clip->channels), 0.0f);
    }
    restartAt(0);
}

ClipStream::~ClipStream()
{
    if (m_resampler) speex_resampler_destroy(m_resampler);
}

int ClipStream::channels() const
{
    return m_clip ? m_clip->channels : 1;
}

void ClipStream::restartAt(size_t frame)
{
    if (!m_clip || m_clip->frames() == 0) return;
    const size_t n = m_clip->frames();
    m_pos = m_loop ? frame % n : std::min(frame, n);
    m_produced = 0;
    // Output frames left for a one-shot clip, rounded to nearest: from frame 22050 of 44100 at
    // 44100 Hz to 48000 Hz, 22050 * 160 / 147 = 24000.
    m_total = (uint64_t(n - m_pos) * m_den + m_num / 2) / m_num;
    m_ended = !m_loop && m_total == 0;
    if (m_resampler) {
        // Clears the filter's memory, or sound from the old position would run into the new one.
        speex_resampler_reset_mem(m_resampler);
        speex_resampler_skip_zeros(m_resampler); // the first output frame is input frame m_pos
    }
}

// Returns the frames written, fewer than asked once a one-shot clip ends; the rest of out is left
// untouched.
size_t ClipStream::read(float* out, size_t frames)
{
    if (m_ended || !m_clip) return 0;
    const AudioClip& clip = *m_clip;
    const size_t n = clip.frames(), ch = size_t(clip.channels);
    size_t done = 0;
    while (done < frames) {
        size_t want = frames - done;
        if (!m_loop) want = size_t(std::min<uint64_t>(want, m_total - m_produced));
        if (want == 0) break;
        // Just the position wraps. The resampler is not reset, so its filter runs from the clip's
        // end straight into its start.
        if (m_pos >= n && m_loop) m_pos = 0;
        if (!m_resampler) {
            const size_t take = std::min(want, n - m_pos);
            std::copy_n(&clip.samples[m_pos * ch], take * ch, out + done * ch);
            m_pos += take;
            done += take;
            m_produced += take;
            continue;
        }
        const bool flushing = m_pos >= n; // a one-shot clip's end still in the filter
        const float* in = flushing ? m_zeros.data() : &clip.samples[m_pos * ch];
        spx_uint32_t inLen = spx_uint32_t(flushing ? kZeroFrames : n - m_pos);
        spx_uint32_t outLen = spx_uint32_t(want);
        speex_resampler_process_interleaved_float(m_resampler, in, &inLen, out + done * ch, &outLen);
        // While flushing, m_pos stays at the clip's end, so zeros keep going in until m_total
        // frames are out.
        if (!flushing) m_pos += inLen;
        done += outLen;
        m_produced += outLen;
        if (inLen == 0 && outLen == 0) break; // cannot happen with input left; never spin
    }
    if (!m_loop && m_produced >= m_total) m_ended = true;
    return done;
}

} // namespace eng
