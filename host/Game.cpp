#include "host/Game.h"

#include "kit/SceneRegistry.h"
#include "levels/Birthday_Party.h"
#include "levels/CleanUp_Screen.h"
#include "levels/Dinner_Screen.h"
#include "levels/Ending_Screen.h"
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
// The installed asset folder, relative to the folder of the installed
// program (bin/ -> share/marel/).
#ifndef MAREL_INSTALLED_ASSET_DIR
#define MAREL_INSTALLED_ASSET_DIR "../share/marel"
#endif

namespace game {

namespace {
// The levels in map order: board n starts level n.
const char* const kLevels[] = {"Fish_Screen", "CleanUp_Screen", "Birthday_Party", "Witch_Talk",
                               "Make_Human",  "Meet_Man",       "Dinner_Screen",  "Kiss_Screen"};
} // namespace

const std::vector<SceneEntry>& sceneTable()
{
    // Each name is the one the trace shows and --start takes.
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
        {"Ending_Screen", [] { return Ending_Screen::createScene(); }},
    };
    return table;
}

bool hasScene(const std::string& name)
{
    for (const auto& e : sceneTable())
        if (name == e.name) return true;
    return false;
}

SceneFactory findScene(const std::string& name)
{
    if (!hasScene(name)) return nullptr;
    // The name is captured by copy because the factory may outlive the caller's string. Nothing is
    // created until the factory is called.
    return [name] { return kit::scenes().create(name); };
}

void registerRoutes()
{
    std::vector<kit::SceneRegistry::Entry> entries;
    for (const auto& e : sceneTable())
        entries.push_back({e.name, e.create});
    // These names are plain strings, as are those in kLevels and createFirstScene(), so renaming a
    // scene in the table means changing them too.
    kit::scenes().fill(std::move(entries), "HelloWorld", "Level_Screen",
                       std::vector<std::string>(std::begin(kLevels), std::end(kLevels)));
}

eng::Scene* createFirstScene()
{
    return kit::scenes().create("Spash_Screen");
}

std::string installedAssetDir(const std::string& program)
{
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path exe = fs::canonical(program, ec);
    if (ec || exe.empty()) return "";
    const fs::path dir = exe.parent_path() / MAREL_INSTALLED_ASSET_DIR;
    if (!fs::is_directory(dir, ec)) return "";
    return fs::weakly_canonical(dir, ec).string();
}

std::string builtinAssetDir()
{
    if (const char* env = std::getenv("MAREL_ASSET_DIR"); env && *env) return env;
    // An installed copy (moved with its tree, or unpacked from the package)
    // finds its own assets beside it; a program in the build tree has none
    // there and uses the build's.
    if (std::string installed = installedAssetDir("/proc/self/exe"); !installed.empty()) return installed;
    return MAREL_BUILTIN_ASSET_DIR;
}

bool checkAssetDir(const std::string& dir, std::string& error)
{
    std::error_code ec;
    if (std::filesystem::is_directory(dir, ec)) return true;
    error = "no game pictures or sounds: the asset folder \"" + dir +
            "\" is missing (build the game again, install it, or name the folder with MAREL_ASSET_DIR)";
    return false;
}

bool defaultDataDir(std::string& dir, std::string& error)
{
    if (const char* x = std::getenv("XDG_DATA_HOME"); x && x[0] == '/') {
        dir = std::string(x) + "/marel/";
        return true;
    }
    if (const char* h = std::getenv("HOME"); h && h[0] == '/') {
        dir = std::string(h) + "/.local/share/marel/";
        return true;
    }
    // Never the current folder: a store there would be lost to the next run
    // started elsewhere.
    error = "no data directory: HOME is not set to an absolute path (nor XDG_DATA_HOME); give one with --data-dir";
    return false;
}

} // namespace game
