#include "host/Game.h"

#include "kit/Navigation.h"
#include "levels/Birthday_Party.h"
#include "levels/CleanUp_Screen.h"
#include "levels/Dinner_Screen.h"
#include "levels/Fish_Screen.h"
#include "levels/Kiss_Screen.h"
#include "levels/Make_Human.h"
#include "levels/Meet_Man.h"
#include "levels/Witch_Talk.h"
#include "screens/HelloWorld.h"
#include "screens/Level_Screen.h"
#include "screens/Spash_Screen.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#ifndef MAREL_BUILTIN_ASSET_DIR
#define MAREL_BUILTIN_ASSET_DIR "assets"
#endif

namespace game {

const std::vector<SceneEntry>& sceneTable()
{
    static const std::vector<SceneEntry> table = {
        {"Spash_Screen", [] { return static_cast<eng::Scene*>(Spash_Screen::createScene()); }},
        {"HelloWorld", [] { return HelloWorld::createScene(); }},
        {"Level_Screen", [] { return Level_Screen::createScene(); }},
        {"Fish_Screen", [] { return Fish_Screen::createScene(); }},
        {"CleanUp_Screen", [] { return CleanUp_Screen::createScene(); }},
        {"Birthday_Party", [] { return Birthday_Party::createScene(); }},
        {"Witch_Talk", [] { return Witch_Talk::createScene(); }},
        {"Make_Human", [] { return Make_Human::createScene(); }},
        {"Meet_Man", [] { return Meet_Man::createScene(); }},
        {"Dinner_Screen", [] { return Dinner_Screen::createScene(); }},
        {"Kiss_Screen", [] { return Kiss_Screen::createScene(); }},
    };
    return table;
}

SceneFactory findScene(const std::string& name)
{
    for (const auto& e : sceneTable())
        if (name == e.name) return e.create;
    return nullptr;
}

void registerRoutes()
{
    kit::setLevelMapFactory([] { return Level_Screen::createScene(); });
}

eng::Scene* createFirstScene() { return Spash_Screen::createScene(); }

std::string builtinAssetDir()
{
    if (const char* env = std::getenv("MAREL_ASSET_DIR"); env && *env) return env;
    return MAREL_BUILTIN_ASSET_DIR;
}

std::string defaultDataDir()
{
    std::string base;
    if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x)
        base = x;
    else if (const char* h = std::getenv("HOME"); h && *h)
        base = std::string(h) + "/.local/share";
    else
        base = ".";
    std::string dir = base + "/marel/";
    // A failure shows when the settings file is written; the game runs all the same.
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    return dir;
}

} // namespace game
