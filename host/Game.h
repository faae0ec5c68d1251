#pragma once
#include <functional>
#include <string>
#include <vector>

namespace eng {
class Scene;
}

// The game as a whole: its scene table and the wiring between screens that
// the kit reaches without knowing them.
namespace game {

using SceneFactory = std::function<eng::Scene*()>;

struct SceneEntry {
    const char* name;
    SceneFactory create;
};

/// Every screen that can be started by class name.
const std::vector<SceneEntry>& sceneTable();
/// Null when no scene has that class name.
SceneFactory findScene(const std::string& name);
/// Connects the kit to the screens (level map for back buttons and popups).
void registerRoutes();
/// The scene a normal launch opens with.
eng::Scene* createFirstScene();

/// Where the generated assets are: $MAREL_ASSET_DIR, else the build's.
std::string builtinAssetDir();
/// The user's data directory for the game (created if missing): settings
/// file and "Archive/".
std::string defaultDataDir();

} // namespace game
