#include "engine/render/gles2/GlShade.h"

#include "engine/render/gles2/GlProgram.h"

#include <GLES2/gl2.h>
#include <algorithm>

namespace eng {

void GlShade::beginFrame()
{
    m_keep = 1;
    m_colourBlendLastFrame = m_colourBlendSeen;
    m_colourBlendSeen = false;
    m_addingBlendLastFrame = m_addingBlendSeen;
    m_addingBlendSeen = false;
}

void GlShade::noteBlend(BlendFunc blend)
{
    auto readsColour = [](uint32_t f) {
        return f == GL_SRC_COLOR || f == GL_ONE_MINUS_SRC_COLOR || f == GL_DST_COLOR || f == GL_ONE_MINUS_DST_COLOR;
    };
    if (readsColour(blend.src) || readsColour(blend.dst)) m_colourBlendSeen = true;
    if (!(blend == BlendFunc::ALPHA_NON_PREMULTIPLIED)) m_addingBlendSeen = true;
}

void GlShade::setAmount(float amount)
{
    m_keep = 1 - std::clamp(amount, 0.0f, 1.0f);
}

void GlShade::drawCap(const GlProgram& program, int indices) const
{
    // Under a shade every pixel stays at most the shade's share, as it
    // would end under the black quad, except where a blend that adds
    // (additive, premultiplied) went past it: what the quad path clamps
    // at full colour. Cap those pixels at the share again.
    constexpr GLenum kBlendMin = 0x8007; // GL_MIN_EXT
    glBlendEquation(kBlendMin);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_FALSE);
    glUniform1f(program.ceiling, 1);
    glDrawElements(GL_TRIANGLES, GLsizei(indices), GL_UNSIGNED_SHORT, nullptr);
    glUniform1f(program.ceiling, 0);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glBlendEquation(GL_FUNC_ADD);
}

} // namespace eng
