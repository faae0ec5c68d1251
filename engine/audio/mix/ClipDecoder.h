#pragma once
#include <cstddef>
#include <string>
#include <vector>

namespace eng {

/// speexdsp's quality, 0..10; fixed, so every run resamples alike.
constexpr int kResampleQuality = 5;

/// A whole sound in memory: interleaved float samples in [-1, 1], one or two
/// channels, at `rate` frames a second.
struct AudioClip {
    std::vector<float> samples;
    int channels = 1;
    int rate = 0;

    size_t frames() const { return channels > 0 ? samples.size() / size_t(channels) : 0; }
};

/// Decodes a whole MP3 (libmpg123, gapless: the encoder's delay and padding
/// are dropped) or an uncompressed WAV file (8/16/24/32-bit PCM or 32-bit
/// float) of one or two channels. False, with `error` saying why, for a file
/// that cannot be read, is neither, or holds no sound.
bool decodeAudioFile(const std::string& path, AudioClip& clip, std::string& error);

/// `clip` played `speedHundredths` / 100 times faster (as a tape run faster:
/// higher and shorter), at `outRate`. A clip meant to loop is resampled as a
/// ring (its end runs into its start), so the seam has no dip; a one-shot
/// clip rings out into silence. Always the same samples for the same input.
AudioClip resampleClip(const AudioClip& clip, int outRate, int speedHundredths, bool loop);

} // namespace eng
