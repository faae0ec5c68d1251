#pragma once
#include <functional>
#include <string>
#include <vector>

namespace eng {
class Scene;
}

// The game's scenes by name and by role (title, level map, level n). The
// kit and the screens reach other scenes only through it, so they never
// include the classes they switch to; the host fills it at start-up.
namespace kit {

using SceneFactory = std::function<eng::Scene*()>;

class SceneRegistry {
public:
    struct Entry {
        std::string name; ///< the class name, as the trace and --start show it
        SceneFactory make;
    };

    /// Replaces everything: the scenes, the title's and the map's names and
    /// the levels' names in order (level 1 first).
    void fill(std::vector<Entry> entries, std::string title, std::string levelMap, std::vector<std::string> levels);

    /// A new scene named `name` (its trace name); null, with a log line, when
    /// no scene has that name or it could not be made.
    eng::Scene* create(const std::string& name) const;
    eng::Scene* title() const { return create(m_title); }
    eng::Scene* levelMap() const { return create(m_levelMap); }
    /// Level n (1-based); null, with a log line, outside 1..levelCount().
    eng::Scene* level(int n) const;

    int levelCount() const { return int(m_levels.size()); }
    /// The number (1-based) of the level named `name`; 0 when it is none.
    int levelOf(const std::string& name) const;
    bool has(const std::string& name) const { return find(name) != nullptr; }
    const std::vector<Entry>& entries() const { return m_entries; }

private:
    const Entry* find(const std::string& name) const;

    std::vector<Entry> m_entries;
    std::string m_title, m_levelMap;
    std::vector<std::string> m_levels;
};

/// The game's one registry.
SceneRegistry& scenes();

/// Replaces the running scene by `scene` through a fade of `fadeSeconds`
/// (0: a straight cut); nothing when `scene` is null.
void switchTo(eng::Scene* scene, float fadeSeconds = 0);

} // namespace kit
