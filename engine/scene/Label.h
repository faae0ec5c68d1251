#pragma once
#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"

#include <memory>
#include <string>
#include <vector>

namespace eng {

class Texture;
class LabelFont;

enum class TextHAlignment { LEFT, CENTER, RIGHT };

/// Text from a TrueType font, rasterised on the CPU (so its content size is
/// right with or without a window). With a text-area width the text wraps at
/// word boundaries inside it and the alignment places each line; a height of
/// 0 lets the label grow to fit. Anchor defaults to the centre. A font that
/// cannot be found or opened logs one line and the label shows nothing.
/// One word at a time may be drawn in a colour of its own; the layout is the
/// same whichever word is lit.
///
/// Setters lay the text out at once (content size and word boxes are always
/// current) but rasterise nothing: the pixels are drawn once, when the label
/// is next drawn or its texture asked for, however many setters ran.
class Label : public Node {
public:
    /// `fontFile` is looked up along the asset search path; `fontSize` in
    /// points; `dimensions` the text area (0 × 0: one line per text line, as
    /// wide as it gets). Never null.
    static Label* createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                                Size dimensions = {}, TextHAlignment alignment = TextHAlignment::LEFT);
    using Node::init;
    bool init(const std::string& text, const std::string& fontFile, float fontSize, Size dimensions,
              TextHAlignment alignment);
    ~Label() override;

    void setString(const std::string& text);
    const std::string& getString() const { return m_text; }
    void setTextColor(Color4B color);
    Color4B getTextColor() const { return m_textColor; }
    /// Draws word `index` (the text's runs of non-space characters, counted
    /// from 0) in `color` and every other word in the text colour; -1 lights
    /// none. The outline and shadow stay as they are.
    void setLitWord(int index, Color4B color);
    int getLitWord() const { return m_litWord; }
    /// Number of words in the text.
    int getWordCount() const { return int(m_words.size()); }
    /// Word `index`'s box in the label's content space (x right, y up); empty
    /// for an index out of range.
    Rect getWordBounds(int index) const;
    /// A rim of `width` pixels around every glyph (alpha of `color` respected).
    void enableOutline(Color4B color, int width);
    /// A copy of the text under it, moved by `offset` (x right, y up) and
    /// blurred over `blurRadius` pixels.
    void enableShadow(Color4B color = {0, 0, 0, 128}, Size offset = {2, -2}, int blurRadius = 0);
    void disableEffects();
    void setAlignment(TextHAlignment alignment);
    TextHAlignment getAlignment() const { return m_alignment; }
    void setDimensions(float width, float height);
    Size getDimensions() const { return m_dimensions; }
    void setFontSize(float size);
    float getFontSize() const { return m_fontSize; }
    /// False when the font file was missing or unreadable.
    bool hasFont() const { return m_font != nullptr; }
    /// The text's pixels (drawn now if a setter changed them); null for no
    /// text or no font.
    Texture* getTexture();
    /// Times the pixels were rasterised since creation.
    int paintCount() const { return m_paints; }

    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;

public:
    Label();

private:
    std::string m_text, m_fontFile, m_fontPath;
    float m_fontSize = 12;
    Size m_dimensions;
    TextHAlignment m_alignment = TextHAlignment::LEFT;
    Color4B m_textColor = Color4B::WHITE;
    Color4B m_outlineColor = Color4B::BLACK;
    int m_outlineWidth = 0;
    bool m_shadow = false;
    Color4B m_shadowColor{0, 0, 0, 128};
    Size m_shadowOffset{2, -2};
    int m_shadowBlur = 0;
    /// The open face at the label's size, with its glyph cache.
    std::unique_ptr<LabelFont> m_font;
    RefPtr<Texture> m_texture;
    int m_litWord = -1;
    Color4B m_litColor = Color4B::WHITE;
    /// Where each word was laid out, in picture pixels (rows go down).
    struct WordBox {
        int x0, x1, y0, y1;
    };
    std::vector<WordBox> m_words;
    /// The layout's lines: text, byte ranges of its words, width in pixels.
    struct Line {
        std::string text;
        std::vector<std::pair<size_t, size_t>> words;
        int width = 0;
    };
    std::vector<Line> m_lines;
    int m_pictureW = 0, m_pictureH = 0; ///< picture size in pixels
    int m_blockX = 0, m_blockY = 0;     ///< top-left of the text block in it
    int m_blockW = 0, m_lineSkip = 0;
    bool m_pixelsStale = false;
    int m_paints = 0;

    void openFont();
    void closeFont();
    /// Lays the text out: lines, word boxes, content size; the pixels go stale.
    void layout();
    /// Rasterises the laid-out text into the texture if the pixels are stale.
    void paint();
    /// Where line `l` starts across the text block.
    int lineX(const Line& l) const;
};

} // namespace eng
