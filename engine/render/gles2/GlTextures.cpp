#include "engine/render/gles2/GlTextures.h"

#include <GLES2/gl2.h>
#include <algorithm>

namespace eng {

namespace {

constexpr int kStripRows = Texture::kStripRows;
constexpr int kBandRows = Texture::kBandRows;

/// Copies rows handed over by a picture's stream into the bound texture.
auto stripsInto(int width)
{
    return [width](int first, const uint8_t* rows, int count) {
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, first, width, count, GL_RGBA, GL_UNSIGNED_BYTE, rows);
    };
}

} // namespace

void setTextureParams()
{
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

GlTextureData::~GlTextureData()
{
    if (!m_life->alive) return;
    if (fbo) glDeleteFramebuffers(1, &fbo);
    if (depthStencil) glDeleteRenderbuffers(1, &depthStencil);
    if (name) glDeleteTextures(1, &name);
}

GlTextureData* GlTextureData::of(const Texture& texture)
{
    return dynamic_cast<GlTextureData*>(texture.backendData());
}

GlTextureData* GlTextureUploads::liveData(Texture& texture) const
{
    GlTextureData* data = GlTextureData::of(texture);
    if (data && data->life() != m_life) {
        // Uploaded into a context that is gone.
        texture.setBackendData(nullptr);
        return nullptr;
    }
    return data;
}

GlTextureData* GlTextureUploads::startStrips(Texture& texture, GlTextureData* data) const
{
    if (!data) {
        auto fresh = std::make_unique<GlTextureData>(m_life);
        data = fresh.get();
        texture.setBackendData(std::move(fresh));
    }
    if (!data->name) glGenTextures(1, &data->name);
    glBindTexture(GL_TEXTURE_2D, data->name);
    setTextureParams();
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, texture.width(), texture.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    data->version = texture.version();
    data->width = texture.width();
    data->height = texture.height();
    data->rowsDone = 0;
    return data;
}

unsigned GlTextureUploads::nameFor(Texture* texture)
{
    if (!texture) return m_white;
    if (texture->page()) texture = texture->page();
    GlTextureData* data = liveData(*texture);
    if (data && (data->isTarget || (data->version == texture->version() && data->rowsDone < 0))) return data->name;
    if (data && data->version == texture->version() && texture->isStreaming()) {
        // Drawn while coming from its file in strips: the rest now.
        glBindTexture(GL_TEXTURE_2D, data->name);
        int n = 0;
        do {
            n = texture->streamNextRows(kBandRows, stripsInto(data->width));
        } while (n > 0 && texture->isStreaming()); // the stream closes with its last rows
        if (n > 0) {
            data->rowsDone = -1;
            return data->name;
        }
        data = nullptr; // the file went bad on the way: the usual way below reports it
        texture->setBackendData(nullptr);
    }
    if (data && data->version == texture->version()) {
        // Drawn while going up in strips: the rest now.
        const std::vector<uint8_t>& px = texture->pixelsLeftToCopy();
        glBindTexture(GL_TEXTURE_2D, data->name);
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, data->rowsDone, data->width, data->height - data->rowsDone, GL_RGBA,
                        GL_UNSIGNED_BYTE, px.data() + size_t(data->rowsDone) * size_t(data->width) * 4);
        data->rowsDone = -1;
        texture->releasePixels();
        return data->name;
    }
    if (!data) {
        auto fresh = std::make_unique<GlTextureData>(m_life);
        data = fresh.get();
        texture->setBackendData(std::move(fresh));
    }
    if (!data->name) glGenTextures(1, &data->name);
    glBindTexture(GL_TEXTURE_2D, data->name);
    setTextureParams();
    int w = texture->width(), h = texture->height();
    // A big picture first needed by a draw (nothing decoded it ahead) goes
    // straight from its file to the GL a strip at a time, never held whole.
    if (texture->isStreamedFromFile() && !texture->hasPendingDecode() && w > 0) {
        data = startStrips(*texture, data);
        if (texture->streamRows(kBandRows, stripsInto(w))) {
            data->rowsDone = -1;
            return data->name;
        }
    }
    const std::vector<uint8_t>& px = texture->pixels();
    w = texture->width(), h = texture->height();
    if (w > 0 && h > 0 && px.size() >= size_t(w) * size_t(h) * 4) {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    } else {
        const uint8_t clear[4] = {0, 0, 0, 0};
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, clear);
    }
    data->version = texture->version();
    data->width = w;
    data->height = h;
    data->rowsDone = -1;
    texture->releasePixels(); // GL has its copy now
    return data->name;
}

bool GlTextureUploads::upload(Texture& texture)
{
    GlTextureData* data = liveData(texture);
    if (data && (data->isTarget || (data->version == texture.version() && data->rowsDone < 0))) return true;
    if (!texture.hasPendingDecode() && texture.isStreamedFromFile()) return uploadFromFile(texture);
    const bool continuing = data && data->version == texture.version() && data->rowsDone > 0;
    const std::vector<uint8_t>& px = continuing ? texture.pixelsLeftToCopy() : texture.pixels();
    const int w = texture.width(), h = texture.height();
    if (w <= 0 || h <= kStripRows || px.size() < size_t(w) * size_t(h) * 4) {
        nameFor(&texture); // small enough (or a placeholder): at once
        return true;
    }
    if (!data || data->version != texture.version()) {
        data = startStrips(texture, data);
    } else {
        glBindTexture(GL_TEXTURE_2D, data->name);
    }
    const int rows = std::min(kStripRows, h - data->rowsDone);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, data->rowsDone, w, rows, GL_RGBA, GL_UNSIGNED_BYTE,
                    px.data() + size_t(data->rowsDone) * size_t(w) * 4);
    data->rowsDone += rows;
    if (data->rowsDone < h) {
        texture.releaseCopiedRows(data->rowsDone);
        return false;
    }
    data->rowsDone = -1;
    texture.releasePixels();
    return true;
}

bool GlTextureUploads::uploadFromFile(Texture& texture)
{
    GlTextureData* data = liveData(texture);
    const int w = texture.width(), h = texture.height();
    if (!data || data->version != texture.version() || data->rowsDone <= 0 || !texture.isStreaming()) {
        // From the top (again, after a lost context).
        texture.endStream();
        data = startStrips(texture, data);
    } else {
        glBindTexture(GL_TEXTURE_2D, data->name);
    }
    // A strip's worth of rows, a band at a time; the stream closes with its
    // last rows.
    int n = 0, rows = 0;
    do {
        n = texture.streamNextRows(kBandRows, stripsInto(w));
        rows += std::max(n, 0);
    } while (n > 0 && rows < kStripRows && texture.isStreaming());
    if (n < 0) {
        // Not a file that reads in strips after all (or a damaged one): the
        // usual way, which shows the placeholder for damage.
        texture.setBackendData(nullptr);
        nameFor(&texture);
        return true;
    }
    data->rowsDone += rows;
    if (data->rowsDone < h) return false;
    data->rowsDone = -1;
    return true;
}

} // namespace eng
