/*
 * Turns a string into one RGBA picture that draw shows as a single quad. The work has two stages:
 * layout measures lines, word boxes and the content size as soon as a setter may have moved
 * glyphs, while paint rasterises only when draw or getTexture needs the picture. m_pixelsStale
 * links them: layout and the colour setters raise it, paint clears it. Paint relies on the
 * geometry layout stored, and layout needs the font handle, so a change of font must reopen the
 * font first.
 */
#include "engine/scene/Label.h"

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/files/FileUtils.h"
#include "engine/render/Texture.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <algorithm>
#include <cmath>
#include <vector>

namespace eng {

namespace {

/// Widest outline and blur we draw, in pixels (keeps rasterising cheap).
constexpr int kMaxEffectPixels = 16;

using Mask = std::vector<uint8_t>;

/// Font problems are logged once per font and run, not every time a label
/// opens it.
bool firstReport(const std::string& font)
{
    Engine* e = Engine::get();
    // Without an engine there is nothing to remember earlier reports, so each one counts as the
    // first.
    return !e || e->firstReport("font " + font);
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

int textWidth(TTF_Font* font, const std::string& s)
{
    int w = 0, h = 0;
    // Empty text and text that cannot be measured both count as zero wide.
    if (s.empty() || TTF_SizeUTF8(font, s.c_str(), &w, &h) != 0) return 0;
    return w;
}

/// Lines of `text`: broken at every newline and, with `wrap` > 0, greedily at
/// the spaces so each line fits `wrap` pixels (a single longer word keeps a
/// line of its own). A line keeps the spaces between its words and drops
/// those at its ends.
template <class LaidLine> std::vector<LaidLine> layoutLines(TTF_Font* font, const std::string& text, int wrap)
{
    std::vector<LaidLine> lines;
    size_t start = 0;
    while (true) {
        // Without another newline the paragraph runs to the end of the text. An empty paragraph
        // still yields a line, so blank lines keep their height and "a\n" makes two lines.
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
            // The whole candidate line is measured again, with its original gap, instead of adding
            // up word widths. At a wrap the gap is dropped and the word starts the next line.
            std::string grown = line.words.empty() ? word : line.text + para.substr(lastEnd, ws - lastEnd) + word;
            if (!line.words.empty() && wrap > 0 && textWidth(font, grown) > wrap) {
                line.width = textWidth(font, line.text);
                lines.push_back(std::move(line));
                line = LaidLine();
                grown = word;
            }
            // Stores the word's byte range in the line, end exclusive: "aa  bb" gives (0, 2) and
            // (4, 6). This has to come before grown is moved from.
            line.words.emplace_back(grown.size() - word.size(), grown.size());
            line.text = std::move(grown);
            lastEnd = we;
            p = we;
        }
        line.width = textWidth(font, line.text);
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
    // The old handle is closed first, so each failure below leaves m_font null, and layout then
    // makes a label without a picture.
    closeFont();
    Engine* e = Engine::get();
    m_fontPath = e ? e->files().fullPathForFilename(m_fontFile) : m_fontFile;
    if (m_fontPath.empty()) {
        if (firstReport(m_fontFile)) log("Missing font: %s", m_fontFile.c_str());
        return;
    }
    if (!TTF_WasInit() && TTF_Init() != 0) {
        if (firstReport(m_fontFile)) log("Cannot start the font renderer: %s", TTF_GetError());
        return;
    }
    // The size is rounded to a whole number of at least 1: 23.5 opens at 24 and 0.2 at 1.
    m_font = TTF_OpenFont(m_fontPath.c_str(), std::max(1, int(std::lround(m_fontSize))));
    if (!m_font && firstReport(m_fontFile)) log("Cannot open font %s: %s", m_fontFile.c_str(), TTF_GetError());
}

void Label::closeFont()
{
    if (m_font) TTF_CloseFont(m_font);
    m_font = nullptr;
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
    // Nothing is left to paint if the early return below is taken; the normal path raises the flag
    // again at the end.
    m_pixelsStale = false;
    if (!m_font || m_text.empty()) {
        m_texture = nullptr;
        m_pictureW = m_pictureH = 0;
        setContentSize({float(fixedW), float(fixedH)});
        return;
    }
    const int pad = m_outlineWidth;
    // The outline takes its width from both sides: 200 wide with an outline of 3 wraps at 194. At
    // least 1 is kept because 0 means no wrapping.
    const int wrap = fixedW > 0 ? std::max(1, fixedW - 2 * pad) : 0;

    // The layout: lines, their widths, and the block they make.
    m_lines = layoutLines<Line>(m_font, m_text, wrap);
    const int skip = TTF_FontLineSkip(m_font);
    int widest = 0;
    for (const Line& l : m_lines)
        widest = std::max(widest, l.width);
    // Several wrapped lines make a block of the full wrap width, or wider if one long word exceeds
    // it; otherwise the block is as wide as its widest line.
    const int tw = m_lines.size() > 1 && wrap > 0 ? std::max(wrap, widest) : widest;
    const int th = int(m_lines.size()) * skip;

    // Shadow reach beyond the text (free-size labels grow to show it).
    int sx = 0, sy = 0, blurR = 0;
    if (m_shadow) {
        sx = int(std::lround(m_shadowOffset.width));
        sy = int(std::lround(-m_shadowOffset.height)); // picture rows go down
        blurR = m_shadowBlur;
    }
    // Room is added only on the sides the shadow reaches: shifted right by 4 with blur 3 it needs
    // 0 on the left and 7 on the right. A fixed width or height ignores this growth.
    const int extraL = m_shadow ? std::max(0, blurR - sx) : 0, extraR = m_shadow ? std::max(0, sx + blurR) : 0;
    const int extraT = m_shadow ? std::max(0, blurR - sy) : 0, extraB = m_shadow ? std::max(0, sy + blurR) : 0;
    const int W = fixedW > 0 ? fixedW : tw + 2 * pad + extraL + extraR;
    const int H = fixedH > 0 ? fixedH : th + 2 * pad + extraT + extraB;
    int bx = pad + extraL;
    // Only a fixed width leaves space to align the block in: with W = 200, tw = 100 and an outline
    // of 2, centring starts at 50 and right alignment at 98.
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
        // Both edges come from measuring the line's prefix up to that byte, so the gaps before the
        // word are included.
        for (auto [ws, we] : l.words) {
            m_words.push_back({x0 + textWidth(m_font, l.text.substr(0, ws)) - kBoxSlack,
                               x0 + textWidth(m_font, l.text.substr(0, we)) + kBoxSlack, y0, y0 + skip});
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
    // Cleared before the work, so a line that fails to render is logged once per repaint and not
    // on every frame.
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
        // White glyphs carry their coverage in alpha. The conversion to RGBA32 puts alpha in each
        // pixel's fourth byte, which is all the mask takes; colours are applied later.
        SDL_Surface* raw = TTF_RenderUTF8_Blended(m_font, l.text.c_str(), SDL_Color{255, 255, 255, 255});
        SDL_Surface* s = raw ? SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
        if (raw) SDL_FreeSurface(raw);
        if (!s) {
            log("Label: cannot draw text with %s: %s", m_fontFile.c_str(), TTF_GetError());
            continue;
        }
        SDL_LockSurface(s);
        for (int y = 0; y < s->h; ++y) {
            // Rows are stepped by pitch, which may be larger than four bytes times the width.
            const auto* row = static_cast<const uint8_t*>(s->pixels) + size_t(y) * size_t(s->pitch);
            for (int x = 0; x < s->w; ++x) {
                int cx = x0 + x, cy = y0 + y;
                // A fixed-size label can be smaller than its text, so glyph pixels outside the
                // picture are cut off here.
                if (cx < 0 || cy < 0 || cx >= W || cy >= H) continue;
                text[size_t(cy) * size_t(W) + size_t(cx)] = row[size_t(x) * 4 + 3];
            }
        }
        SDL_UnlockSurface(s);
        SDL_FreeSurface(s);
    }

    // The grown mask includes the glyphs' own area; the text painted later covers its inside.
    Mask outline = pad > 0 ? dilate(text, W, H, pad) : Mask();
    std::vector<uint8_t> px(n * 4, 0);
    if (m_shadow) {
        // The outlined shape casts the shadow when there is an outline. Layers go on from back to
        // front: shadow, outline, text.
        const Mask& shape = pad > 0 ? outline : text;
        Mask moved(n, 0);
        for (int y = 0; y < H; ++y) {
            for (int x = 0; x < W; ++x) {
                // Each target pixel looks back to its source, so what would come from outside the
                // picture stays empty.
                int fx = x - sx, fy = y - sy;
                if (fx < 0 || fy < 0 || fx >= W || fy >= H) continue;
                moved[size_t(y) * size_t(W) + size_t(x)] = shape[size_t(fy) * size_t(W) + size_t(fx)];
            }
        }
        over(px, blur(moved, W, H, m_shadowBlur), m_shadowColor);
    }
    if (pad > 0) over(px, outline, m_outlineColor);
    // setLitWord takes an index without an upper check, so one past the last word simply lights
    // nothing.
    if (m_litWord >= 0 && m_litWord < int(m_words.size())) {
        // the lit word's glyphs in its own colour, the rest in the text colour
        const WordBox& b = m_words[size_t(m_litWord)];
        Mask lit(n, 0);
        for (int y = std::max(0, b.y0); y < std::min(H, b.y1); ++y) {
            for (int x = std::max(0, b.x0); x < std::min(W, b.x1); ++x) {
                const size_t i = size_t(y) * size_t(W) + size_t(x);
                // Swapping with the empty mask moves the glyph out of the text. Copying it would
                // let the text colour show through at the soft edges.
                std::swap(lit[i], text[i]);
            }
        }
        over(px, text, m_textColor);
        over(px, lit, m_litColor);
    } else {
        over(px, text, m_textColor);
    }

    // Repaints refill the same Texture object; a new one is made only when layout has dropped it
    // or none existed yet.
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
