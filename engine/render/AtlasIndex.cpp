/*
 * Parses a text index, one picture a line, into a map keyed by picture name. Six fields are
 * required; the visible part, the flag and the shrink factor are optional and read left to right,
 * so a later one counts only when those before it parsed. Blank lines are passed over silently but
 * still counted, so logged numbers match the file.
 */
#include "engine/render/AtlasIndex.h"

#include "engine/base/Log.h"

#include <charconv>
#include <fstream>
#include <sstream>

namespace eng {

std::unordered_map<std::string, AtlasEntry> readAtlasIndex(const std::string& path, const std::string& indexName)
{
    std::unordered_map<std::string, AtlasEntry> out;
    std::ifstream in(path);
    const char* name0 = indexName.c_str();
    std::string line;
    int lineNo = 0;
    while (std::getline(in, line)) {
        ++lineNo;
        std::istringstream ls(line);
        std::string name, page;
        float x = 0, y = 0, w = 0, h = 0;
        if (line.empty()) continue;
        if (!(ls >> name >> page >> x >> y >> w >> h) || w <= 0 || h <= 0) {
            log("Atlas index %s: line %d is not \"name page x y w h\"; skipped", name0, lineNo);
            continue;
        }
        AtlasEntry e{page, Rect(x, y, w, h)};
        float vx = 0, vy = 0, vw = 0, vh = 0;
        if (ls >> vx >> vy >> vw >> vh) {
            int only = 0;
            const bool onlyGiven = bool(ls >> only);
            std::string stored;
            if (onlyGiven && ls >> stored) {
                // Only a page of that picture at 1/N could show it: without
                // the factor the line is no use, and its own file is.
                int n = 0;
                const char* end = stored.data() + stored.size();
                // The whole word must be consumed: "4x" stops early and is refused, where reading
                // an int from the stream would accept the 4.
                auto [at, ec] = std::from_chars(stored.data(), end, n);
                if (ec != std::errc() || at != end || n < 1 || n > AtlasEntry::kMaxStoredShrink) {
                    log("Atlas index %s: line %d has a bad stored-at-1/N factor \"%s\"; skipped", name0, lineNo,
                        stored.c_str());
                    continue;
                }
                e.storedShrink = n;
            }
            // With w = 100, vx = 60 and vw = 50 the part ends at 110 and is refused; a shrink
            // factor already read stays.
            if (vx < 0 || vy < 0 || vw < 0 || vh < 0 || vx + vw > w || vy + vh > h) {
                log("Atlas index %s: line %d shows a part outside its picture; drawn whole", name0, lineNo);
            } else {
                e.visible = Rect(vx, vy, vw, vh);
                e.onlyVisibleOnPage = onlyGiven && only == 1;
            }
        }
        // A repeated name keeps its last valid line.
        out[name] = e;
    }
    return out;
}

} // namespace eng
