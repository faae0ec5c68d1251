/*
 * Turns a sound file into float samples in memory and resamples such a clip to another rate and
 * speed. decodeAudioFile looks at the first 12 bytes: a RIFF/WAVE header sends the file to the
 * chunk parser here, and anything else goes to libmpg123. On failure the clip comes back empty and
 * the error text says why. resampleClip is separate from decoding; it runs the whole clip through
 * one speexdsp filter and cuts the output so that it starts with the clip's first frame.
 */
#include "engine/audio/mix/ClipDecoder.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <mpg123.h>
#include <numeric>
#include <speex/speex_resampler.h>

namespace eng {

namespace {
constexpr size_t kDecodeChunkFloats = 16384; ///< mpg123 output per read
constexpr size_t kResampleChunkFrames = 65536;
// Above this many frames, extending a loop's context to a whole ratio step is given up, which
// bounds the extra input to be filtered.
constexpr uint64_t kMaxAlignedContext = 8192; ///< input frames
constexpr uint16_t kWavPcm = 1, kWavFloat = 3, kWavExtensible = 0xfffe;

bool readWholeFile(const std::string& path, std::vector<unsigned char>& bytes, std::string& error)
{
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) {
        error = std::strerror(errno);
        return false;
    }
    unsigned char buf[65536];
    for (size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;)
        bytes.insert(bytes.end(), buf, buf + n);
    // Asked before fclose, as the stream's error flag is gone once it is closed.
    const bool failed = std::ferror(f) != 0;
    std::fclose(f);
    if (failed) error = "read error";
    return !failed;
}

uint32_t le32(const unsigned char* p)
{
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}
uint16_t le16(const unsigned char* p)
{
    return uint16_t(p[0] | (p[1] << 8));
}

bool isWav(const std::vector<unsigned char>& b)
{
    return b.size() >= 12 && std::memcmp(b.data(), "RIFF", 4) == 0 && std::memcmp(b.data() + 8, "WAVE", 4) == 0;
}

// Walks the chunks up to "data", so a "fmt " chunk has to come before it to count; without one the
// format stays 0 and is refused below.
bool decodeWav(const std::vector<unsigned char>& b, AudioClip& clip, std::string& error)
{
    uint16_t format = 0, channels = 0, bits = 0;
    uint32_t rate = 0;
    const unsigned char* data = nullptr;
    size_t dataBytes = 0;
    for (size_t at = 12; at + 8 <= b.size();) {
        const uint32_t size = le32(&b[at + 4]);
        // The declared size may run past the end of the file, so reads go by avail, the bytes
        // really there.
        const size_t body = at + 8, avail = std::min<size_t>(size, b.size() - body);
        if (std::memcmp(&b[at], "fmt ", 4) == 0 && avail >= 16) {
            format = le16(&b[body]);
            channels = le16(&b[body + 2]);
            rate = le32(&b[body + 4]);
            bits = le16(&b[body + 14]);
            // An extensible header keeps the real format code in the first two bytes of its
            // sub-format field, 24 bytes into the chunk.
            if (format == kWavExtensible && avail >= 26) format = le16(&b[body + 24]);
        } else if (std::memcmp(&b[at], "data", 4) == 0) {
            data = &b[body];
            dataBytes = avail; // a file cut short keeps what it has
            break;
        }
        // Chunks are padded to an even length: a size of 5 moves on by 6. A size beyond the end of
        // the file ends the loop.
        at = body + size_t(size) + (size & 1);
    }
    if (!data) {
        error = "no fmt or data chunk";
        return false;
    }
    const bool pcm = format == kWavPcm && (bits == 8 || bits == 16 || bits == 24 || bits == 32);
    const bool flt = format == kWavFloat && bits == 32;
    if (!pcm && !flt) {
        error = "WAV format " + std::to_string(format) + " with " + std::to_string(bits) + " bits is not supported";
        return false;
    }
    if (channels < 1 || channels > 2 || rate == 0) {
        error = std::to_string(channels) + " channels at " + std::to_string(rate) + " Hz is not supported";
        return false;
    }
    // Rounds down to whole frames: 10 bytes of 16-bit stereo are 5 samples, of which 4 are kept.
    const size_t bytesPerSample = bits / 8, count = dataBytes / bytesPerSample / channels * channels;
    clip.channels = channels;
    clip.rate = int(rate);
    clip.samples.resize(count);
    for (size_t i = 0; i < count; ++i) {
        const unsigned char* p = data + i * bytesPerSample;
        float v = 0;
        if (flt) {
            uint32_t u = le32(p);
            std::memcpy(&v, &u, sizeof v);
        } else if (bits == 8) {
            // 8-bit WAV samples are unsigned with silence at 128, so 0 becomes -1 and 255 about
            // 0.992.
            v = float(int(p[0]) - 128) / 128.0f;
        } else if (bits == 16) {
            v = float(int16_t(le16(p))) / 32768.0f;
        } else if (bits == 24) {
            // The three bytes fill the top of the word so that the shift back down extends the
            // sign: ff ff ff becomes -1, not 16777215.
            const int32_t s = int32_t((uint32_t(p[0]) << 8) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 24));
            v = float(s >> 8) / 8388608.0f;
        } else {
            v = float(double(int32_t(le32(p))) / 2147483648.0);
        }
        clip.samples[i] = v;
    }
    return true;
}

bool decodeMp3(const std::string& path, AudioClip& clip, std::string& error)
{
    static const int initialised = mpg123_init(); // needed by older libmpg123, harmless in newer
    if (initialised != MPG123_OK) {
        error = mpg123_plain_strerror(initialised);
        return false;
    }
    int err = MPG123_OK;
    mpg123_handle* h = mpg123_new(nullptr, &err);
    if (!h) {
        error = mpg123_plain_strerror(err);
        return false;
    }
    // Frees the handle on every way out below, the early error returns included.
    struct Closer {
        mpg123_handle* h;
        ~Closer()
        {
            mpg123_close(h);
            mpg123_delete(h);
        }
    } closer{h};
    // Gapless drops the encoder's delay and padding, which would otherwise put silence into a
    // loop's seam.
    mpg123_param(h, MPG123_ADD_FLAGS, MPG123_QUIET | MPG123_GAPLESS, 0.0);
    // Float samples at the file's own rate: the resampler does the rest.
    mpg123_format_none(h);
    const long* rates = nullptr;
    size_t rateCount = 0;
    mpg123_rates(&rates, &rateCount);
    for (size_t i = 0; i < rateCount; ++i)
        mpg123_format(h, rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_FLOAT_32);
    long rate = 0;
    int channels = 0, encoding = 0;
    if (mpg123_open(h, path.c_str()) != MPG123_OK || mpg123_getformat(h, &rate, &channels, &encoding) != MPG123_OK) {
        error = mpg123_strerror(h);
        return false;
    }
    clip.channels = channels;
    clip.rate = int(rate);
    std::vector<float> buf(kDecodeChunkFloats);
    for (;;) {
        size_t done = 0;
        const int rc = mpg123_read(h, buf.data(), buf.size() * sizeof(float), &done);
        // done counts bytes and may be above 0 whatever rc says, so the samples are kept before rc
        // is looked at.
        clip.samples.insert(clip.samples.end(), buf.begin(), buf.begin() + long(done / sizeof(float)));
        if (rc == MPG123_DONE) break;
        // Reported for a new stream header, even one with the same layout; a real change is
        // refused, since a clip has one rate and one channel count.
        if (rc == MPG123_NEW_FORMAT) {
            long r = 0;
            int c = 0, e = 0;
            mpg123_getformat(h, &r, &c, &e);
            if (r != rate || c != channels) {
                error = "the format changes in the middle";
                return false;
            }
            continue;
        }
        if (rc != MPG123_OK) {
            // A damaged tail: keep the sound decoded up to it.
            if (clip.samples.empty()) {
                error = mpg123_strerror(h);
                return false;
            }
            break;
        }
    }
    // Drops a trailing part of a frame: 7 stereo samples become 6.
    clip.samples.resize(clip.frames() * size_t(channels));
    return true;
}
} // namespace

bool decodeAudioFile(const std::string& path, AudioClip& clip, std::string& error)
{
    clip = AudioClip{};
    std::vector<unsigned char> head;
    if (std::FILE* f = std::fopen(path.c_str(), "rb")) {
        head.resize(12);
        // A file shorter than 12 bytes leaves head shorter too, so isWav turns it down without
        // reading past its end.
        head.resize(std::fread(head.data(), 1, head.size(), f));
        std::fclose(f);
    } else {
        error = std::strerror(errno);
        return false;
    }
    bool ok = false;
    if (isWav(head)) {
        std::vector<unsigned char> bytes;
        ok = readWholeFile(path, bytes, error) && decodeWav(bytes, clip, error);
    } else {
        ok = decodeMp3(path, clip, error);
    }
    if (ok && clip.frames() == 0) {
        error = "no sound in it";
        ok = false;
    }
    // A decoder can fail after storing samples, so the partial clip is thrown away.
    if (!ok) clip = AudioClip{};
    return ok;
}

// Unusable input, or a filter that cannot be created, gives a clip with no frames. For 44100 Hz to
// 48000 Hz at speed 100 the ratio reduces to 147 / 160, and 44100 input frames give 48000.
AudioClip resampleClip(const AudioClip& in, int outRate, int speedHundredths, bool loop)
{
    AudioClip out;
    out.channels = in.channels;
    out.rate = outRate;
    const size_t n = in.frames(), ch = size_t(std::max(in.channels, 1));
    if (n == 0 || outRate <= 0 || in.rate <= 0 || speedHundredths <= 0) return out;
    // Input frames per output frame = num / den.
    uint64_t num = uint64_t(in.rate) * uint64_t(speedHundredths), den = uint64_t(outRate) * 100;
    const uint64_t g = std::gcd(num, den);
    num /= g;
    den /= g;
    // Neither rate nor speed changes anything, so the samples are copied without passing the
    // filter.
    if (num == den) {
        out.samples = in.samples;
        return out;
    }
    // Rounded to the nearest frame and at least one: 3 frames at double speed and the same rate
    // give (3 + 1) / 2 = 2.
    const size_t outFrames = std::max<size_t>(1, size_t((uint64_t(n) * den + num / 2) / num));

    int err = 0;
    SpeexResamplerState* st =
        speex_resampler_init_frac(spx_uint32_t(ch), spx_uint32_t(num), spx_uint32_t(den),
                                  spx_uint32_t(uint64_t(in.rate) * uint64_t(speedHundredths) / 100),
                                  spx_uint32_t(outRate), kResampleQuality, &err);
    if (!st) return out;
    speex_resampler_skip_zeros(st); // output frame 0 lines up with input frame 0
    const size_t latency = size_t(std::max(speex_resampler_get_input_latency(st), 0));

    // A loop gets its own end before its start and its start after its end,
    // so the filter sees the sound it will really run into at the seam.
    // Whole steps of the ratio, where they are short, so that the clip's
    // first output frame falls on its first input frame and not a fraction
    // of a frame beside it.
    size_t context = loop ? latency + 1 : 0;
    // With a ratio of 147 / 160 and a latency of, say, 40, the context of 41 grows to 147 input
    // frames, which is exactly 160 output frames.
    if (loop && num <= kMaxAlignedContext) context = (context + size_t(num) - 1) / size_t(num) * size_t(num);
    std::vector<float> padded;
    padded.reserve((context + n + context + latency) * ch);
    auto ring = [&](size_t frame) { // frame of the clip, wrapping around
        const float* f = &in.samples[(frame % n) * ch];
        padded.insert(padded.end(), f, f + ch);
    };
    for (size_t i = 0; i < context; ++i)
        ring(n - context % n + i);
    padded.insert(padded.end(), in.samples.begin(), in.samples.begin() + long(n * ch));
    for (size_t i = 0; i < context; ++i)
        ring(i);
    padded.resize(padded.size() + latency * ch, 0.0f); // flushes the filter's tail
    const size_t total = padded.size() / ch;

    // Output frames made from the leading context, to be cut off; 0 for a one-shot clip.
    const size_t first = size_t((uint64_t(context) * den + num / 2) / num);
    // The 64 spare frames leave room for rounding in the filter's output count.
    const size_t capacity = size_t(uint64_t(total) * den / num) + 64;
    std::vector<float> res(capacity * ch);
    size_t inPos = 0, outPos = 0;
    while (inPos < total && outPos < capacity) {
        spx_uint32_t inLen = spx_uint32_t(std::min(total - inPos, kResampleChunkFrames));
        spx_uint32_t outLen = spx_uint32_t(std::min(capacity - outPos, size_t(UINT32_MAX)));
        // inLen and outLen go in as the room available and come back as the amounts used, so both
        // positions advance by what really happened.
        speex_resampler_process_interleaved_float(st, &padded[inPos * ch], &inLen, &res[outPos * ch], &outLen);
        inPos += inLen;
        outPos += outLen;
        if (inLen == 0 && outLen == 0) break;
    }
    speex_resampler_destroy(st);

    // Starts as silence at the exact length, so a filter that yields a little less still gives
    // outFrames frames.
    out.samples.assign(outFrames * ch, 0.0f);
    if (first < outPos) {
        const size_t have = std::min(outFrames, outPos - first);
        std::copy_n(res.begin() + long(first * ch), have * ch, out.samples.begin());
    }
    return out;
}

} // namespace eng
