#include "engine/render/TextureCache.h"

#include "engine/base/Log.h"
#include "engine/files/FileUtils.h"

namespace eng {

RefPtr<Texture> TextureCache::get(const std::string& file)
{
    auto it = m_textures.find(file);
    if (it != m_textures.end()) return it->second;

    std::string full = m_files.fullPathForFilename(file);
    int w = 0, h = 0;
    RefPtr<Texture> tex;
    PictureProbe probe = full.empty() ? PictureProbe::Missing : probePng(full, w, h);
    if (probe == PictureProbe::Ok) {
        tex = RefPtr<Texture>::adopt(new Texture(file, full, w, h));
    } else {
        if (m_reportedMissing.insert(file).second) {
            if (probe == PictureProbe::Missing)
                log("Missing picture: %s", file.c_str());
            else if (probe == PictureProbe::Empty)
                log("Empty picture file: %s", file.c_str());
            else
                log("Damaged picture: %s", file.c_str());
        }
        tex = RefPtr<Texture>::adopt(
            new Texture(file, kPlaceholderSize, kPlaceholderSize, placeholderPixels(kPlaceholderSize)));
        tex->markPlaceholder();
    }
    m_textures.emplace(file, tex);
    return tex;
}

size_t TextureCache::decodedBytes() const
{
    size_t bytes = 0;
    for (const auto& [name, tex] : m_textures)
        if (!tex->fullPath().empty() && tex->hasPixels()) bytes += size_t(tex->width()) * size_t(tex->height()) * 4;
    return bytes;
}

void TextureCache::removeUnused()
{
    for (auto it = m_textures.begin(); it != m_textures.end();) {
        if (it->second->referenceCount() == 1)
            it = m_textures.erase(it);
        else
            ++it;
    }
}

} // namespace eng
