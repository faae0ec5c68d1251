#pragma once
#include "engine/base/Ref.h"
#include "engine/render/Texture.h"

#include <set>
#include <string>
#include <unordered_map>

namespace eng {

class FileUtils;

/// One texture per picture name per engine context. A missing, empty or
/// damaged picture gets a visible placeholder of `kPlaceholderSize` and a
/// single log line naming the file and which of the three it is.
class TextureCache {
public:
    static constexpr int kPlaceholderSize = kPlaceholderSide;

    explicit TextureCache(FileUtils& files) : m_files(files) {}
    /// Never null.
    RefPtr<Texture> get(const std::string& file);
    /// Drops every texture that no node holds any more (called after a scene
    /// switch completes).
    void removeUnused();
    void clear() { m_textures.clear(); }
    size_t size() const { return m_textures.size(); }
    bool contains(const std::string& file) const { return m_textures.count(file) != 0; }
    /// Bytes of decoded picture-file pixels held in CPU memory (pictures a
    /// backend has uploaded hold none).
    size_t decodedBytes() const;

private:
    FileUtils& m_files;
    std::unordered_map<std::string, RefPtr<Texture>> m_textures;
    std::set<std::string> m_reportedMissing;
};

} // namespace eng
