#pragma once
#include "engine/render/Renderer.h"

namespace eng {

class GlProgram;

/// The shade of a fading frame, done in the fragment shader: every colour
/// drawn into the frame is scaled by the share it keeps. Blending is linear
/// in colour for every blend factor but the colour-reading ones (SRC_COLOR,
/// DST_COLOR and their complements), so the frame ends as the black quad
/// would leave it, once pixels that adding blends pushed past the shade's
/// share are capped there again (a second pass over those batches, as the
/// quad path's clamp at full colour). Refused for a frame after one that
/// blended with colour-reading factors, or added without the driver's
/// GL_EXT_blend_minmax.
class GlShade {
public:
    /// Whether the driver has GL_EXT_blend_minmax (the capping pass needs it).
    void setBlendMin(bool has) { m_blendMin = has; }
    /// A frame starts unshaded; what the last one blended decides whether
    /// this one may be shaded.
    void beginFrame();
    /// A batch is drawn with `blend`.
    void noteBlend(BlendFunc blend);
    bool allowed() const { return !m_colourBlendLastFrame && !(m_addingBlendLastFrame && !m_blendMin); }
    /// Darkens what is drawn from now on by `amount` (0..1).
    void setAmount(float amount);
    /// Share of colour the frame keeps (1: no shade).
    float keep() const { return m_keep; }
    /// True when a batch drawn into the frame with `blend` needs capping.
    bool capsBatch(BlendFunc blend) const
    {
        return m_keep < 1 && m_blendMin && !(blend == BlendFunc::ALPHA_NON_PREMULTIPLIED);
    }
    /// The capping pass over the batch bound now (`indices` of them).
    void drawCap(const GlProgram& program, int indices) const;

private:
    float m_keep = 1;
    bool m_colourBlendSeen = false, m_colourBlendLastFrame = false;
    bool m_addingBlendSeen = false, m_addingBlendLastFrame = false; ///< blends other than plain alpha
    bool m_blendMin = false;
};

} // namespace eng
