/*
 * Lays out a WAV header by hand, appends samples behind it and patches the length fields in place
 * as the data grows. open() writes the header with zero lengths; each successful write() adds to
 * m_frames and calls writeSizes(), which derives every length from that count. The first failure
 * stays in m_error and blocks further writes until the next open(), while close() still releases
 * the file.
 */
#include "engine/audio/mix/WavWriter.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <vector>

namespace eng {

namespace {
static_assert(std::endian::native == std::endian::little, "samples are written as they lie in memory");
constexpr uint16_t kFormatPcm = 1, kFormatFloat = 3;
constexpr int kMaxRateHz = 384000;
constexpr uint32_t kPcmHeaderBytes = 44;   ///< RIFF, fmt (16), data
constexpr uint32_t kFloatHeaderBytes = 58; ///< RIFF, fmt (18), fact, data: non-PCM needs the fact chunk
// The count sits after RIFF (12), fmt (8 + 18) and the fact tag and size (8): 12 + 26 + 8 = 46.
constexpr uint32_t kFactCountOffset = 54 - 8;
// Leaving room for the larger header keeps the RIFF length, which counts header bytes too, within
// 32 bits for both formats.
constexpr uint64_t kMaxDataBytes = 0xffffffffull - kFloatHeaderBytes; ///< the sizes are 32-bit

void put16(std::vector<unsigned char>& b, uint32_t v)
{
    b.push_back(uint8_t(v));
    b.push_back(uint8_t(v >> 8));
}
void put32(std::vector<unsigned char>& b, uint32_t v)
{
    put16(b, v & 0xffff);
    put16(b, v >> 16);
}
// `tag` must have at least four characters; exactly four are copied, without the terminator.
void put(std::vector<unsigned char>& b, const char* tag)
{
    b.insert(b.end(), tag, tag + 4);
}
} // namespace

WavWriter::~WavWriter()
{
    close();
}

uint32_t WavWriter::bytesPerFrame() const
{
    return uint32_t(m_channels) * (m_sample == Sample::Float32 ? 4 : 2);
}

uint32_t WavWriter::headerBytes() const
{
    return m_sample == Sample::Float32 ? kFloatHeaderBytes : kPcmHeaderBytes;
}

// Call it straight after the failing call, since errno may change with the next one. An earlier
// error is kept, and the constant false lets callers return it directly.
bool WavWriter::fail(const char* what)
{
    if (m_error.empty()) m_error = std::string("cannot ") + what + " " + m_path + ": " + std::strerror(errno);
    return false;
}

bool WavWriter::open(const std::string& path, int sampleRate, int channels, Sample sample)
{
    // A file still open gets its final sizes first; its result is lost, because the error is
    // cleared next.
    close();
    m_error.clear();
    m_path = path;
    m_frames = 0;
    if (sampleRate < 1 || sampleRate > kMaxRateHz || (channels != 1 && channels != 2)) {
        m_error = "cannot write " + path + ": " + std::to_string(sampleRate) + " Hz with " + std::to_string(channels) +
                  " channels is not a format it writes";
        return false;
    }
    m_channels = channels;
    m_sample = sample;
    m_file = std::fopen(path.c_str(), "wb");
    if (!m_file) return fail("create");

    const bool flt = sample == Sample::Float32;
    std::vector<unsigned char> h;
    put(h, "RIFF");
    // The RIFF length leaves out its own tag and size field, so an empty 16-bit file says 44 - 8 =
    // 36.
    put32(h, headerBytes() - 8);
    put(h, "WAVE");
    put(h, "fmt ");
    put32(h, flt ? 18 : 16);
    put16(h, flt ? kFormatFloat : kFormatPcm);
    put16(h, uint32_t(channels));
    put32(h, uint32_t(sampleRate));
    put32(h, uint32_t(sampleRate) * bytesPerFrame());
    put16(h, bytesPerFrame());
    put16(h, flt ? 32 : 16);
    if (flt) {
        put16(h, 0); // no extension
        put(h, "fact");
        put32(h, 4);
        put32(h, 0); // frames, kept up to date
    }
    put(h, "data");
    put32(h, 0);
    if (std::fwrite(h.data(), 1, h.size(), m_file) != h.size() || std::fflush(m_file) != 0) {
        // Recorded before fclose, which could overwrite errno.
        fail("write");
        std::fclose(m_file);
        m_file = nullptr;
        return false;
    }
    return true;
}

bool WavWriter::write(const float* samples, int frames)
{
    if (!m_file || !m_error.empty()) {
        if (m_error.empty()) m_error = "cannot write: no file is open";
        return false;
    }
    if (frames <= 0) return true;
    const size_t count = size_t(frames) * size_t(m_channels);
    const uint64_t bytes = uint64_t(frames) * bytesPerFrame();
    // Checked in 64 bits before anything is written, so a block that doesn't fit is refused whole
    // and writeSizes() can narrow to 32 bits without loss.
    if (m_frames * bytesPerFrame() + bytes > kMaxDataBytes) {
        m_error = "cannot write " + m_path + ": a WAV file holds at most 4 GB";
        return false;
    }
    size_t written = 0;
    if (m_sample == Sample::Float32) {
        written = std::fwrite(samples, sizeof(float), count, m_file);
    } else {
        std::vector<int16_t> pcm(count);
        for (size_t i = 0; i < count; ++i) {
            // Full scale is 32768, as readers divide by it; +1.0 stops at 32767.
            const float v = std::isfinite(samples[i]) ? std::clamp(samples[i], -1.0f, 1.0f) : 0.0f;
            // 0.5 becomes 16384 and -1.0 becomes -32768.
            pcm[i] = int16_t(std::clamp(std::lround(v * 32768.0f), -32768L, 32767L));
        }
        written = std::fwrite(pcm.data(), sizeof(int16_t), count, m_file);
    }
    if (written != count) return fail("write");
    m_frames += uint64_t(frames);
    return writeSizes();
}

bool WavWriter::writeSizes()
{
    const uint32_t data = uint32_t(m_frames * bytesPerFrame());
    auto at = [&](long offset, uint32_t v) {
        const unsigned char b[4] = {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
        return std::fseek(m_file, offset, SEEK_SET) == 0 && std::fwrite(b, 1, 4, m_file) == 4;
    };
    // The data length is the header's last four bytes. For 100 stereo 16-bit frames it is 400, and
    // the RIFF length 36 + 400 = 436.
    bool ok = at(4, headerBytes() - 8 + data) && at(long(headerBytes()) - 4, data);
    if (ok && m_sample == Sample::Float32) ok = at(long(kFactCountOffset), uint32_t(m_frames));
    // Seeking back to the end also hands everything written so far to the system.
    if (!ok || std::fseek(m_file, 0, SEEK_END) != 0) return fail("write");
    return true;
}

bool WavWriter::close()
{
    if (!m_file) return m_error.empty();
    bool ok = m_error.empty();
    // After a failure the sizes are not written again, so the header isn't updated for a partly
    // written block.
    if (ok) ok = writeSizes();
    if (std::fclose(m_file) != 0 && ok) ok = fail("close");
    m_file = nullptr;
    return ok && m_error.empty();
}

} // namespace eng
