#pragma once
#include <functional>
#include <string>
#include <vector>

namespace eng {
class Scene;
}

// The game as a whole: its scene table, which fills the kit's one scene
// registry, so that screens and kit reach each other without knowing them.
namespace game {

using SceneFactory = std::function<eng::Scene*()>;

struct SceneEntry {
    const char* name;
    SceneFactory create;
};

/// Every screen that can be started by class name.
const std::vector<SceneEntry>& sceneTable();
bool hasScene(const std::string& name);
/// Makes the scene of that class name through the registry (so it carries
/// its trace name); null when no scene has that name.
SceneFactory findScene(const std::string& name);
/// Fills the kit's scene registry from sceneTable(): every scene by name, the
/// title, the level map and the levels in map order.
void registerRoutes();
/// The scene a normal launch opens with.
eng::Scene* createFirstScene();

/// Where the generated assets are: $MAREL_ASSET_DIR; else the installed
/// folder beside the running program (bin/../share/marel); else the build's.
std::string builtinAssetDir();
/// The installed asset folder for the program at `program` (a path or a
/// link to it, such as "/proc/self/exe"): "" when there is none.
std::string installedAssetDir(const std::string& program);
/// False with `error` saying what to do when `dir` is not a folder (the build
/// tree was cleaned, the program was moved without its assets).
bool checkAssetDir(const std::string& dir, std::string& error);
/// The user's data directory for the game (settings file and "Archive/"),
/// by the XDG rules: "$XDG_DATA_HOME/marel/" when that is an absolute path,
/// else "$HOME/.local/share/marel/" when HOME is one (relative values are
/// ignored). False with `error` when there is no usable home.
bool defaultDataDir(std::string& dir, std::string& error);

} // namespace game
