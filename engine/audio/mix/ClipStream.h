#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

struct SpeexResamplerState_;

namespace eng {

struct AudioClip;

/// A long sound (the music) played at the output's rate a buffer at a time,
/// resampled as it goes instead of ahead: a half-minute piece costs nothing
/// when it starts, and a loop's end runs straight into its start through the
/// same filter, so the seam is seamless. Reading is cheap and allocates
/// nothing; building one is for the game thread.
class ClipStream {
public:
    /// `clip` (at its own rate) heard at `outRate`, looped or once.
    ClipStream(std::shared_ptr<const AudioClip> clip, int outRate, bool loop);
    ~ClipStream();
    ClipStream(const ClipStream&) = delete;
    ClipStream& operator=(const ClipStream&) = delete;

    /// Up to `frames` frames of the clip's channels, interleaved, into `out`;
    /// fewer only when a one-shot clip has ended.
    size_t read(float* out, size_t frames);
    /// Goes on from input frame `frame` (the resampler forgets its past).
    void restartAt(size_t frame);
    /// Input frames taken so far.
    size_t position() const { return m_pos; }
    int channels() const;
    bool ended() const { return m_ended; }

private:
    std::shared_ptr<const AudioClip> m_clip;
    SpeexResamplerState_* m_resampler = nullptr; ///< null when the rates agree
    std::vector<float> m_zeros;                  ///< flushes a one-shot clip's last samples out of the filter
    bool m_loop = false, m_ended = false;
    size_t m_pos = 0;
    uint64_t m_num = 1, m_den = 1; ///< input frames per output frame = num / den
    uint64_t m_produced = 0;       ///< output frames since the last restart
    uint64_t m_total = 0;          ///< a one-shot clip's output frames from that restart on
};

} // namespace eng
