// Checks the built asset directory against assets/required.txt: every name
// is there and decodes as what its extension says, particle descriptions
// name textures that exist, the caption font covers every caption, every
// voice clip ends faded within its line's seconds and comes with the timing
// of each of its caption's words (a dialogue line at a child's pace, with
// pauses between its sentences), and the pictures whose sizes the
// scene layouts depend on have those sizes, and every jointed piece covers
// the joint with its parent at rest.

#include <SDL.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <map>
#include <png.h>
#include <pugixml.hpp>
#include <set>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <utility>
#include <vector>

namespace {

std::string assetPath(const std::string& name)
{
    return std::string(ASSET_DIR) + "/" + name;
}

bool fileExists(const std::string& path)
{
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0;
}

bool hasSuffix(const std::string& s, const std::string& suffix)
{
    return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

std::vector<std::string> readRequired()
{
    std::vector<std::string> names;
    std::ifstream in(REQUIRED_LIST);
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        names.push_back(line);
    }
    return names;
}

std::vector<std::string> requiredWithSuffix(const std::string& suffix)
{
    std::vector<std::string> out;
    for (const auto& n : readRequired())
        if (hasSuffix(n, suffix)) out.push_back(n);
    return out;
}

struct VoiceLine {
    std::string file;
    std::string speaker;
    double seconds = 0;
    std::string text;
};

std::vector<VoiceLine> readVoiceLines()
{
    std::vector<VoiceLine> out;
    std::ifstream in(VOICE_LINES);
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        VoiceLine v;
        std::size_t a = line.find('\t');
        std::size_t b = line.find('\t', a + 1);
        std::size_t c = line.find('\t', b + 1);
        if (a == std::string::npos || b == std::string::npos || c == std::string::npos) {
            ADD_FAILURE() << "malformed voice line: " << line;
            continue;
        }
        v.file = line.substr(0, a);
        v.speaker = line.substr(a + 1, b - a - 1);
        v.seconds = std::atof(line.substr(b + 1, c - b - 1).c_str());
        v.text = line.substr(c + 1);
        out.push_back(v);
    }
    return out;
}

std::string joined(const std::vector<std::string>& v)
{
    std::string s;
    for (const auto& x : v)
        s += "\n  " + x;
    return s;
}

struct PngInfo {
    bool ok = false;
    int width = 0;
    int height = 0;
    int maxAlpha = 0;
    std::string error;
};

// Decodes the whole file (not only its header) to RGBA.
PngInfo decodePng(const std::string& path)
{
    PngInfo info;
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) {
        info.error = image.message;
        return info;
    }
    image.format = PNG_FORMAT_RGBA;
    std::vector<png_byte> pixels(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) {
        info.error = image.message;
        png_image_free(&image);
        return info;
    }
    info.ok = true;
    info.width = static_cast<int>(image.width);
    info.height = static_cast<int>(image.height);
    for (std::size_t i = 3; i < pixels.size(); i += 4)
        info.maxAlpha = std::max<int>(info.maxAlpha, pixels[i]);
    png_image_free(&image);
    return info;
}

TEST(RequiredList, NamesAreBareUniqueAndOfKnownKinds)
{
    auto names = readRequired();
    ASSERT_GT(names.size(), 400u) << "required.txt looks truncated";
    std::set<std::string> seen;
    for (const auto& n : names) {
        EXPECT_TRUE(seen.insert(n).second) << "listed twice: " << n;
        EXPECT_EQ(n.find('/'), std::string::npos) << "asset names are bare file names: " << n;
        EXPECT_EQ(n.find('%'), std::string::npos) << "numbered series must be written out: " << n;
        EXPECT_TRUE(hasSuffix(n, ".png") || hasSuffix(n, ".plist") || hasSuffix(n, ".mp3") || hasSuffix(n, ".words") ||
                    n == "arial.ttf")
            << "unknown kind of asset: " << n;
    }
}

TEST(AssetFiles, EveryRequiredFileIsBuilt)
{
    std::vector<std::string> missing;
    for (const auto& n : readRequired())
        if (!fileExists(assetPath(n))) missing.push_back(n);
    EXPECT_TRUE(missing.empty()) << missing.size() << " missing in " << ASSET_DIR << ":" << joined(missing);
}

TEST(Pictures, EveryPictureDecodesAndShowsSomething)
{
    std::vector<std::string> bad;
    for (const auto& n : requiredWithSuffix(".png")) {
        PngInfo p = decodePng(assetPath(n));
        if (!p.ok) {
            bad.push_back(n + ": " + p.error);
        } else if (p.width <= 0 || p.height <= 0) {
            bad.push_back(n + ": empty picture");
        } else if (p.maxAlpha == 0) {
            bad.push_back(n + ": fully transparent");
        }
    }
    EXPECT_TRUE(bad.empty()) << joined(bad);
}

// Sizes that the scene layouts fix: a visible copy placed at half the holder
// size, full-screen backgrounds, the 400-wide loading bar that a 400-point
// slide fills exactly, the frame whose buttons sit at 150 and 420.
struct SizeCase {
    const char* name;
    int width;
    int height;
};

const SizeCase kLayoutSizes[] = {
    {"Play_BG_2.png", 1024, 768},  {"Play_BG_4.png", 1024, 768},     {"Play_BG_6.png", 1024, 768},
    {"Play_BG_7.png", 1024, 768},  {"Play_BG_8.png", 1024, 768},     {"Play_BG_9.png", 1024, 768},
    {"Splash_BG.png", 1024, 768},  {"mainscreen_bg.png", 1024, 768}, {"Level_BG.png", 1024, 768},
    {"Level_BG_1.png", 1024, 768}, {"Popup_BG.png", 1024, 768},      {"BP_C2_Body.png", 119, 300},
    {"BP_C1_Body.png", 121, 300},  {"Witch_Body.png", 121, 300},     {"CS_Body.png", 169, 310},
    {"Splash_Bar_2.png", 400, 36}, {"LC_Frame.png", 570, 420},       {"Talk_Panel_2.png", 754, 180},
};

TEST(Pictures, LayoutSizesMatchThePlacements)
{
    for (const auto& c : kLayoutSizes) {
        PngInfo p = decodePng(assetPath(c.name));
        ASSERT_TRUE(p.ok) << c.name << ": " << p.error;
        EXPECT_EQ(p.width, c.width) << c.name;
        EXPECT_EQ(p.height, c.height) << c.name;
    }
}

// Pictures laid out in rows or columns must fit between their neighbours:
// tray desks stand 100 apart, the level-6 desks 150 apart, chooser
// thumbnails 130 apart in a view 100 high; the splash bar's mask must fit
// inside the 400-wide fill, and the heart meter inside the 180 its fill rises.
struct FitCase {
    const char* prefix;
    int count;
    int maxWidth;
    int maxHeight;
};

const FitCase kFits[] = {
    {"CS_Tool_Desk_%d.png", 5, 104, 100},     {"MH_Tool_Desk_%d.png", 5, 104, 100},
    {"MM_Tool_Desk_%d.png", 3, 150, 100},     {"DS_Desk_%d.png", 6, 104, 150},
    {"DS_Table_Cloth_T%d.png", 8, 130, 100},  {"DS_Table_Flower_T%d.png", 8, 130, 100},
    {"DS_Table_Candle_T%d.png", 8, 130, 100}, {"DS_Table_Plate_T%d.png", 8, 130, 100},
    {"DS_Table_Drink_T%d.png", 8, 130, 100},  {"DS_Table_Food_T%d.png", 8, 130, 100},
    {"Splash_Bar_Clip.png", 0, 400, 36},      {"MM_Heart_Front.png", 0, 400, 180},
    {"MM_Heart_Back.png", 0, 400, 180},
};

TEST(Pictures, RowsAndColumnsFitBetweenTheirNeighbours)
{
    for (const auto& f : kFits) {
        for (int i = f.count ? 1 : 0; i <= f.count; ++i) {
            char name[64];
            std::snprintf(name, sizeof name, f.prefix, i);
            PngInfo p = decodePng(assetPath(name));
            ASSERT_TRUE(p.ok) << name << ": " << p.error;
            EXPECT_LE(p.width, f.maxWidth) << name;
            EXPECT_LE(p.height, f.maxHeight) << name;
        }
    }
    PngInfo fill = decodePng(assetPath("MM_Heart_Clip.png"));
    ASSERT_TRUE(fill.ok);
    EXPECT_EQ(fill.height, 180) << "the heart fill rises 180 units and must then cover the heart";
}

// Overlays placed at (0, 0) with anchor (0, 0) must cover their parent exactly.
struct OverlayCase {
    const char* overlay;
    const char* base;
};

const OverlayCase kOverlays[] = {
    {"BP_C1_Eyes.png", "BP_C1_Face.png"},
    {"BP_C1_Close.png", "BP_C1_Face.png"},
    {"BP_C1_Lips_1.png", "BP_C1_Face.png"},
    {"BP_C1_Lips_2.png", "BP_C1_Face.png"},
    {"BP_C1_Lips_3.png", "BP_C1_Face.png"},
    {"Witch_Close.png", "Witch_Face.png"},
    {"BP_C1_Eyes.png", "Witch_Face.png"},
    {"Witch_Lips_1.png", "Witch_Face.png"},
    {"Witch_Lips_4.png", "Witch_Face.png"},
    {"Witch_Hair2.png", "Witch_Hair.png"},
    {"FS_Fish_Close.png", "FS_Fish_Body.png"},
    {"FS_Fish_Lips_1.png", "FS_Fish_Body.png"},
    {"FS_Fish_Lips_2.png", "FS_Fish_Body.png"},
    {"CS_Eyes.png", "CS_Face.png"},
    {"CS_Close.png", "CS_Face.png"},
    {"CS_Lips_1.png", "CS_Face.png"},
    {"CS_Tail_Dust.png", "CS_Tail.png"},
    {"MH_T3_Dust.png", "MH_Leg.png"},
    {"MM_C1_Close.png", "MM_C1_Face.png"},
    {"MM_C1_Lips_3.png", "MM_C1_Face.png"},
    {"MM_C2_Eyes.png", "MM_C2_Face.png"},
    {"MM_C2_Close.png", "MM_C2_Face.png"},
    {"MM_C2_Lips_3.png", "MM_C2_Face.png"},
    {"MM_C2_Ear.png", "MM_C2_Face.png"},
    {"DS_C1_Close.png", "DS_C1_Face.png"},
    {"DS_C1_Lips_3.png", "DS_C1_Face.png"},
    {"DS_C2_Eyes.png", "DS_C2_Face.png"},
    {"DS_C2_Close.png", "DS_C2_Face.png"},
    {"DS_C2_Lips_3.png", "DS_C2_Face.png"},
    {"DS_C2_Ear.png", "DS_C2_Face.png"},
    {"KS_C1_Close.png", "KS_C1_Face.png"},
    {"KS_C1_Lips_3.png", "KS_C1_Face.png"},
    {"KS_C2_Close.png", "KS_C2_Face.png"},
    {"KS_C2_Lips_5.png", "KS_C2_Face.png"},
    {"Main_Eyes.png", "Main_Char.png"},
    {"Main_Close1.png", "Main_Char.png"},
    {"Main_Close2.png", "Main_Char.png"},
    {"MH_Tool_Up_1x.png", "MH_Tool_Up_1.png"},
    {"CS_Tool_Up_1x.png", "CS_Tool_Up_1.png"},
    {"CS_Tool_Up_4x.png", "CS_Tool_Up_4.png"},
    {"MH_Tool_Up_2x.png", "MH_Tool_Up_2.png"},
    {"MH_Tool_Up_4x.png", "MH_Tool_Up_4.png"},
    {"MH_Tool_Up_5x.png", "MH_Tool_Up_5.png"},
    {"MM_Tool_Up_3_1.png", "MM_Tool_Up_3.png"},
    {"MM_Tool_Up_3_2.png", "MM_Tool_Up_3.png"},
    {"Witch_LFinger2.png", "Witch_LFinger.png"},
};

TEST(Pictures, OverlaysCoverTheirParentExactly)
{
    for (const auto& c : kOverlays) {
        PngInfo o = decodePng(assetPath(c.overlay));
        PngInfo b = decodePng(assetPath(c.base));
        ASSERT_TRUE(o.ok && b.ok) << c.overlay << " / " << c.base;
        EXPECT_EQ(o.width, b.width) << c.overlay << " over " << c.base;
        EXPECT_EQ(o.height, b.height) << c.overlay << " over " << c.base;
    }
}

// ------------------------------------------------------------ joints
// Where a jointed piece hangs from its parent the two pictures, placed as
// the scene places them at rest, must together cover the joint: every point
// within a few units of the pivot is solid in one of them. A gap there is a
// limb broken at the elbow, or a fin floating off the body. Around the joint
// the two put together (the child over its parent) must also show no cut:
// no skin beside a clear pixel (a picture edge through a limb, a light
// notch), and no outline across the limb (a piece's edge drawn over the
// other's skin).
struct Pixels {
    int width = 0;
    int height = 0;
    std::vector<png_byte> rgba;
    const png_byte* px(int x, int y) const
    {
        static const png_byte kClear[4] = {0, 0, 0, 0};
        if (x < 0 || y < 0 || x >= width || y >= height) return kClear;
        return &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
    }
};

Pixels pixelsOf(const std::string& path)
{
    Pixels out;
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return out;
    image.format = PNG_FORMAT_RGBA;
    std::vector<png_byte> pixels(PNG_IMAGE_SIZE(image));
    if (png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) {
        out.width = static_cast<int>(image.width);
        out.height = static_cast<int>(image.height);
        out.rgba = std::move(pixels);
    }
    png_image_free(&image);
    return out;
}

// One pixel of the two pictures put together, the child over its parent.
struct Mixed {
    float r = 0, g = 0, b = 0, a = 0;
    bool solid() const { return a >= 128; }
    bool clear() const { return a < 64; }
    bool skin() const { return solid() && r > 150 && b > 100; }    // light, warm fill
    bool outline() const { return solid() && r < 140 && g < 140; } // the dark line colour
};

Mixed over(const png_byte* top, const png_byte* under)
{
    const float at = top[3] / 255.0f;
    const float au = under[3] / 255.0f * (1 - at);
    Mixed m;
    m.a = (at + au) * 255;
    if (at + au > 0) {
        m.r = (top[0] * at + under[0] * au) / (at + au);
        m.g = (top[1] * at + under[1] * au) / (at + au);
        m.b = (top[2] * at + under[2] * au) / (at + au);
    }
    return m;
}

struct JointCase {
    const char* parent;
    const char* child;
    float x, y;    // the child's position in its parent
    float ax, ay;  // the child's anchor
    bool mirrored; // both pictures shown mirrored
    float ox = 0;  // where the joint is drawn off its pivot (a pivot on
    float oy = 0;  // both pictures' edges): that point must be covered
};

const JointCase kJoints[] = {
    // the young mermaid (levels 1, 3, 4) and her sister (level 3) share the arm pictures
    {"BP_C1_LSolder.png", "BP_C1_LHand.png", 63, 12, 0.27f, 0.9f, true},
    {"BP_C1_LHand.png", "BP_C1_LFinger.png", 80, 13, 0.25f, 0.9f, true},
    {"BP_C1_RSolder.png", "BP_C1_RHand.png", 23, 16, 0.8f, 0.9f, true},
    {"BP_C1_RHand.png", "BP_C1_RFinger.png", 11, 12, 0.9f, 0.9f, true},
    {"BP_C1_LSolder.png", "BP_C1_LHand.png", 12, 0, 0.83f, 0.9f, false},
    {"BP_C1_LHand.png", "BP_C1_LFinger.png", 8, 13, 0.85f, 0.9f, false},
    {"BP_C1_RSolder.png", "BP_C1_RHand.png", 36, 15, 0.2f, 0.9f, false},
    {"BP_C1_RHand.png", "BP_C1_RFinger.png", 48, 12, 0.1f, 0.9f, false},
    // the close-up of levels 2 and 5: the left side mirrored
    {"CS_Sholder.png", "CS_Hand.png", 0, 12, 0.8f, 0.9f, true, 7, -3},
    {"CS_Sholder.png", "CS_Hand.png", 63, 16, 0.2f, 0.9f, false, -7, -3},
    {"Witch_LSolder.png", "Witch_LHand.png", 12, 13, 0.83f, 0.9f, false},
    {"Witch_LHand.png", "Witch_LFinger.png", 10, 15, 0.85f, 0.9f, false},
    {"Witch_RSolder.png", "Witch_RHand.png", 36, 20, 0.2f, 0.9f, false},
    {"Witch_RHand.png", "Witch_RFinger.png", 40, 12, 0.1f, 0.9f, false},
    // the human girl of level 6, whose arms the title's group wears too
    {"MM_C2_LSolder.png", "MM_C2_LHand.png", 63, 12, 0.27f, 0.9f, false},
    {"MM_C2_LHand.png", "MM_C2_LFinger.png", 70, 13, 0.25f, 0.9f, false},
    {"MM_C2_RSolder.png", "MM_C2_RHand.png", 22, 16, 0.8f, 0.9f, false},
    {"MM_C2_RHand.png", "MM_C2_RFinger.png", 11, 12, 0.9f, 0.9f, false},
    {"MM_C1_RSolder.png", "MM_C1_RHand.png", 23, 18, 0.8f, 0.9f, false},
    {"KS_C1_Sholder.png", "KS_C1_Hand.png", 58, 45, 0.8f, 0.9f, false, -9, -8},
    // Nimo: level 1's fins and tail on his body, the title's lower fin
    {"FS_Fish_Body.png", "FS_Fish_Wing_2.png", 145, 15, 0.5f, 1, false},
    {"FS_Fish_Body.png", "FS_Fish_Tail.png", 347, 121, 0, 0.45f, false},
    {"FS_Fish_Body.png", "FS_Fish_Wing_1.png", 190, 50, 0, 0.6f, false},
    {"Main_Char.png", "Main_Sholder2.png", 505, 230, 0.7f, 0.8f, false},
    {"Main_Sholder2.png", "Main_Hand2.png", 28, 26, 0.8f, 0.9f, false},
};

// The parent's and the child's pixel (under, top) at (dx, dy) design units
// from where the joint is drawn (y up), both pictures placed as the scene
// places them at rest.
std::pair<const png_byte*, const png_byte*> pixelsAt(const JointCase& j, const Pixels& parent, const Pixels& child,
                                                     float dx, float dy)
{
    // the pivot in each picture's own pixels (y down; a mirrored picture
    // shows its columns the other way round)
    const float cx = j.ax * child.width;
    const float cy = j.ay * child.height;
    dx += j.ox;
    dy += j.oy;
    const float px = j.x + dx;
    const float ppx = j.mirrored ? parent.width - px : px;
    const float qx = cx + dx;
    const float cpx = j.mirrored ? child.width - qx : qx;
    const png_byte* under =
        parent.px(static_cast<int>(std::floor(ppx)), static_cast<int>(std::floor(parent.height - (j.y + dy))));
    const png_byte* top =
        child.px(static_cast<int>(std::floor(cpx)), static_cast<int>(std::floor(child.height - (cy + dy))));
    return {under, top};
}

TEST(Pictures, JointsAreCoveredAtRest)
{
    const int kReach = 5; // design units around the pivot that must be solid
    const int kLook = 16; // and where no cut may show
    // outline pixels with skin on either side: a few where a bead, a stripe
    // or a band's corner meets a limb; a line across a limb is as long as
    // the limb is wide
    const int kMostLine = 20;
    for (const auto& j : kJoints) {
        Pixels parent = pixelsOf(assetPath(j.parent));
        Pixels child = pixelsOf(assetPath(j.child));
        ASSERT_GT(parent.width, 0) << j.parent;
        ASSERT_GT(child.width, 0) << j.child;
        const int pad = kLook + 4; // the line test looks 4 beyond
        const int n = 2 * pad + 1;
        std::vector<Mixed> mixed(static_cast<std::size_t>(n) * n);
        auto cell = [&](int sx, int sy) -> Mixed& {
            return mixed[static_cast<std::size_t>(sy + pad) * n + (sx + pad)];
        };
        int holes = 0;
        for (int sy = -pad; sy <= pad; ++sy) {
            for (int sx = -pad; sx <= pad; ++sx) {
                const auto [under, top] = pixelsAt(j, parent, child, static_cast<float>(sx), static_cast<float>(sy));
                cell(sx, sy) = over(top, under);
                if (sx * sx + sy * sy <= kReach * kReach && std::max(under[3], top[3]) < 128) ++holes;
            }
        }
        int cuts = 0;
        int lines = 0;
        const int kSteps[4][2] = {{1, 0}, {0, 1}, {1, 1}, {1, -1}};
        for (int sy = -kLook; sy <= kLook; ++sy) {
            for (int sx = -kLook; sx <= kLook; ++sx) {
                if (sx * sx + sy * sy > kLook * kLook) continue;
                const Mixed& m = cell(sx, sy);
                if (m.skin() && (cell(sx - 1, sy).clear() || cell(sx + 1, sy).clear() || cell(sx, sy - 1).clear() ||
                                 cell(sx, sy + 1).clear())) {
                    ++cuts;
                }
                if (!m.outline()) continue;
                for (const auto& st : kSteps) {
                    bool across = true;
                    for (int d = 3; d <= 4; ++d) {
                        across = across && cell(sx + d * st[0], sy + d * st[1]).skin() &&
                                 cell(sx - d * st[0], sy - d * st[1]).skin();
                    }
                    if (across) {
                        ++lines;
                        break;
                    }
                }
            }
        }
        std::ostringstream at;
        at << j.child << " on " << j.parent << (j.mirrored ? " (mirrored)" : "") << " at (" << j.x << ", " << j.y
           << ")";
        const std::string where = at.str();
        EXPECT_EQ(holes, 0) << where << ": " << holes << " open points around the joint";
        EXPECT_EQ(cuts, 0) << where << ": " << cuts << " skin pixels beside a clear one (a cut edge)";
        EXPECT_LE(lines, kMostLine) << where << ": " << lines << " outline pixels with skin on both sides";
    }
}

// The sisters wear gold bands at their elbows and wrists wherever their arms
// are jointed pieces, the young mermaid in every scene, girl or mermaid: at
// each of those joints the two pictures together show a band's gold.
TEST(Pictures, MermaidsWearTheirBandsAtEveryJoint)
{
    const char* kBanded[] = {"BP_C1_", "CS_", "MM_C2_"};
    const int kNear = 12;      // design units around the joint
    const int kLeastGold = 40; // pixels of gold there: a band, not a bead
    for (const auto& j : kJoints) {
        const std::string parentName = j.parent;
        if (std::none_of(std::begin(kBanded), std::end(kBanded),
                         [&](const char* prefix) { return parentName.rfind(prefix, 0) == 0; })) {
            continue;
        }
        Pixels parent = pixelsOf(assetPath(j.parent));
        Pixels child = pixelsOf(assetPath(j.child));
        ASSERT_GT(parent.width, 0) << j.parent;
        ASSERT_GT(child.width, 0) << j.child;
        int gold = 0;
        for (int sy = -kNear; sy <= kNear; ++sy) {
            for (int sx = -kNear; sx <= kNear; ++sx) {
                if (sx * sx + sy * sy > kNear * kNear) continue;
                const auto [under, top] = pixelsAt(j, parent, child, static_cast<float>(sx), static_cast<float>(sy));
                const Mixed m = over(top, under);
                if (m.solid() && m.r > 200 && m.g > 140 && m.g < 215 && m.b < 90) ++gold;
            }
        }
        EXPECT_GE(gold, kLeastGold) << j.child << " on " << j.parent << (j.mirrored ? " (mirrored)" : "")
                                    << ": no band at the joint (" << gold << " gold pixels)";
    }
}

// ------------------------------------------------------------ particles
std::map<std::string, std::string> plistDict(const pugi::xml_document& doc, std::string& error)
{
    std::map<std::string, std::string> out;
    pugi::xml_node dict = doc.child("plist").child("dict");
    if (!dict) {
        error = "no <plist><dict>";
        return out;
    }
    for (pugi::xml_node key = dict.child("key"); key; key = key.next_sibling("key")) {
        pugi::xml_node value = key.next_sibling();
        if (!value) {
            error = std::string("key without value: ") + key.child_value();
            return out;
        }
        out[key.child_value()] = value.child_value();
    }
    return out;
}

TEST(Particles, EveryDescriptionIsAUsableEmitter)
{
    const std::set<std::string> required = [] {
        auto v = readRequired();
        return std::set<std::string>(v.begin(), v.end());
    }();
    const std::set<int> glBlend = {0, 1, 0x300, 0x301, 0x302, 0x303, 0x304, 0x305, 0x306, 0x307, 0x308};
    const char* numericKeys[] = {"maxParticles",
                                 "duration",
                                 "emitterType",
                                 "particleLifespan",
                                 "particleLifespanVariance",
                                 "speed",
                                 "angle",
                                 "angleVariance",
                                 "startColorRed",
                                 "startColorGreen",
                                 "startColorBlue",
                                 "startColorAlpha",
                                 "finishColorAlpha",
                                 "startParticleSize",
                                 "finishParticleSize",
                                 "blendFuncSource",
                                 "blendFuncDestination",
                                 "sourcePositionVariancex",
                                 "sourcePositionVariancey",
                                 "gravityx",
                                 "gravityy"};
    auto plists = requiredWithSuffix(".plist");
    ASSERT_FALSE(plists.empty());
    for (const auto& n : plists) {
        SCOPED_TRACE(n);
        pugi::xml_document doc;
        pugi::xml_parse_result r = doc.load_file(assetPath(n).c_str());
        ASSERT_TRUE(r) << r.description();
        std::string error;
        auto d = plistDict(doc, error);
        ASSERT_TRUE(error.empty()) << error;
        for (const char* k : numericKeys) {
            ASSERT_TRUE(d.count(k)) << "missing key " << k;
            char* end = nullptr;
            std::strtod(d[k].c_str(), &end);
            EXPECT_TRUE(end && *end == '\0' && !d[k].empty()) << k << " is not a number: " << d[k];
        }
        EXPECT_GT(std::atof(d["maxParticles"].c_str()), 0);
        EXPECT_GT(std::atof(d["particleLifespan"].c_str()), 0);
        double duration = std::atof(d["duration"].c_str());
        EXPECT_TRUE(duration == -1 || duration > 0) << "duration " << duration;
        int type = std::atoi(d["emitterType"].c_str());
        EXPECT_TRUE(type == 0 || type == 1);
        if (type == 1) {
            EXPECT_TRUE(d.count("maxRadius") && d.count("minRadius") && d.count("rotatePerSecond"));
        }
        EXPECT_TRUE(glBlend.count(std::atoi(d["blendFuncSource"].c_str())));
        EXPECT_TRUE(glBlend.count(std::atoi(d["blendFuncDestination"].c_str())));
        for (const char* k : {"startColorRed", "startColorGreen", "startColorBlue", "startColorAlpha"}) {
            double v = std::atof(d[k].c_str());
            EXPECT_TRUE(v >= 0 && v <= 1) << k << " " << v;
        }
        EXPECT_GT(std::atof(d["startColorAlpha"].c_str()), 0) << "particles would be invisible";
        ASSERT_TRUE(d.count("textureFileName"));
        const std::string tex = d["textureFileName"];
        EXPECT_TRUE(required.count(tex)) << "texture not in required.txt: " << tex;
        PngInfo p = decodePng(assetPath(tex));
        EXPECT_TRUE(p.ok) << "texture " << tex << ": " << p.error;
    }
}

// ------------------------------------------------------------ font
TEST(Font, CaptionFontOpensAndHasEveryCaptionGlyph)
{
    ASSERT_EQ(TTF_Init(), 0) << TTF_GetError();
    TTF_Font* font = TTF_OpenFont(assetPath("arial.ttf").c_str(), 30);
    ASSERT_NE(font, nullptr) << TTF_GetError();
    std::set<unsigned char> missing;
    for (const auto& line : readVoiceLines()) {
        for (unsigned char ch : line.text)
            if (ch >= 32 && ch < 127 && !TTF_GlyphIsProvided(font, ch)) missing.insert(ch);
        int w = 0, h = 0;
        EXPECT_EQ(TTF_SizeUTF8(font, line.text.c_str(), &w, &h), 0);
        EXPECT_GT(w, 0) << line.text;
        EXPECT_GT(h, 20) << line.text;
    }
    EXPECT_TRUE(missing.empty()) << missing.size() << " caption characters have no glyph";
    TTF_CloseFont(font);
    TTF_Quit();
}

// ------------------------------------------------------------ sounds
class Sounds : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        ASSERT_EQ(SDL_Init(SDL_INIT_AUDIO), 0) << SDL_GetError();
        Mix_Init(MIX_INIT_MP3);
        ASSERT_EQ(Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024), 0) << Mix_GetError();
        int channels = 0;
        Uint16 format = 0;
        Mix_QuerySpec(&s_rate, &format, &channels);
        s_bytesPerSecond = double(s_rate) * channels * (SDL_AUDIO_BITSIZE(format) / 8);
        s_channels = channels;
    }
    static void TearDownTestSuite()
    {
        Mix_CloseAudio();
        Mix_Quit();
        SDL_Quit();
    }

    struct Decoded {
        bool ok = false;
        double seconds = 0;
        int peak = 0;     // largest |sample| of 32767
        double endDb = 0; // RMS of the last 10 ms, dB of full scale
        std::string error;
    };

    static Decoded decode(const std::string& name)
    {
        Decoded d;
        Mix_Chunk* chunk = Mix_LoadWAV(assetPath(name).c_str());
        if (!chunk) {
            d.error = Mix_GetError();
            return d;
        }
        d.ok = true;
        d.seconds = chunk->alen / s_bytesPerSecond;
        const Sint16* s = reinterpret_cast<const Sint16*>(chunk->abuf);
        const Uint32 n = chunk->alen / 2;
        for (Uint32 i = 0; i < n; ++i)
            d.peak = std::max(d.peak, std::abs(int(s[i])));
        const Uint32 tail = std::min<Uint32>(n, Uint32(s_rate / 100 * s_channels));
        double sum = 0;
        for (Uint32 i = n - tail; i < n; ++i)
            sum += double(s[i]) * s[i];
        d.endDb = tail ? 10 * std::log10(sum / tail / (32768.0 * 32768.0) + 1e-12) : -120;
        Mix_FreeChunk(chunk);
        return d;
    }

    static int s_rate;
    static int s_channels;
    static double s_bytesPerSecond;
};

int Sounds::s_rate = 0;
int Sounds::s_channels = 0;
double Sounds::s_bytesPerSecond = 1;

TEST_F(Sounds, EveryClipDecodesToAudibleSound)
{
    std::vector<std::string> bad;
    for (const auto& n : requiredWithSuffix(".mp3")) {
        Decoded d = decode(n);
        if (!d.ok) {
            bad.push_back(n + ": " + d.error);
        } else if (d.seconds < 0.05) {
            bad.push_back(n + ": shorter than 50 ms");
        } else if (d.peak < 1000) {
            bad.push_back(n + ": (nearly) silent");
        }
    }
    EXPECT_TRUE(bad.empty()) << joined(bad);
}

// Last 10 ms of a voice clip: far below speech (about -16 dB RMS).
constexpr double kFadedEndDb = -45;
// The fade after the last word is this long at least.
constexpr double kFadeSeconds = 0.03;
// A child follows a dialogue line at no more than this many words a second
// (first word's start to last word's end), with at least this long between
// two sentences; the timings are written to the millisecond.
constexpr double kMostWordsPerSecond = 4.0;
constexpr double kSentencePauseSeconds = 0.3 - 0.002;

bool endsSentence(const std::string& word)
{
    return !word.empty() && (word.back() == '.' || word.back() == '!' || word.back() == '?');
}

// "<start>\t<end>\t<word>" per word of the caption, in order, inside the clip.
void checkWordTimings(const VoiceLine& l, double clipSeconds)
{
    std::string wordsFile = l.file.substr(0, l.file.size() - 4) + ".words";
    std::ifstream in(assetPath(wordsFile));
    ASSERT_TRUE(in) << wordsFile;
    std::istringstream caption(l.text);
    std::string expected, previous, row;
    double firstStart = 0, lastEnd = 0;
    int n = 0;
    // the conversations and the ending's closing line
    const bool dialogue = l.file.rfind("Vocal_L", 0) == 0 || l.file.rfind("Vocal_End_", 0) == 0;
    while (std::getline(in, row)) {
        double start = 0, end = 0;
        char word[64] = {};
        ASSERT_EQ(std::sscanf(row.c_str(), "%lf\t%lf\t%63s", &start, &end, word), 3) << wordsFile << ": " << row;
        ASSERT_TRUE(caption >> expected) << wordsFile << " has more words than the caption";
        EXPECT_EQ(expected, word) << wordsFile << " word " << n + 1;
        EXPECT_GE(start, lastEnd - 1e-6) << wordsFile << " word " << n + 1 << " starts before the last ends";
        EXPECT_GT(end, start) << wordsFile << " word " << n + 1;
        if (n == 0) firstStart = start;
        if (dialogue && n > 0 && endsSentence(previous)) {
            EXPECT_GE(start - lastEnd, kSentencePauseSeconds) << wordsFile << ": no pause before word " << n + 1;
        }
        previous = expected;
        lastEnd = end;
        ++n;
    }
    EXPECT_FALSE(caption >> expected) << wordsFile << " stops before \"" << expected << "\"";
    EXPECT_LE(lastEnd + kFadeSeconds, clipSeconds) << wordsFile << ": the last word runs into the fade";
    if (dialogue && lastEnd > firstStart) {
        EXPECT_LE(n / (lastEnd - firstStart), kMostWordsPerSecond) << wordsFile << " is spoken too fast";
    }
}

TEST_F(Sounds, EveryVoiceEndsWithinItsLine)
{
    auto lines = readVoiceLines();
    ASSERT_FALSE(lines.empty());
    std::set<std::string> spoken;
    for (const auto& l : lines) {
        SCOPED_TRACE(l.file);
        spoken.insert(l.file);
        EXPECT_GT(l.seconds, 0);
        EXPECT_FALSE(l.text.empty());
        Decoded d = decode(l.file);
        ASSERT_TRUE(d.ok) << d.error;
        EXPECT_LE(d.seconds, l.seconds) << "\"" << l.text << "\" runs past its line";
        // a clip ends in a fade, never in the middle of a syllable
        EXPECT_LT(d.endDb, kFadedEndDb) << "\"" << l.text << "\" ends cut off";
        checkWordTimings(l, d.seconds);
    }
    // every dialogue, praise and announcement clip has its line, and the other way round
    for (const auto& n : requiredWithSuffix(".mp3")) {
        bool isVoice = n.rfind("Vocal_", 0) == 0 || n.rfind("Level_S", 0) == 0;
        EXPECT_EQ(isVoice, spoken.count(n) == 1) << n;
    }
}

TEST_F(Sounds, BackgroundMusicIsALongLoop)
{
    Decoded d = decode("BG.mp3");
    ASSERT_TRUE(d.ok) << d.error;
    EXPECT_GE(d.seconds, 30.0);
}

} // namespace
