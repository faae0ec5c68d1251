// The built atlas pages: every packed picture lies on its page with its
// padding and clear of every other one (at 1x and at 2x), and a page holds
// only pictures that the same scenes hold, as the scene record says, so that
// a scene loading a page loads nothing another scene alone needs.

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int kPad = 2; // what the build packs with

struct Entry {
    std::string name, page;
    int x = 0, y = 0, w = 0, h = 0; ///< the part stored on the page
};

/// Width and height from a PNG's header; false when it has none.
bool pngSize(const std::string& path, int& w, int& h)
{
    std::ifstream in(path, std::ios::binary);
    unsigned char b[24] = {};
    if (!in.read(reinterpret_cast<char*>(b), sizeof b)) return false;
    auto be32 = [&](int at) {
        return int((uint32_t(b[at]) << 24) | (uint32_t(b[at + 1]) << 16) | (uint32_t(b[at + 2]) << 8) |
                   uint32_t(b[at + 3]));
    };
    w = be32(16);
    h = be32(20);
    return w > 0 && h > 0;
}

/// The packed pictures of an index (pictures that are files of their own left out).
std::vector<Entry> packed(const std::string& index)
{
    std::vector<Entry> out;
    std::ifstream in(std::string(ASSET_DIR) + "/" + index);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream ls(line);
        Entry e;
        int vx = 0, vy = 0, vw = 0, vh = 0, trimmed = 0;
        if (!(ls >> e.name >> e.page >> e.x >> e.y >> e.w >> e.h)) continue;
        if (e.page == e.name || e.page.rfind("atlas_", 0) != 0) continue;
        if (ls >> vx >> vy >> vw >> vh >> trimmed && trimmed == 1) {
            e.x += vx, e.y += vy, e.w = vw, e.h = vh;
        }
        out.push_back(e);
    }
    return out;
}

TEST(AtlasPages, EveryPictureLiesOnItsPageClearOfTheOthers)
{
    for (const char* index : {"atlas.txt", "atlas@2x.txt"}) {
        SCOPED_TRACE(index);
        std::map<std::string, std::vector<Entry>> byPage;
        for (const Entry& e : packed(index))
            byPage[e.page].push_back(e);
        ASSERT_GT(byPage.size(), 5u) << "the scenes' pictures are packed";
        for (const auto& [page, entries] : byPage) {
            int pw = 0, ph = 0;
            ASSERT_TRUE(pngSize(std::string(ASSET_DIR) + "/" + page, pw, ph)) << page;
            EXPECT_LE(std::max(pw, ph), 2048) << page;
            for (size_t i = 0; i < entries.size(); ++i) {
                const Entry& a = entries[i];
                if (a.w == 0 || a.h == 0) continue; // shows nothing, stores nothing
                EXPECT_TRUE(a.x >= kPad && a.y >= kPad && a.x + a.w + kPad <= pw && a.y + a.h + kPad <= ph)
                    << a.name << " at " << a.x << "," << a.y << " " << a.w << "x" << a.h << " on " << page << " " << pw
                    << "x" << ph;
                for (size_t j = i + 1; j < entries.size(); ++j) {
                    const Entry& b = entries[j];
                    if (b.w == 0 || b.h == 0) continue;
                    // Each with its padding: the cells may touch, never overlap.
                    const bool apart = a.x + a.w + kPad <= b.x - kPad || b.x + b.w + kPad <= a.x - kPad ||
                                       a.y + a.h + kPad <= b.y - kPad || b.y + b.h + kPad <= a.y - kPad;
                    EXPECT_TRUE(apart) << a.name << " and " << b.name << " overlap on " << page;
                }
            }
        }
    }
}

TEST(AtlasPages, APageHoldsPicturesOfTheSameScenes)
{
    std::map<std::string, std::string> heldBy; // picture -> "scene scene ..."
    std::ifstream in(ATLAS_SCENES);
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream ls(line);
        std::string name, token;
        ls >> name;
        std::set<std::string> scenes;
        while (ls >> token)
            scenes.insert(token.substr(0, token.find(':')));
        std::string key;
        for (const std::string& s : scenes)
            key += s + " ";
        heldBy[name] = key;
    }
    ASSERT_GT(heldBy.size(), 100u) << "the scene record lists the pictures the walkthroughs show";
    std::map<std::string, std::set<std::string>> setsOnPage;
    for (const Entry& e : packed("atlas.txt")) {
        auto it = heldBy.find(e.name);
        if (it != heldBy.end()) setsOnPage[e.page].insert(it->second);
    }
    for (const auto& [page, sets] : setsOnPage) {
        if (page.rfind("atlas_shared_", 0) == 0) continue; // the kit's: every scene may load it
        EXPECT_EQ(sets.size(), 1u) << page << " holds pictures of " << sets.size() << " different sets of scenes, e.g. "
                                   << *sets.begin() << "/ " << *sets.rbegin();
    }
}

} // namespace
