#pragma once
#include <cstdint>
#include <cstdio>
#include <string>

namespace eng {

/// Writes interleaved float samples to a WAV file, as 32-bit float or 16-bit
/// PCM. The header's sizes are brought up to date after every write, so a
/// run stopped early (even killed) still leaves a file that plays what was
/// written. Every failure is kept in error() and reported by the call's result.
class WavWriter {
public:
    enum class Sample { Float32, Int16 };

    WavWriter() = default;
    ~WavWriter();
    WavWriter(const WavWriter&) = delete;
    WavWriter& operator=(const WavWriter&) = delete;

    /// Creates (or truncates) `path`; rate 1..384000 Hz, 1 or 2 channels.
    bool open(const std::string& path, int sampleRate, int channels, Sample sample = Sample::Float32);
    /// Appends `frames` frames (frames × channels floats; 16-bit clamps to [-1, 1]).
    /// False once anything has failed; nothing more is written then.
    bool write(const float* samples, int frames);
    /// Final sizes, then the file is closed. False when any write, or closing, failed.
    bool close();

    bool isOpen() const { return m_file != nullptr; }
    uint64_t framesWritten() const { return m_frames; }
    const std::string& error() const { return m_error; }

private:
    std::FILE* m_file = nullptr;
    std::string m_path, m_error;
    int m_channels = 0;
    Sample m_sample = Sample::Float32;
    uint64_t m_frames = 0;

    uint32_t bytesPerFrame() const;
    uint32_t headerBytes() const;
    bool fail(const char* what);
    bool writeSizes();
};

} // namespace eng
