#include "engine/scene/Label.h"

#include "engine/base/Log.h"
#include "engine/files/FileUtils.h"
#include "engine/render/Texture.h"
#include "engine/scene/NodeContext.h"

#include <algorithm>
#include <cmath>
#include <ft2build.h>
#include <string_view>
#include <unordered_map>
#include <vector>
#include FT_FREETYPE_H

namespace eng {

namespace {

/// Widest outline and blur we draw, in pixels (keeps rasterising cheap).
constexpr int kMaxEffectPixels = 16;

using Mask = std::vector<uint8_t>;

/// Font problems are logged once per font and run, not every time a label
/// opens it.
bool firstReport(const std::string& font)
{
    NodeContext* c = NodeContext::current();
    return !c || c->firstReport("font " + font);
}

/// Every pixel takes the largest value within `r` pixels (a round brush).
Mask dilate(const Mask& m, int w, int h, int r)
{
    Mask out(m.size(), 0);
    // The limit r² + r rounds the brush outward a little: r = 1 admits the diagonals (1 + 1 ≤ 2),
    // while r = 2 takes (1, 2) but leaves out the corner (2, 2), since 8 > 6.
    std::vector<std::pair<int, int>> offsets;
    for (int dy = -r; dy <= r; ++dy) {
        for (int dx = -r; dx <= r; ++dx)
            if (dx * dx + dy * dy <= r * r + r) offsets.emplace_back(dx, dy);
    }
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            uint8_t best = 0;
            for (auto [dx, dy] : offsets) {
                int sx = x + dx, sy = y + dy;
                if (sx < 0 || sy < 0 || sx >= w || sy >= h) continue;
                best = std::max(best, m[size_t(sy) * size_t(w) + size_t(sx)]);
                if (best == 255) break;
            }
            out[size_t(y) * size_t(w) + size_t(x)] = best;
        }
    }
    return out;
}

/// Box blur of radius `r`, horizontal then vertical.
Mask blur(const Mask& m, int w, int h, int r)
{
    if (r <= 0) return m;
    Mask tmp(m.size()), out(m.size());
    // The divisor stays n even at the borders, where outside samples count as 0, so the blur fades
    // towards the picture's edge. With r = 1 a lone 255 becomes 85 in three columns, then 28 in a
    // 3 × 3 block.
    const int n = 2 * r + 1;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            int sum = 0;
            for (int k = -r; k <= r; ++k) {
                int sx = std::clamp(x + k, 0, w - 1);
                sum += (x + k >= 0 && x + k < w) ? m[size_t(y) * size_t(w) + size_t(sx)] : 0;
            }
            tmp[size_t(y) * size_t(w) + size_t(x)] = uint8_t(sum / n);
        }
    }
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            int sum = 0;
            for (int k = -r; k <= r; ++k) {
                int sy = y + k;
                if (sy >= 0 && sy < h) sum += tmp[size_t(sy) * size_t(w) + size_t(x)];
            }
            out[size_t(y) * size_t(w) + size_t(x)] = uint8_t(sum / n);
        }
    }
    return out;
}

/// Paints `color` through `mask` over `canvas` (straight, not premultiplied).
void over(std::vector<uint8_t>& canvas, const Mask& mask, Color4B color)
{
    for (size_t i = 0; i < mask.size(); ++i) {
        float a = float(mask[i]) / 255.0f * float(color.a) / 255.0f;
        // Skipping zero coverage also keeps oa above zero for the division in mix.
        if (a <= 0) continue;
        uint8_t* p = &canvas[i * 4];
        // On an empty pixel da is 0, so the source colour goes in unchanged with alpha a. Over an
        // opaque one oa is 1 and the colours mix: red at alpha 128 over black gives red 128.
        float da = float(p[3]) / 255.0f;
        float oa = a + da * (1 - a);
        auto mix = [&](uint8_t src, uint8_t dst) {
            return uint8_t(std::lround((float(src) * a + float(dst) * da * (1 - a)) / oa));
        };
        p[0] = mix(color.r, p[0]);
        p[1] = mix(color.g, p[1]);
        p[2] = mix(color.b, p[2]);
        p[3] = uint8_t(std::lround(oa * 255));
    }
}

// FreeType's 26.6 fixed point to whole pixels.
constexpr int floor26(FT_Pos v)
{
    return int(v >> 6);
}
constexpr int ceil26(FT_Pos v)
{
    return floor26(v + 63);
}

/// One FreeType library for every open font; it goes with the last of them.
std::shared_ptr<FT_LibraryRec_> sharedLibrary(FT_Error& error)
{
    static std::weak_ptr<FT_LibraryRec_> s_library;
    if (auto lib = s_library.lock()) return lib;
    FT_Library raw = nullptr;
    error = FT_Init_FreeType(&raw);
    if (error) return nullptr;
    std::shared_ptr<FT_LibraryRec_> lib(raw, FT_Done_FreeType);
    s_library = lib;
    return lib;
}

std::string errorText(FT_Error error)
{
    // FreeType's own texts are often compiled out; the usual ones by hand.
    if (const char* s = FT_Error_String(error)) return s;
    switch (error) {
    case FT_Err_Cannot_Open_Resource:
        return "cannot read the file";
    case FT_Err_Unknown_File_Format:
        return "not a font file";
    case FT_Err_Invalid_File_Format:
        return "damaged font file";
    default:
        return format("FreeType error %d", int(error));
    }
}

/// The code points of UTF-8 `text`; a byte that starts no valid sequence
/// reads as U+FFFD and decoding goes on after it.
std::vector<char32_t> decodeUtf8(std::string_view text)
{
    constexpr char32_t kReplacement = 0xFFFD;
    std::vector<char32_t> out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        const auto b = uint8_t(text[i]);
        int more = 0;
        char32_t c = 0, least = 0;
        if (b < 0x80) {
            c = b;
        } else if ((b & 0xE0) == 0xC0) {
            more = 1, c = b & 0x1Fu, least = 0x80;
        } else if ((b & 0xF0) == 0xE0) {
            more = 2, c = b & 0x0Fu, least = 0x800;
        } else if ((b & 0xF8) == 0xF0) {
            more = 3, c = b & 0x07u, least = 0x10000;
        } else {
            out.push_back(kReplacement);
            ++i;
            continue;
        }
        size_t k = 1;
        for (; k <= size_t(more) && i + k < text.size() && (uint8_t(text[i + k]) & 0xC0) == 0x80; ++k)
            c = (c << 6) | (uint8_t(text[i + k]) & 0x3Fu);
        if (k != size_t(more) + 1 || c < least || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
            out.push_back(kReplacement);
            i += k == 1 ? 1 : k;
            continue;
        }
        out.push_back(c);
        i += k;
    }
    return out;
}

} // namespace

/// A TrueType face at one pixel size, with the glyphs it has drawn. Lines are
/// measured and drawn the way the caption look was first made: hinted glyphs
/// (normal target, 256-level coverage) on whole-pixel hinted advances, pair
/// kerning kept in 1/64 pixel, each glyph at the floor of its pen position,
/// the line's box grown to hold every glyph and the baseline at the rounded-up
/// ascender.
class LabelFont {
public:
    /// Null, with `error` set, when the file is not a font FreeType can size.
    static std::unique_ptr<LabelFont> open(const std::string& path, int pixels, std::string& error);
    ~LabelFont()
    {
        if (m_face) FT_Done_Face(m_face);
    }
    LabelFont(const LabelFont&) = delete;
    LabelFont& operator=(const LabelFont&) = delete;

    /// Distance from one baseline to the next, in pixels.
    int lineSkip() const { return m_lineSkip; }

    /// A line of text shaped: each glyph with its pen position (26.6), and
    /// the box that holds them all. `startX/startY` move the pen so no glyph
    /// sits left of or above the box.
    struct Run {
        std::vector<std::pair<FT_UInt, FT_Pos>> glyphs;
        int width = 0, height = 0, startX = 0, startY = 0;
    };
    Run shape(std::string_view text);
    int width(std::string_view text) { return text.empty() ? 0 : shape(text).width; }
    /// Adds the run's coverage to `mask` (W x H) with its box at (x0, y0).
    void draw(const Run& run, Mask& mask, int W, int H, int x0, int y0);

private:
    LabelFont() = default;
    struct Glyph {
        FT_Pos advance = 0;                  ///< 26.6
        int boxLeft = 0, boxTop = 0;         ///< where the glyph's box starts from the pen
        int boxWidth = 0, boxRows = 0;       ///< how much of the line it takes
        int left = 0, top = 0, w = 0, h = 0; ///< its drawn coverage
        std::vector<uint8_t> coverage;       ///< w x h, rows go down
    };
    const Glyph& glyph(FT_UInt index);
    FT_Pos kerning(FT_UInt left, FT_UInt right) const;

    std::shared_ptr<FT_LibraryRec_> m_library;
    FT_Face m_face = nullptr;
    int m_ascent = 0, m_height = 0, m_lineSkip = 0;
    int64_t m_kernScale = 0; ///< font units to 26.6, in 16.16
    std::unordered_map<FT_UInt, Glyph> m_glyphs;
};

std::unique_ptr<LabelFont> LabelFont::open(const std::string& path, int pixels, std::string& error)
{
    FT_Error e = 0;
    std::unique_ptr<LabelFont> font(new LabelFont());
    font->m_library = sharedLibrary(e);
    if (!font->m_library) {
        error = "cannot start FreeType: " + errorText(e);
        return nullptr;
    }
    e = FT_New_Face(font->m_library.get(), path.c_str(), 0, &font->m_face);
    if (e) {
        font->m_face = nullptr;
        error = errorText(e);
        return nullptr;
    }
    FT_Face face = font->m_face;
    if (!FT_IS_SCALABLE(face)) {
        error = "not a scalable font";
        return nullptr;
    }
    if (!face->charmap && FT_Select_Charmap(face, FT_ENCODING_UNICODE) != 0) {
        error = "no Unicode character map";
        return nullptr;
    }
    // Points at 72 dpi: one point is one pixel.
    e = FT_Set_Char_Size(face, 0, FT_F26Dot6(pixels) * 64, 0, 0);
    if (e) {
        error = "cannot set the size: " + errorText(e);
        return nullptr;
    }
    const FT_Fixed yScale = face->size->metrics.y_scale;
    font->m_ascent = ceil26(FT_MulFix(face->ascender, yScale));
    font->m_height = ceil26(FT_MulFix(face->ascender - face->descender, yScale));
    font->m_lineSkip = ceil26(FT_MulFix(face->height, yScale));
    if (FT_HAS_KERNING(face)) {
        // The em in 26.6, then font units to 26.6 as a 16.16 factor.
        const auto upem = uint64_t(face->units_per_EM);
        const auto em = int64_t((uint64_t(face->size->metrics.x_scale) * upem + (1u << 15)) >> 16);
        font->m_kernScale = (em << 16) / int64_t(upem);
    }
    return font;
}

FT_Pos LabelFont::kerning(FT_UInt left, FT_UInt right) const
{
    FT_Vector d{0, 0};
    if (m_kernScale == 0 || FT_Get_Kerning(m_face, left, right, FT_KERNING_UNSCALED, &d) != 0) return 0;
    return FT_Pos((int64_t(d.x) * m_kernScale + (1 << 15)) >> 16);
}

const LabelFont::Glyph& LabelFont::glyph(FT_UInt index)
{
    auto [it, fresh] = m_glyphs.try_emplace(index);
    Glyph& g = it->second;
    if (!fresh) return g;
    if (FT_Load_Glyph(m_face, index, FT_LOAD_DEFAULT | FT_LOAD_TARGET_NORMAL) != 0) return g; // drawn as nothing
    FT_GlyphSlot slot = m_face->glyph;
    g.advance = slot->advance.x;
    // The box the glyph will cover, known before it is drawn; an empty outline
    // (a space) has none, so its outline metrics stand in.
    g.boxLeft = slot->bitmap_left;
    g.boxTop = slot->bitmap_top;
    g.boxWidth = int(slot->bitmap.width);
    g.boxRows = int(slot->bitmap.rows);
    if (g.boxLeft == 0 && g.boxTop == 0 && g.boxWidth == 0 && g.boxRows == 0) {
        const FT_Glyph_Metrics& m = slot->metrics;
        const int minX = floor26(m.horiBearingX), maxX = ceil26(m.horiBearingX + m.width);
        const int maxY = floor26(m.horiBearingY), minY = maxY - ceil26(m.height);
        g.boxLeft = minX;
        g.boxTop = maxY;
        g.boxWidth = maxX - minX;
        g.boxRows = maxY - minY;
    }
    if (slot->format != FT_GLYPH_FORMAT_BITMAP && FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) return g;
    const FT_Bitmap& bm = slot->bitmap;
    const bool gray = bm.pixel_mode == FT_PIXEL_MODE_GRAY, mono = bm.pixel_mode == FT_PIXEL_MODE_MONO;
    if (!gray && !mono) return g;
    g.left = slot->bitmap_left;
    g.top = slot->bitmap_top;
    g.w = int(bm.width);
    g.h = int(bm.rows);
    g.coverage.assign(size_t(g.w) * size_t(g.h), 0);
    for (int y = 0; y < g.h; ++y) {
        const unsigned char* row = bm.buffer + ptrdiff_t(y) * bm.pitch;
        for (int x = 0; x < g.w; ++x) {
            const uint8_t v = gray ? row[x] : ((row[x >> 3] >> (7 - (x & 7))) & 1) ? 255 : 0;
            g.coverage[size_t(y) * size_t(g.w) + size_t(x)] = v;
        }
    }
    return g;
}

LabelFont::Run LabelFont::shape(std::string_view text)
{
    Run run;
    FT_Pos pen = 0;
    FT_UInt previous = 0;
    int minX = 0, maxX = 0, minY = 0, maxY = m_height;
    for (char32_t c : decodeUtf8(text)) {
        const FT_UInt index = FT_Get_Char_Index(m_face, c);
        if (previous) pen += kerning(previous, index);
        const Glyph& g = glyph(index);
        run.glyphs.emplace_back(index, pen);
        const int x = floor26(pen) + g.boxLeft, y = m_ascent - g.boxTop;
        minX = std::min(minX, x);
        maxX = std::max(maxX, x + g.boxWidth);
        minY = std::min(minY, y);
        maxY = std::max(maxY, y + g.boxRows);
        pen += g.advance;
        previous = index;
    }
    maxX = std::max(maxX, floor26(pen));
    run.width = maxX - minX;
    run.height = maxY - minY;
    run.startX = -minX;
    run.startY = -minY;
    return run;
}

void LabelFont::draw(const Run& run, Mask& mask, int W, int H, int x0, int y0)
{
    // Clipped to the run's own box, then to the picture.
    const int clipX0 = std::max(0, x0), clipY0 = std::max(0, y0);
    const int clipX1 = std::min(W, x0 + run.width), clipY1 = std::min(H, y0 + run.height);
    for (auto [index, pen] : run.glyphs) {
        const Glyph& g = glyph(index);
        const int gx = x0 + run.startX + floor26(pen) + g.left, gy = y0 + run.startY + m_ascent - g.top;
        for (int y = std::max(clipY0, gy); y < std::min(clipY1, gy + g.h); ++y) {
            const uint8_t* src = &g.coverage[size_t(y - gy) * size_t(g.w)];
            uint8_t* dst = &mask[size_t(y) * size_t(W)];
            // Where glyphs overlap, their coverages are or-ed, as the
            // captions have always been drawn.
            for (int x = std::max(clipX0, gx); x < std::min(clipX1, gx + g.w); ++x)
                dst[x] = uint8_t(dst[x] | src[x - gx]);
        }
    }
}

namespace {

/// Lines of `text`: broken at every newline and, with `wrap` > 0, greedily at
/// the spaces so each line fits `wrap` pixels (a single longer word keeps a
/// line of its own). A line keeps the spaces between its words and drops
/// those at its ends.
template <class LaidLine> std::vector<LaidLine> layoutLines(LabelFont& font, const std::string& text, int wrap)
{
    std::vector<LaidLine> lines;
    size_t start = 0;
    while (true) {
        const size_t stop = std::min(text.find('\n', start), text.size());
        const std::string para = text.substr(start, stop - start);
        LaidLine line;
        size_t lastEnd = 0, p = 0;
        while (true) {
            const size_t ws = para.find_first_not_of(" \t\r", p);
            if (ws == std::string::npos) break;
            size_t we = para.find_first_of(" \t\r", ws);
            if (we == std::string::npos) we = para.size();
            const std::string word = para.substr(ws, we - ws);
            std::string grown = line.words.empty() ? word : line.text + para.substr(lastEnd, ws - lastEnd) + word;
            if (!line.words.empty() && wrap > 0 && font.width(grown) > wrap) {
                line.width = font.width(line.text);
                lines.push_back(std::move(line));
                line = LaidLine();
                grown = word;
            }
            line.words.emplace_back(grown.size() - word.size(), grown.size());
            line.text = std::move(grown);
            lastEnd = we;
            p = we;
        }
        line.width = font.width(line.text);
        lines.push_back(std::move(line));
        if (stop >= text.size()) break;
        start = stop + 1;
    }
    return lines;
}

} // namespace

Label::Label()
{
    m_anchor = {0.5f, 0.5f};
}

Label::~Label()
{
    closeFont();
}

Label* Label::createWithTTF(const std::string& text, const std::string& fontFile, float fontSize, Size dimensions,
                            TextHAlignment alignment)
{
    return createNode<Label>(text, fontFile, fontSize, dimensions, alignment);
}

bool Label::init(const std::string& text, const std::string& fontFile, float fontSize, Size dimensions,
                 TextHAlignment alignment)
{
    m_text = text;
    m_fontFile = fontFile;
    m_fontSize = fontSize;
    m_dimensions = dimensions;
    m_alignment = alignment;
    openFont();
    layout();
    return true;
}

void Label::openFont()
{
    closeFont();
    NodeContext* c = NodeContext::current();
    m_fontPath = c ? c->files().fullPathForFilename(m_fontFile) : m_fontFile;
    if (m_fontPath.empty()) {
        if (firstReport(m_fontFile)) log("Missing font: %s", m_fontFile.c_str());
        return;
    }
    std::string error;
    m_font = LabelFont::open(m_fontPath, std::max(1, int(std::lround(m_fontSize))), error);
    if (!m_font && firstReport(m_fontFile)) log("Cannot open font %s: %s", m_fontFile.c_str(), error.c_str());
}

void Label::closeFont()
{
    m_font.reset();
}

void Label::setString(const std::string& text)
{
    if (text == m_text) return;
    m_text = text;
    // The lit index counted words of the old text, so it is dropped.
    m_litWord = -1;
    layout();
}

void Label::setLitWord(int index, Color4B color)
{
    if (index < 0) index = -1;
    // With no word lit the colour makes no difference, so only the index is compared then.
    if (index == m_litWord && (index < 0 || color == m_litColor)) return;
    m_litWord = index;
    m_litColor = color;
    m_pixelsStale = true;
}

Rect Label::getWordBounds(int index) const
{
    if (index < 0 || index >= int(m_words.size())) return {};
    const WordBox& b = m_words[size_t(index)];
    // Word boxes count rows down from the picture's top, node space counts up from the bottom. In
    // a label 100 high, rows 10 to 40 become y = 60 with height 30.
    return {float(b.x0), m_contentSize.height - float(b.y1), float(b.x1 - b.x0), float(b.y1 - b.y0)};
}

void Label::setTextColor(Color4B color)
{
    m_textColor = color;
    m_pixelsStale = true;
}

void Label::enableOutline(Color4B color, int width)
{
    m_outlineColor = color;
    m_outlineWidth = std::clamp(width, 0, kMaxEffectPixels);
    // The outline pads the block and narrows the wrap width, so a repaint alone would not do.
    layout();
}

void Label::enableShadow(Color4B color, Size offset, int blurRadius)
{
    m_shadow = true;
    m_shadowColor = color;
    m_shadowOffset = offset;
    m_shadowBlur = std::clamp(blurRadius, 0, kMaxEffectPixels);
    layout();
}

void Label::disableEffects()
{
    m_outlineWidth = 0;
    m_shadow = false;
    layout();
}

void Label::setAlignment(TextHAlignment alignment)
{
    m_alignment = alignment;
    layout();
}

void Label::setDimensions(float width, float height)
{
    m_dimensions = {std::max(0.0f, width), std::max(0.0f, height)};
    layout();
}

void Label::setFontSize(float size)
{
    if (size == m_fontSize) return;
    m_fontSize = size;
    // An empty path means the last lookup found no font, so there is nothing to reopen.
    if (!m_fontPath.empty()) openFont();
    layout();
}

void Label::layout()
{
    const int fixedW = int(std::lround(m_dimensions.width)), fixedH = int(std::lround(m_dimensions.height));
    m_words.clear();
    m_lines.clear();
    m_pixelsStale = false;
    if (!m_font || m_text.empty()) {
        m_texture = nullptr;
        m_pictureW = m_pictureH = 0;
        setContentSize({float(fixedW), float(fixedH)});
        return;
    }
    const int pad = m_outlineWidth;
    const int wrap = fixedW > 0 ? std::max(1, fixedW - 2 * pad) : 0;

    // The layout: lines, their widths, and the block they make.
    m_lines = layoutLines<Line>(*m_font, m_text, wrap);
    const int skip = m_font->lineSkip();
    int widest = 0;
    for (const Line& l : m_lines)
        widest = std::max(widest, l.width);
    const int tw = m_lines.size() > 1 && wrap > 0 ? std::max(wrap, widest) : widest;
    const int th = int(m_lines.size()) * skip;

    // Shadow reach beyond the text (free-size labels grow to show it).
    int sx = 0, sy = 0, blurR = 0;
    if (m_shadow) {
        sx = int(std::lround(m_shadowOffset.width));
        sy = int(std::lround(-m_shadowOffset.height)); // picture rows go down
        blurR = m_shadowBlur;
    }
    const int extraL = m_shadow ? std::max(0, blurR - sx) : 0, extraR = m_shadow ? std::max(0, sx + blurR) : 0;
    const int extraT = m_shadow ? std::max(0, blurR - sy) : 0, extraB = m_shadow ? std::max(0, sy + blurR) : 0;
    const int W = fixedW > 0 ? fixedW : tw + 2 * pad + extraL + extraR;
    const int H = fixedH > 0 ? fixedH : th + 2 * pad + extraT + extraB;
    int bx = pad + extraL;
    if (fixedW > 0) {
        if (m_alignment == TextHAlignment::CENTER) bx = (W - tw) / 2;
        if (m_alignment == TextHAlignment::RIGHT) bx = W - tw - pad;
    }
    const int by = pad + (fixedH > 0 ? 0 : extraT);
    m_pictureW = W;
    m_pictureH = H;
    m_blockX = bx;
    m_blockY = by;
    m_blockW = tw;
    m_lineSkip = skip;

    // Each word's box. A box reaches a little past the word's advance so
    // overhanging glyph edges take its colour too.
    constexpr int kBoxSlack = 2;
    for (size_t i = 0; i < m_lines.size(); ++i) {
        const Line& l = m_lines[i];
        const int x0 = bx + lineX(l), y0 = by + int(i) * skip;
        for (auto [ws, we] : l.words) {
            const std::string_view text = l.text;
            m_words.push_back({x0 + m_font->width(text.substr(0, ws)) - kBoxSlack,
                               x0 + m_font->width(text.substr(0, we)) + kBoxSlack, y0, y0 + skip});
        }
    }
    m_pixelsStale = true;
    setContentSize({float(W), float(H)});
}

int Label::lineX(const Line& l) const
{
    // Offset of a line inside the block, which layout and paint must share so that word boxes sit
    // on the glyphs. A line of 100 in a block of 194 starts at 47 centred, 94 right-aligned and 0
    // otherwise.
    return m_alignment == TextHAlignment::CENTER  ? (m_blockW - l.width) / 2
           : m_alignment == TextHAlignment::RIGHT ? m_blockW - l.width
                                                  : 0;
}

void Label::paint()
{
    if (!m_pixelsStale) return;
    m_pixelsStale = false;
    if (!m_font || m_lines.empty()) return;
    ++m_paints;
    const int W = m_pictureW, H = m_pictureH, pad = m_outlineWidth;
    int sx = 0, sy = 0;
    if (m_shadow) {
        sx = int(std::lround(m_shadowOffset.width));
        sy = int(std::lround(-m_shadowOffset.height));
    }

    // Each line's glyphs into the text mask.
    const size_t n = size_t(W) * size_t(H);
    Mask text(n, 0);
    for (size_t i = 0; i < m_lines.size(); ++i) {
        const Line& l = m_lines[i];
        const int x0 = m_blockX + lineX(l), y0 = m_blockY + int(i) * m_lineSkip;
        if (l.text.empty()) continue;
        m_font->draw(m_font->shape(l.text), text, W, H, x0, y0);
    }

    Mask outline = pad > 0 ? dilate(text, W, H, pad) : Mask();
    std::vector<uint8_t> px(n * 4, 0);
    if (m_shadow) {
        const Mask& shape = pad > 0 ? outline : text;
        Mask moved(n, 0);
        for (int y = 0; y < H; ++y) {
            for (int x = 0; x < W; ++x) {
                int fx = x - sx, fy = y - sy;
                if (fx < 0 || fy < 0 || fx >= W || fy >= H) continue;
                moved[size_t(y) * size_t(W) + size_t(x)] = shape[size_t(fy) * size_t(W) + size_t(fx)];
            }
        }
        over(px, blur(moved, W, H, m_shadowBlur), m_shadowColor);
    }
    if (pad > 0) over(px, outline, m_outlineColor);
    if (m_litWord >= 0 && m_litWord < int(m_words.size())) {
        // the lit word's glyphs in its own colour, the rest in the text colour
        const WordBox& b = m_words[size_t(m_litWord)];
        Mask lit(n, 0);
        for (int y = std::max(0, b.y0); y < std::min(H, b.y1); ++y) {
            for (int x = std::max(0, b.x0); x < std::min(W, b.x1); ++x) {
                const size_t i = size_t(y) * size_t(W) + size_t(x);
                std::swap(lit[i], text[i]);
            }
        }
        over(px, text, m_textColor);
        over(px, lit, m_litColor);
    } else {
        over(px, text, m_textColor);
    }

    if (m_texture) {
        m_texture->setPixels(W, H, std::move(px));
    } else {
        m_texture = RefPtr<Texture>::adopt(new Texture("label:" + m_fontFile, W, H, std::move(px)));
    }
}

Texture* Label::getTexture()
{
    // The result is null when there is no font or no text.
    paint();
    return m_texture.get();
}

void Label::draw(Renderer& renderer, const AffineTransform& m)
{
    // A fully transparent label returns before painting, so its pending repaint waits until it can
    // be seen.
    if (m_opacity == 0) return;
    paint();
    if (!m_texture) return;
    float w = m_contentSize.width, h = m_contentSize.height;
    Color4B c(m_color, m_opacity);
    // Picture row 0 is the top, so v is 1 along the node's bottom edge and 0 along its top. The
    // node's colour and opacity tint the finished picture without a repaint.
    QuadVertex q[4] = {
        {m.apply({0, 0}), 0, 1, c}, {m.apply({w, 0}), 1, 1, c}, {m.apply({0, h}), 0, 0, c}, {m.apply({w, h}), 1, 0, c}};
    renderer.drawQuad(m_texture.get(), q, BlendFunc::ALPHA_NON_PREMULTIPLIED);
}

} // namespace eng
