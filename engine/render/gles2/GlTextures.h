#pragma once
#include "engine/render/Texture.h"

#include <memory>

namespace eng {

/// Whether the GL context that GL names were made in still lives. Shared by
/// the renderer and every texture's GL side, so a texture that outlives the
/// renderer or its context never deletes names in a dead one.
struct GlLife {
    bool alive = true;
};

/// Linear filtering, clamped edges: for the texture bound now.
void setTextureParams();

/// The GL side of a Texture: its texture name, and for render targets the
/// framebuffer object drawing into it.
class GlTextureData : public TextureBackendData {
public:
    explicit GlTextureData(std::shared_ptr<GlLife> life) : m_life(std::move(life)) {}
    ~GlTextureData() override;
    GlTextureData(const GlTextureData&) = delete;
    GlTextureData& operator=(const GlTextureData&) = delete;

    unsigned name = 0;
    uint32_t version = 0;
    int rowsDone = -1; ///< rows on the GL so far while a picture goes up in strips; -1: all of it
    unsigned fbo = 0, depthStencil = 0;
    int width = 0, height = 0;
    bool isTarget = false;
    const std::shared_ptr<GlLife>& life() const { return m_life; }

    /// The GL side of `texture` itself (not of its atlas page), null when it has none.
    static GlTextureData* of(const Texture& texture);

private:
    std::shared_ptr<GlLife> m_life;
};

/// Puts pictures on the GL, three ways: decoded pixels all at once; decoded
/// pixels a strip of rows a call between frames, so no frame pays for a big
/// picture whole; or a big picture nobody decoded straight from its file a
/// band of rows at a time, never held whole in memory.
class GlTextureUploads {
public:
    /// The context's life and its 1 × 1 white texture (drawn for no picture).
    void setContext(std::shared_ptr<GlLife> life, unsigned white)
    {
        m_life = std::move(life);
        m_white = white;
    }

    /// The GL texture to draw `texture` with, whatever it takes to have it
    /// up now (the rest of a picture that was going up in strips, or all of
    /// one never uploaded).
    unsigned nameFor(Texture* texture);
    /// Between frames: the next strip of a big picture (false while some is
    /// still to go), a small one whole.
    bool upload(Texture& texture);
    /// `texture`'s GL side when it was made in this context; one left by a
    /// context that is gone is dropped (the picture goes up again).
    GlTextureData* liveData(Texture& texture) const;

private:
    std::shared_ptr<GlLife> m_life;
    unsigned m_white = 0;
    /// `upload` of a big picture file nobody decoded: the next strip of it,
    /// read from the file.
    bool uploadFromFile(Texture& texture);
    /// `texture`'s GL texture made (or made again) at its full size with no
    /// pixels yet, bound, ready for its first strip.
    GlTextureData* startStrips(Texture& texture, GlTextureData* data) const;
};

} // namespace eng
