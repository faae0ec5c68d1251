#pragma once
#include "kit/tools/ToolLevel.h"
#include "kit/tools/ToolTasks.h"

#include <cstdint>

namespace kit {

/// A level played with one tray of tools (Tools), made from the level's
/// table with the level as its stage. `T` is the level, `Base` what else it
/// stands on.
template <class T, class Base = LevelScene<T>> class TrayLevel : public ToolLevel<T, Base> {
public:
    int32_t taskStep() const { return Tools.taskStep(); }
    int32_t toolDrag() const { return Tools.toolDrag(); }
    const ToolTasks& tools() const { return Tools; }
    ToolTasks& tools() { return Tools; }

protected:
    /// `table` must outlive the level (levels keep it as a constant).
    explicit TrayLevel(const ToolTasks::Member& table) : Tools(*this, table) { this->host({&Tools}); }

    ToolTasks Tools;
};

} // namespace kit
