#pragma once
#include "engine/base/Types.h"

#include <string>
#include <unordered_map>

namespace eng {

/// Where a picture packed on an atlas page lies, as its line in the atlas
/// index says: "name page x y w h [vx vy vw vh [only [N]]]" (TextureCache
/// says what each part means). Numbers are in the whole picture's pixels.
struct AtlasEntry {
    /// Largest "stored at 1/N" factor a line may give.
    static constexpr int kMaxStoredShrink = 16;

    std::string page;
    Rect pixels;
    Rect visible{0, 0, -1, -1}; ///< the part that shows; negative: not given
    bool onlyVisibleOnPage = false;
    int storedShrink = 1; ///< the page holds the picture at 1/N each way
};

/// The atlas index at `path`, by picture name. A line that is not one is
/// skipped, and one whose visible part lies outside its picture is read
/// without it, each with a log line naming `indexName` and the line. Empty
/// when the file cannot be read.
std::unordered_map<std::string, AtlasEntry> readAtlasIndex(const std::string& path, const std::string& indexName);

} // namespace eng
