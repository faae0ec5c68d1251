#pragma once
#include <functional>

namespace eng {
class Scene;
}

// Scenes the kit must reach without depending on the screens that define
// them; the game's scene table fills these in at start-up.
namespace kit {

using SceneFactory = std::function<eng::Scene*()>;

void setLevelMapFactory(SceneFactory f);
/// A new level map scene (null when none is registered).
eng::Scene* createLevelMap();

} // namespace kit
