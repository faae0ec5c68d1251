/*
 * Keeps one level map factory in a function-local static, made on first use, so registering it
 * doesn't depend on static initialisation order.
 */
#include "kit/Navigation.h"

#include "engine/base/Log.h"

namespace kit {

namespace {
SceneFactory& levelMapFactory()
{
    static SceneFactory f;
    return f;
}
} // namespace

void setLevelMapFactory(SceneFactory f)
{
    levelMapFactory() = std::move(f);
}

eng::Scene* createLevelMap()
{
    if (!levelMapFactory()) {
        eng::log("No level map registered");
        return nullptr;
    }
    return levelMapFactory()();
}

} // namespace kit
