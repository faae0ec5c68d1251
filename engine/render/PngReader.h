#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace eng {

// Reading PNG files (libpng), beside the writer (PngWriter.cpp).

/// Largest picture side the engine loads, in pixels. Larger claims are
/// treated as damaged files: one such header would otherwise cost gigabytes.
constexpr int kMaxPictureSide = 4096;

/// What a look at a picture file found.
enum class PictureProbe {
    Ok,
    Missing, ///< no such file (or not a file that can be opened)
    Empty,   ///< the file has no bytes
    Damaged, ///< not a PNG, a broken header, or sides of 0 or over kMaxPictureSide
};
/// "missing", "empty", "damaged" (for log lines); "ok".
const char* describe(PictureProbe probe);

/// Reads width and height from a PNG file's IHDR chunk.
PictureProbe probePng(const std::string& path, int& width, int& height);
/// Same, true only for a usable header.
bool readPngSize(const std::string& path, int& width, int& height);
/// Decodes a PNG into RGBA8 rows, top row first. Sides over kMaxPictureSide
/// are refused before anything is allocated, and the output grows only with
/// rows that actually decoded, so a short file claiming a huge size costs
/// what it holds. On failure `rgba` is left empty.
bool decodePng(const std::string& path, int& width, int& height, std::vector<uint8_t>& rgba);
/// A non-interlaced PNG file read a band of rows at a time, the file and
/// the decoder kept open between bands (across frames).
class PngRowReader {
public:
    PngRowReader();
    ~PngRowReader();
    PngRowReader(const PngRowReader&) = delete;
    PngRowReader& operator=(const PngRowReader&) = delete;

    /// False when the file is not a non-interlaced PNG of that size.
    bool open(const std::string& path, int width, int height);
    /// The next up to `rows` RGBA8 rows into `band()`, the first of them
    /// row `first`: how many, 0 at the end, -1 on damage.
    int nextBand(int rows, int& first);
    const uint8_t* band() const;
    /// True once the last row has been read.
    bool finished() const;

private:
    struct State;
    std::unique_ptr<State> m_state;
};

} // namespace eng
