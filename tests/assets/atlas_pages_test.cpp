// The built atlas pages: every packed picture lies on its page with its
// padding and clear of every other one (at 1x and at 2x), and a page holds
// only pictures that the same scenes hold, as the scene record says, so that
// a scene loading a page loads nothing another scene alone needs. A big
// picture on a page of its own shows there what its file shows: trimmed, the
// same pixels; shrunk, within a small bound once stretched back.

#include "engine/base/Log.h"
#include "engine/base/Trace.h"
#include "engine/render/AtlasIndex.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <unordered_map>
#include <vector>

namespace {

constexpr int kPad = 2; // what the build packs with
/// How far a shrunk lone picture stretched back may be from its file, in
/// 1/255 on any channel.
constexpr double kShrunkError = 2.0;
constexpr const char* kLonePagePrefix = "atlas_single_";

struct Entry {
    std::string name, page;
    int x = 0, y = 0, w = 0, h = 0;                                  ///< the part stored on the page, in page pixels
    bool edgeL = false, edgeT = false, edgeR = false, edgeB = false; ///< that part reaches the picture's edge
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

/// An entry's numbers as whole pixels.
struct Line {
    std::string page;
    int x = 0, y = 0, w = 0, h = 0;
    int vx = 0, vy = 0, vw = -1, vh = -1;
    bool trimmed = false;
    int shrunk = 1;
    static Line of(const eng::AtlasEntry& e)
    {
        return {e.page,
                int(e.pixels.origin.x),
                int(e.pixels.origin.y),
                int(e.pixels.size.width),
                int(e.pixels.size.height),
                int(e.visible.origin.x),
                int(e.visible.origin.y),
                int(e.visible.size.width),
                int(e.visible.size.height),
                e.onlyVisibleOnPage,
                e.storedShrink};
    }
};

/// An index as the game reads it: the texture cache's own reader, so a
/// wrong index fails here as it would fail in the game.
/// A line the reader would skip or read only in part fails the test.
std::unordered_map<std::string, eng::AtlasEntry> index(const std::string& name)
{
    eng::Trace said;
    eng::setLogTrace(&said);
    auto entries = eng::readAtlasIndex(std::string(ASSET_DIR) + "/" + name, name);
    eng::setLogTrace(nullptr);
    for (const eng::TraceEvent& e : said.events())
        ADD_FAILURE() << e.str("text");
    EXPECT_FALSE(entries.empty()) << name;
    return entries;
}

/// The pictures of an index that are on atlas pages (pictures that are files
/// of their own left out).
std::vector<Entry> packed(const std::string& name)
{
    std::vector<Entry> out;
    for (const auto& [picture, l] : index(name)) {
        if (l.page == picture || l.page.rfind("atlas_", 0) != 0) continue;
        const int x = int(l.pixels.origin.x), y = int(l.pixels.origin.y);
        const int w = int(l.pixels.size.width), h = int(l.pixels.size.height);
        Entry e{picture, l.page, x, y, w, h, true, true, true, true};
        if (l.onlyVisibleOnPage) {
            const int vx = int(l.visible.origin.x), vy = int(l.visible.origin.y);
            const int vw = int(l.visible.size.width), vh = int(l.visible.size.height);
            e.x += vx, e.y += vy, e.w = vw, e.h = vh;
            e.edgeL = vx == 0, e.edgeT = vy == 0, e.edgeR = vx + vw == w, e.edgeB = vy + vh == h;
        }
        const int n = l.storedShrink;
        e.x /= n, e.y /= n, e.w /= n, e.h /= n;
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
                // Padding on every side, but for a side where the stored part
                // is the picture's own edge and lies on the page's edge:
                // clamping there samples what the whole picture did.
                const bool left = a.x >= kPad || (a.x == 0 && a.edgeL), top = a.y >= kPad || (a.y == 0 && a.edgeT);
                const bool right = a.x + a.w + kPad <= pw || (a.x + a.w == pw && a.edgeR);
                const bool bottom = a.y + a.h + kPad <= ph || (a.y + a.h == ph && a.edgeB);
                EXPECT_TRUE(left && top && right && bottom) << a.name << " at " << a.x << "," << a.y << " " << a.w
                                                            << "x" << a.h << " on " << page << " " << pw << "x" << ph;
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

struct Pixels {
    int w = 0, h = 0;
    std::vector<uint8_t> rgba;
    const uint8_t* at(int x, int y) const { return &rgba[(size_t(y) * size_t(w) + size_t(x)) * 4]; }
};

Pixels decode(const std::string& path)
{
    Pixels p;
    EXPECT_TRUE(eng::decodePng(path, p.w, p.h, p.rgba)) << path;
    return p;
}

/// Largest channel difference between `full` and `small` stretched over it
/// the way the GL samples a quad: bilinear between texel centres, clamped
/// at the edges.
double stretchedError(const Pixels& full, const Pixels& small)
{
    double worst = 0;
    auto sample = [](int i, int from, int to, int& a, int& b, double& t) {
        const double at = (i + 0.5) * to / from - 0.5;
        const int lo = int(std::floor(at));
        t = at - lo;
        a = std::clamp(lo, 0, to - 1);
        b = std::clamp(lo + 1, 0, to - 1);
    };
    for (int y = 0; y < full.h; ++y) {
        int y0 = 0, y1 = 0;
        double ty = 0;
        sample(y, full.h, small.h, y0, y1, ty);
        for (int x = 0; x < full.w; ++x) {
            int x0 = 0, x1 = 0;
            double tx = 0;
            sample(x, full.w, small.w, x0, x1, tx);
            for (int c = 0; c < 4; ++c) {
                const double top = small.at(x0, y0)[c] * (1 - tx) + small.at(x1, y0)[c] * tx;
                const double low = small.at(x0, y1)[c] * (1 - tx) + small.at(x1, y1)[c] * tx;
                worst = std::max(worst, std::abs(top * (1 - ty) + low * ty - full.at(x, y)[c]));
            }
        }
    }
    return worst;
}

// Each big picture with a page of its own: where the index maps each of its
// pixels, the page shows what the file does (trimmed: exactly, and nothing
// but transparent black left out; shrunk: within the bound, stretched back).
TEST(AtlasPages, LonePicturesShowOnTheirPagesWhatTheirFilesShow)
{
    for (const auto& [indexName, suffix] : {std::pair{"atlas.txt", ""}, std::pair{"atlas@2x.txt", "@2x"}}) {
        SCOPED_TRACE(indexName);
        int trimmed = 0, shrunk = 0;
        for (const auto& [picture, entry] : index(indexName)) {
            if (entry.page.rfind(kLonePagePrefix, 0) != 0) continue;
            SCOPED_TRACE(picture);
            const Line l = Line::of(entry);
            const std::string stem = picture.substr(0, picture.size() - 4);
            const Pixels file = decode(std::string(ASSET_DIR) + "/" + stem + suffix + ".png");
            const Pixels page = decode(std::string(ASSET_DIR) + "/" + l.page);
            ASSERT_EQ(file.w, l.w);
            ASSERT_EQ(file.h, l.h);
            if (l.shrunk > 1) {
                ++shrunk;
                EXPECT_EQ(page.w * l.shrunk, l.w);
                EXPECT_EQ(page.h * l.shrunk, l.h);
                EXPECT_LE(stretchedError(file, page), kShrunkError);
                continue;
            }
            ASSERT_TRUE(l.trimmed) << "a lone page holds its picture shrunk or trimmed";
            ++trimmed;
            int wrong = 0;
            for (int y = 0; y < l.h; ++y) {
                for (int x = 0; x < l.w; ++x) {
                    const uint8_t* want = file.at(x, y);
                    const bool shows = x >= l.vx && x < l.vx + l.vw && y >= l.vy && y < l.vy + l.vh;
                    const int px = l.x + x, py = l.y + y;
                    if (!shows) {
                        wrong += (want[0] | want[1] | want[2] | want[3]) != 0;
                    } else if (px < 0 || py < 0 || px >= page.w || py >= page.h) {
                        ++wrong;
                    } else {
                        wrong += !std::equal(want, want + 4, page.at(px, py));
                    }
                }
            }
            EXPECT_EQ(wrong, 0);
        }
        // The full-screen shade and the level map's foreground.
        EXPECT_GE(shrunk, 1);
        EXPECT_GE(trimmed, 1);
    }
}

/// Runs the packer; its exit status.
int runPacker(const std::vector<std::string>& args)
{
    std::vector<char*> argv{const_cast<char*>(MAREL_PACK)};
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        execv(MAREL_PACK, argv.data());
        _exit(127);
    }
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

// What the packer makes of one picture alone, from its pixels: the largest
// shrink that stretches back within the bound, else the part that shows
// with padding only where something was cut, else the file itself (and a
// page left from an earlier build goes).
TEST(AtlasPages, ALonePictureGetsThePageItsPixelsAllow)
{
    using Paint = std::function<std::vector<uint8_t>(int x, int y)>;
    const Paint opaque = [](int x, int) { return std::vector<uint8_t>{uint8_t(40 + x / 4), 90, 160, 255}; };
    const Paint steep = [](int x, int) { return std::vector<uint8_t>{uint8_t(2 * x), 90, 160, 255}; };
    const Paint corner = [](int x, int y) {
        const bool in = x >= 30 && y >= 10 && y < 20;
        return std::vector<uint8_t>{uint8_t(in ? 200 : 0), uint8_t(in ? 30 : 0), 0, uint8_t(in ? 255 : 0)};
    };
    const Paint framed = [](int x, int y) {
        const bool in = x >= 2 && x < 38 && y >= 2 && y < 38;
        return std::vector<uint8_t>{uint8_t(in ? 200 : 0), 0, 0, uint8_t(in ? 255 : 0)};
    };
    const Paint checks = [](int x, int y) { return std::vector<uint8_t>{uint8_t((x + y) % 2 ? 255 : 0), 0, 0, 255}; };
    const struct {
        const char* name;
        int w, h;
        Paint paint;
        const char* line;
        int pageW, pageH; ///< 0: no page
    } cases[] = {
        {"soft.png", 64, 32, opaque, "soft.png lone.png 0 0 64 32 0 0 64 32 0 8", 8, 4},
        {"steep.png", 64, 16, steep, "steep.png lone.png 0 0 64 16 0 0 64 16 0 2", 32, 8},
        {"corner.png", 40, 40, corner, "corner.png lone.png -27 -7 40 40 29 9 11 12 1", 13, 16},
        {"framed.png", 40, 40, framed, "framed.png framed.png 0 0 40 40", 0, 0},
        {"checks.png", 32, 32, checks, "checks.png checks.png 0 0 32 32", 0, 0},
    };
    const std::string dir = testing::TempDir() + "lone-" + std::to_string(getpid()) + "/";
    std::filesystem::create_directories(dir);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> rgba;
        for (int y = 0; y < c.h; ++y) {
            for (int x = 0; x < c.w; ++x) {
                const std::vector<uint8_t> px = c.paint(x, y);
                rgba.insert(rgba.end(), px.begin(), px.end());
            }
        }
        ASSERT_TRUE(eng::writePng(dir + c.name, c.w, c.h, rgba));
        ASSERT_TRUE(eng::writePng(dir + "lone.png", 1, 1, {1, 2, 3, 4})) << "a page from an earlier build";
        ASSERT_EQ(runPacker({"--alone", dir, "lone.png", c.name, "2", dir + "index.txt", dir + c.name}), 0);
        std::ifstream in(dir + "index.txt");
        std::string line;
        std::getline(in, line);
        EXPECT_EQ(line, c.line);
        int pw = 0, ph = 0;
        if (c.pageW == 0) {
            EXPECT_FALSE(std::filesystem::exists(dir + "lone.png"));
        } else {
            ASSERT_TRUE(pngSize(dir + "lone.png", pw, ph));
            EXPECT_EQ(pw, c.pageW);
            EXPECT_EQ(ph, c.pageH);
        }
    }
    std::filesystem::remove_all(dir);
}

} // namespace
