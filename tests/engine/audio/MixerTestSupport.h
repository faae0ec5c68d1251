#pragma once
// Small helpers of the mixer's tests: tone files made with the WAV writer and
// measurements of rendered samples.
#include "engine/audio/mix/WavWriter.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace mixtest {

constexpr double kPi = 3.14159265358979323846;

/// A temporary directory removed with its contents.
class TempDir {
public:
    TempDir()
    {
        std::string tmpl = (std::filesystem::temp_directory_path() / "marel-mix-XXXXXX").string();
        m_path = mkdtemp(tmpl.data()) ? tmpl + "/" : std::string();
    }
    ~TempDir()
    {
        std::error_code ec;
        if (!m_path.empty()) std::filesystem::remove_all(m_path, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& path() const { return m_path; }

private:
    std::string m_path;
};

/// A cosine tone (it starts at its peak, so its first sample shows when it
/// starts) as a 16-bit WAV file. A stereo file has the tone on its left
/// channel only.
inline bool writeTone(const std::string& path, double seconds, double hz, float amplitude, int rate, int channels = 1)
{
    eng::WavWriter w;
    if (!w.open(path, rate, channels, eng::WavWriter::Sample::Int16)) return false;
    const int frames = int(std::lround(seconds * rate));
    std::vector<float> s(size_t(frames) * size_t(channels), 0.0f);
    for (int i = 0; i < frames; ++i)
        s[size_t(i) * size_t(channels)] = float(amplitude * std::cos(2 * kPi * hz * i / rate));
    return w.write(s.data(), frames) && w.close();
}

/// Root mean square of channel `ch` over frames [from, to).
inline double rms(const std::vector<float>& s, int channels, int ch, size_t from, size_t to)
{
    double sum = 0;
    size_t n = 0;
    for (size_t f = from; f < to && f * size_t(channels) + size_t(ch) < s.size(); ++f, ++n) {
        const double v = s[f * size_t(channels) + size_t(ch)];
        sum += v * v;
    }
    return n ? std::sqrt(sum / double(n)) : 0;
}

inline double db(double ratio)
{
    return 20 * std::log10(std::max(ratio, 1e-12));
}

/// Frames from the first to the last sample of channel `ch` above `floor`;
/// 0 for silence.
inline size_t soundingFrames(const std::vector<float>& s, int channels, int ch, float floor = 1e-4f)
{
    size_t first = 0, last = 0;
    bool any = false;
    for (size_t f = 0; f * size_t(channels) < s.size(); ++f) {
        if (std::fabs(s[f * size_t(channels) + size_t(ch)]) <= floor) continue;
        if (!any) first = f;
        any = true;
        last = f;
    }
    return any ? last - first + 1 : 0;
}

/// Sign changes of channel `ch`: twice the cycles of a tone.
inline int zeroCrossings(const std::vector<float>& s, int channels, int ch)
{
    int n = 0;
    float prev = 0;
    for (size_t i = size_t(ch); i < s.size(); i += size_t(channels)) {
        if (std::fabs(s[i]) < 1e-4f) continue;
        if (prev != 0 && (s[i] > 0) != (prev > 0)) ++n;
        prev = s[i];
    }
    return n;
}

} // namespace mixtest
