#pragma once
#include "engine/base/Ref.h"
#include "engine/render/AtlasIndex.h"
#include "engine/render/Texture.h"

#include <set>
#include <string>
#include <unordered_map>
#include <vector>

namespace eng {

class FileUtils;
class Renderer;

/// One texture per picture name per engine context. A missing, empty or
/// damaged picture gets a visible placeholder of `kPlaceholderSize` and a
/// single log line naming the file and which of the three it is.
///
/// Where the assets carry an atlas index ("atlas.txt", or "atlas@2x.txt" for
/// the 2x set) a picture listed there comes from its atlas page: same name,
/// same content size (that of the 1x picture), only the page and the
/// rectangle on it differ. Pictures the index does not list load from their
/// own files as before. An index line may end with the part of the picture
/// that is not fully transparent ("vx vy vw vh", relative to the picture);
/// drawing then covers only that part. A further "1" says the page holds
/// only that part. A last whole number N (1 when left out, at most
/// `kMaxStoredShrink`) says the page holds the picture shrunk N times each
/// way: the line's numbers are in the whole picture's pixels, so its content
/// size is that of the whole picture, and it is drawn stretched over it. A
/// line with any other last field is skipped with a log line (the picture
/// then loads from its own file).
class TextureCache {
public:
    static constexpr int kPlaceholderSize = kPlaceholderSide;

    /// Windows at least this many pixels tall load the 2x set.
    static constexpr float kTwiceScaleMinHeight = 1152;
    /// Largest "stored at 1/N" factor an atlas index line may give.
    static constexpr int kMaxStoredShrink = AtlasEntry::kMaxStoredShrink;

    explicit TextureCache(FileUtils& files) : m_files(files) {}
    /// 1 or 2 pixels per design point for pictures loaded from now on.
    void setContentScale(int scale);
    int contentScale() const { return m_scale; }
    static int contentScaleForWindowHeight(float pixels) { return pixels >= kTwiceScaleMinHeight ? 2 : 1; }
    /// With a renderer that uploads pictures, each picture file starts
    /// decoding on a worker thread as soon as it is asked for (a scene being
    /// built), so the frames that first draw it only upload; a picture taller
    /// than a strip is instead read from its file a strip a frame.
    void setDecodeAhead(bool on) { m_decodeAhead = on; }
    /// With decoding ahead, each frame hands at most one picture whose
    /// decode has finished (or a strip of a big one) to `renderer` (between
    /// frames), so the frames
    /// that first draw a new scene (the middle of a fade) find most of it
    /// uploaded, and decoded pixels do not wait in memory for a first draw
    /// that may come late (a popup). The pages of the pictures every scene
    /// may use (the "shared" atlas) start decoding as soon as the atlas
    /// index is read, so the first scene that draws from them (the title,
    /// right after the splash's straight cut) finds them ready; a page
    /// nobody uses goes with the next `removeUnused`.
    void uploadAhead(Renderer& renderer);
    /// While set, `uploadAhead` passes over lone pictures (a file, or a page,
    /// that one picture alone draws from) taller than a strip, up to
    /// `kHeldBackBytes` of them: during the first half of a fade, when the
    /// outgoing scene's pictures are all still on the GL, an incoming
    /// scene's backgrounds would only add to them. They go up from their
    /// files at their first draw instead, in the middle of the fade, once
    /// the outgoing scene's pictures have been given back (a band of rows
    /// at a time, never held whole). Backgrounds are flat illustrations
    /// that decode fast (a few ms each); the bound keeps that frame short.
    void holdBackLonePictures(bool on) { m_holdBackLone = on; }
    static constexpr size_t kHeldBackBytes = size_t(8) << 20;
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
    /// Names of the pictures something outside this cache holds (nodes,
    /// actions), sorted; atlas pages themselves are not listed. The asset
    /// build's page grouping is made from what each scene holds.
    std::vector<std::string> picturesInUse() const;

private:
    FileUtils& m_files;
    int m_scale = 1;
    bool m_decodeAhead = false;
    bool m_holdBackLone = false;
    bool isLonePicture(const Texture& t) const;
    /// The pictures `uploadAhead` passes over while holding back, in order.
    std::vector<Texture*> heldBackPictures() const;
    bool m_atlasLoaded = false;
    std::unordered_map<std::string, AtlasEntry> m_atlas;
    std::vector<std::string> m_warming; ///< pictures decoding ahead, in the order asked for
    RefPtr<Texture> load(const std::string& file);
    void loadAtlas();
    std::unordered_map<std::string, RefPtr<Texture>> m_textures;
    std::set<std::string> m_reportedMissing;
};

} // namespace eng
