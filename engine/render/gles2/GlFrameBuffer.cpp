/*
 * Builds framebuffer objects and looks after the one that offscreen frames are drawn into. Each
 * frame begins with beginFrame, which remakes the colour texture only when the size changes;
 * maskDrawn adds the stencil plane at the first mask, and a later beginFrame drops it after a long
 * spell without masks. These calls may leave another framebuffer bound, so the caller binds its
 * target afterwards.
 */
#include "engine/render/gles2/GlFrameBuffer.h"

#include "engine/base/Log.h"
#include "engine/render/gles2/GlTextures.h"

#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>

namespace eng {

bool attachStencil(unsigned& depthStencil, int w, int h, bool packed)
{
    glGenRenderbuffers(1, &depthStencil);
    glBindRenderbuffer(GL_RENDERBUFFER, depthStencil);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_STENCIL_INDEX8, w, h);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depthStencil);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE) return true;
    // The refused attachment comes off, but the renderbuffer stays bound and gets packed storage
    // under the same name, so no second one is made.
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, 0);
    // Stencil alone was refused; asking for it again would be refused again.
    if (!packed) return false;
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8_OES, w, h);
    // GLES2 has no combined attachment point, so the one packed buffer goes on both.
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depthStencil);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depthStencil);
    return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
}

bool makeFramebuffer(unsigned& fbo, unsigned colour, unsigned* depthStencil, int w, int h, bool packed)
{
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colour, 0);
    // Colour is attached first because completeness is judged for the framebuffer as a whole. On
    // false, `fbo` still names an object the caller has to delete.
    if (depthStencil) return attachStencil(*depthStencil, w, h, packed);
    return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
}

unsigned GlFrameBuffer::beginFrame(int w, int h, bool packed)
{
    if (!m_fbo || w != m_w || h != m_h) {
        destroy();
        glGenTextures(1, &m_colour);
        glBindTexture(GL_TEXTURE_2D, m_colour);
        setTextureParams();
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        if (!makeFramebuffer(m_fbo, m_colour, nullptr, w, h, packed))
            log("GLES2 renderer: offscreen frame buffer %dx%d is incomplete", w, h);
        m_w = w;
        m_h = h;
    }
    // m_maskThisFrame still speaks of the previous frame here. After a mask in frame 0, frame 1
    // counts 0 and frame 122 counts 121, which is over 120, so the plane goes then.
    m_framesWithoutMask = m_maskThisFrame ? 0 : m_framesWithoutMask + 1;
    if (m_framesWithoutMask > kStencilIdleFrames) releaseStencil();
    m_maskThisFrame = false;
    return m_fbo;
}

bool GlFrameBuffer::maskDrawn(bool packed)
{
    m_maskThisFrame = true;
    if (m_stencil || !m_fbo) return false;
    glBindFramebuffer(GL_FRAMEBUFFER, m_fbo);
    // m_stencil keeps the buffer's name even on failure, so later masks do not try again at once.
    if (!attachStencil(m_stencil, m_w, m_h, packed))
        log("GLES2 renderer: no stencil plane for the %dx%d offscreen frame; masks clip nothing", m_w, m_h);
    return true;
}

void GlFrameBuffer::releaseStencil()
{
    if (!m_stencil) return;
    glBindFramebuffer(GL_FRAMEBUFFER, m_fbo);
    // A packed buffer sits on both points; for a stencil-only one, clearing depth changes nothing.
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, 0);
    glDeleteRenderbuffers(1, &m_stencil);
    m_stencil = 0;
}

// Names that are zero are skipped, so this may run twice or before the first frame. The zeroed
// names make the next beginFrame build everything anew.
void GlFrameBuffer::destroy()
{
    if (m_fbo) glDeleteFramebuffers(1, &m_fbo);
    if (m_stencil) glDeleteRenderbuffers(1, &m_stencil);
    if (m_colour) glDeleteTextures(1, &m_colour);
    forget();
}

void GlFrameBuffer::forget()
{
    m_fbo = m_colour = m_stencil = 0;
    m_w = m_h = 0;
}

} // namespace eng
