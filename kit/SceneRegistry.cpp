/*
 * Keeps a table of named scene factories and makes scenes from it on request. Title, level map and
 * levels are stored as names only, so each request by role ends in create(), which looks up the
 * name and logs a failed lookup.
 */
#include "kit/SceneRegistry.h"

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/director/Director.h"
#include "engine/scene/Sprite.h"

namespace kit {

void SceneRegistry::fill(std::vector<Entry> entries, std::string title, std::string levelMap,
                         std::vector<std::string> levels)
{
    m_entries = std::move(entries);
    m_title = std::move(title);
    m_levelMap = std::move(levelMap);
    m_levels = std::move(levels);
}

const SceneRegistry::Entry* SceneRegistry::find(const std::string& name) const
{
    // The first match wins, so a duplicate name hides the later entry.
    for (const Entry& e : m_entries)
        if (e.name == name) return &e;
    return nullptr;
}

eng::Scene* SceneRegistry::create(const std::string& name) const
{
    const Entry* e = find(name);
    if (!e || !e->make) {
        eng::log("No scene named \"%s\"", name.c_str());
        return nullptr;
    }
    eng::Scene* scene = e->make();
    // LevelScene::createSameLevel reads this name back to replay the level.
    if (scene) scene->setName(name);
    return scene;
}

int SceneRegistry::levelOf(const std::string& name) const
{
    for (size_t k = 0; k < m_levels.size(); ++k)
        if (m_levels[k] == name) return int(k + 1);
    return 0;
}

eng::Scene* SceneRegistry::level(int n) const
{
    if (n < 1 || n > levelCount()) {
        eng::log("No level %d", n);
        return nullptr;
    }
    // Level 1 is m_levels[0].
    return create(m_levels[size_t(n - 1)]);
}

SceneRegistry& scenes()
{
    static SceneRegistry registry;
    return registry;
}

void switchTo(eng::Scene* scene, float fadeSeconds)
{
    // A null scene leaves the current one running.
    if (scene) eng::Engine::get()->director().replaceScene(scene, fadeSeconds);
}

} // namespace kit
