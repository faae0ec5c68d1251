#pragma once
#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"

#include <string>

struct _TTF_Font;

namespace eng {

class Texture;

enum class TextHAlignment { LEFT, CENTER, RIGHT };

/// Text from a TrueType font, rasterised on the CPU (so its content size is
/// right with or without a window). With a text-area width the text wraps at
/// word boundaries inside it and the alignment places each line; a height of
/// 0 lets the label grow to fit. Anchor defaults to the centre. A font that
/// cannot be found or opened logs one line and the label shows nothing.
class Label : public Node {
public:
    /// `fontFile` is looked up along the asset search path; `fontSize` in
    /// points; `dimensions` the text area (0 × 0: one line per text line, as
    /// wide as it gets). Never null.
    static Label* createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                                Size dimensions = {}, TextHAlignment alignment = TextHAlignment::LEFT);
    bool init(const std::string& text, const std::string& fontFile, float fontSize, Size dimensions,
              TextHAlignment alignment);
    ~Label() override;

    void setString(const std::string& text);
    const std::string& getString() const { return m_text; }
    void setTextColor(Color4B color);
    Color4B getTextColor() const { return m_textColor; }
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
    Texture* getTexture() const { return m_texture.get(); }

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
    _TTF_Font* m_font = nullptr;
    RefPtr<Texture> m_texture;

    void openFont();
    void closeFont();
    /// Redraws the text into the texture and updates the content size.
    void render();
};

} // namespace eng
