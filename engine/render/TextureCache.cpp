/*
 * Hands out one shared texture per picture name, and gets pictures ready on the GL before they are
 * drawn. `get` looks in `m_textures`, then in the atlas index, which it reads on the first miss,
 * and last calls `load` for the picture's own file. With decoding ahead on, `load` also queues the
 * name in `m_warming`, and `uploadAhead` works through that queue between frames. The queue holds
 * names rather than references, so a waiting picture can still be dropped by `removeUnused`.
 */
#include "engine/render/TextureCache.h"

#include "engine/base/Log.h"
#include "engine/files/FileUtils.h"
#include "engine/render/AtlasIndex.h"
#include "engine/render/Renderer.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <sstream>

namespace eng {

void TextureCache::setContentScale(int scale)
{
    scale = scale >= 2 ? 2 : 1;
    if (scale == m_scale) return;
    m_scale = scale;
    // The next miss in `get` reads the other index. Textures already in `m_textures` stay and are
    // still returned under their names.
    m_atlasLoaded = false;
    m_atlas.clear();
    m_warming.clear();
}

void TextureCache::loadAtlas()
{
    // Set first because `get(page)` below would otherwise come back here. It also means an absent
    // index is looked for just once per scale.
    m_atlasLoaded = true;
    const char* indexName = m_scale == 2 ? "atlas@2x.txt" : "atlas.txt";
    std::string path = m_files.fullPathForFilename(indexName);
    if (path.empty()) return;
    m_atlas = readAtlasIndex(path, indexName);
    if (!m_decodeAhead) return;
    // The shared pages, each once, in a fixed order.
    constexpr const char* kSharedPagePrefix = "atlas_shared_";
    std::vector<std::string> pages;
    // `rfind` from position 0 is a prefix test. Entries that are their own page are left out.
    for (const auto& [name, e] : m_atlas)
        if (e.page.rfind(kSharedPagePrefix, 0) == 0 && e.page != name) pages.push_back(e.page);
    // The map has no fixed order, and `unique` removes only neighbouring duplicates.
    std::sort(pages.begin(), pages.end());
    pages.erase(std::unique(pages.begin(), pages.end()), pages.end());
    for (const std::string& page : pages)
        get(page);
}

bool TextureCache::isLonePicture(const Texture& t) const
{
    if (t.page() || t.fullPath().empty()) return false;
    int drawnFrom = 0;
    // Counts cached pictures, not index entries, and stops at the second. A plain file that
    // nothing draws from counts as lone as well.
    for (const auto& [name, tex] : m_textures)
        if (tex->page() == &t && ++drawnFrom > 1) return false;
    return true;
}

std::vector<Texture*> TextureCache::heldBackPictures() const
{
    std::vector<Texture*> out;
    size_t bytes = 0;
    for (const std::string& name : m_warming) {
        auto found = m_textures.find(name);
        if (found == m_textures.end()) continue;
        Texture& t = *found->second;
        // A picture whose strips have begun is not held back, so it can be finished.
        if (t.hasPendingDecode() || !t.isStreamedFromFile() || t.isStreaming() || !isLonePicture(t)) continue;
        const size_t size = size_t(t.width()) * size_t(t.height()) * 4;
        // Skips rather than stops, so a smaller picture later in the queue may still fit. Two of
        // 1024 by 1024 take 4 MB each and fill the bound exactly; a third is uploaded as usual.
        if (bytes + size > kHeldBackBytes) continue;
        bytes += size;
        out.push_back(&t);
    }
    return out;
}

void TextureCache::uploadAhead(Renderer& renderer)
{
    const std::vector<Texture*> heldBack = m_holdBackLone ? heldBackPictures() : std::vector<Texture*>();
    for (auto it = m_warming.begin(); it != m_warming.end();) {
        auto found = m_textures.find(*it);
        if (found == m_textures.end()) { // dropped meanwhile
            it = m_warming.erase(it);
            continue;
        }
        Texture& t = *found->second;
        const bool decoding = t.hasPendingDecode();
        // Passed over rather than waited for, so a slow decode neither stalls the frame nor blocks
        // the pictures behind it.
        if (decoding && !t.decodeFinished()) {
            ++it;
            continue;
        }
        if (!decoding && !t.hasPixels() && !t.isStreamedFromFile()) { // drawn, so on the GL and freed already
            it = m_warming.erase(it);
            continue;
        }
        if (std::find(heldBack.begin(), heldBack.end(), &t) != heldBack.end()) {
            ++it;
            continue;
        }
        // The name stays queued until `upload` returns true, so a picture that goes up in strips
        // is offered again on the next call. Erasing invalidates `it`, which is fine only because
        // the function returns at once.
        if (renderer.upload(t)) m_warming.erase(it);
        return; // one picture (or one part of a big one) a frame
    }
}

RefPtr<Texture> TextureCache::get(const std::string& file)
{
    auto it = m_textures.find(file);
    if (it != m_textures.end()) return it->second;
    if (!m_atlasLoaded) loadAtlas();
    auto entry = m_atlas.find(file);
    // A 1x picture that is a page of its own is just its file.
    if (entry != m_atlas.end() && entry->second.page != file) {
        // The page goes through the cache too, so all its pictures share one texture. If it turns
        // out to be a placeholder, the picture is loaded from its own file below.
        RefPtr<Texture> page = get(entry->second.page);
        if (!page->isPlaceholder()) {
            // The index counts in the whole picture's pixels; a page holding
            // it shrunk has 1/N of them each way.
            const float n = float(entry->second.storedShrink);
            const Rect& full = entry->second.pixels;
            // With N = 2, an entry at x 100 sized 400 by 200 becomes x 50 and 200 by 100 on the
            // page. The content size ignores N: at scale 2 it is 200 by 100.
            const Rect r(full.origin.x / n, full.origin.y / n, full.size.width / n, full.size.height / n);
            Size content{full.size.width / float(m_scale), full.size.height / float(m_scale)};
            const Rect& fv = entry->second.visible;
            const Rect v(fv.origin.x / n, fv.origin.y / n, fv.size.width / n, fv.size.height / n);
            auto tex = RefPtr<Texture>::adopt(
                fv.size.width < 0 ? new Texture(file, page, r, content)
                                  : new Texture(file, page, r, content, v, entry->second.onlyVisibleOnPage));
            m_textures.emplace(file, tex);
            return tex;
        }
    }
    RefPtr<Texture> tex = load(file);
    // Placeholders are cached as well, so a bad file is not probed again on each request.
    m_textures.emplace(file, tex);
    return tex;
}

RefPtr<Texture> TextureCache::load(const std::string& file)
{
    std::string full = m_files.fullPathForFilename(file);
    int w = 0, h = 0;
    RefPtr<Texture> tex;
    PictureProbe probe = full.empty() ? PictureProbe::Missing : probePng(full, w, h);
    if (probe == PictureProbe::Ok) {
        tex = RefPtr<Texture>::adopt(new Texture(file, full, w, h));
        if (m_decodeAhead) {
            // A big one is read from its file a strip at a time instead, so
            // it is never held whole in memory beside its GL copy.
            if (!tex->isStreamedFromFile()) tex->decodeAhead();
            // Queued whether it is decoding or will be streamed; `uploadAhead` tells the two
            // apart.
            m_warming.push_back(file);
        }
    } else {
        // `insert` reports true only for a new name. The set outlives the textures, so loading the
        // same bad picture again logs nothing.
        if (m_reportedMissing.insert(file).second) {
            if (probe == PictureProbe::Missing) {
                log("Missing picture: %s", file.c_str());
            } else if (probe == PictureProbe::Empty) {
                log("Empty picture file: %s", file.c_str());
            } else {
                log("Damaged picture: %s", file.c_str());
            }
        }
        tex = RefPtr<Texture>::adopt(
            new Texture(file, kPlaceholderSize, kPlaceholderSize, placeholderPixels(kPlaceholderSize)));
        tex->markPlaceholder();
    }
    return tex;
}

size_t TextureCache::decodedBytes() const
{
    size_t bytes = 0;
    // Placeholders made by `load` have no path and are not counted, nor are decodes still waiting
    // to be taken.
    for (const auto& [name, tex] : m_textures)
        if (!tex->fullPath().empty() && tex->hasPixels()) bytes += size_t(tex->width()) * size_t(tex->height()) * 4;
    return bytes;
}

std::vector<std::string> TextureCache::picturesInUse() const
{
    std::vector<std::string> out;
    // The cache itself holds one reference, so more than one means an outside holder. Pages are
    // also held by their pictures, hence the check against the index when there is one.
    for (const auto& [name, tex] : m_textures)
        if (tex->referenceCount() > 1 && (m_atlas.empty() || m_atlas.count(name) != 0)) out.push_back(name);
    std::sort(out.begin(), out.end());
    return out;
}

void TextureCache::removeUnused()
{
    // Dropping a packed picture can leave its page unused: repeat until
    // nothing more goes.
    for (bool dropped = true; dropped;) {
        dropped = false;
        for (auto it = m_textures.begin(); it != m_textures.end();) {
            // A page with one unused picture has two references. If the page is visited first it
            // survives this pass, the picture goes, and the next pass finds the page at one.
            if (it->second->referenceCount() == 1) {
                it = m_textures.erase(it);
                dropped = true;
            } else {
                ++it;
            }
        }
    }
}

} // namespace eng
