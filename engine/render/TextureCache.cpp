#include "engine/render/TextureCache.h"

#include "engine/base/Log.h"
#include "engine/files/FileUtils.h"

namespace eng {

namespace {
std::vector<uint8_t> placeholderPixels(int n)
{
    // Magenta and white checks with a dark border: impossible to miss.
    std::vector<uint8_t> px(size_t(n) * size_t(n) * 4);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            uint8_t* p = &px[(size_t(y) * size_t(n) + size_t(x)) * 4];
            bool border = x < 2 || y < 2 || x >= n - 2 || y >= n - 2;
            bool check = ((x / 8) + (y / 8)) % 2 == 0;
            uint8_t r = border ? 40 : 255, g = border ? 0 : (check ? 0 : 255), b = border ? 40 : 255;
            p[0] = r;
            p[1] = g;
            p[2] = b;
            p[3] = 255;
        }
    return px;
}
} // namespace

RefPtr<Texture> TextureCache::get(const std::string& file)
{
    auto it = m_textures.find(file);
    if (it != m_textures.end()) return it->second;

    std::string full = m_files.fullPathForFilename(file);
    int w = 0, h = 0;
    RefPtr<Texture> tex;
    if (!full.empty() && readPngSize(full, w, h)) {
        tex = RefPtr<Texture>::adopt(new Texture(file, full, w, h));
    } else {
        if (m_reportedMissing.insert(file).second)
            log("Missing picture: %s", file.c_str());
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
