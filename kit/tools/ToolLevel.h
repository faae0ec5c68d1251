#pragma once
#include "kit/LevelFrame.h"
#include "kit/tools/ToolTasks.h"

#include <cstdint>

namespace kit {

/// A level played with a tray of tools: it owns the tool mechanic (Tools),
/// made from the level's table with the level as its stage, and hands it the
/// level's touches. `T` is the level, `Base` what else it stands on.
template <class T, class Base = LevelScene<T>> class ToolLevel : public Base {
public:
    int32_t taskStep() const { return Tools.taskStep(); }
    int32_t toolDrag() const { return Tools.toolDrag(); }
    const ToolTasks& tools() const { return Tools; }

protected:
    /// `table` must outlive the level (levels keep it as a constant).
    explicit ToolLevel(const ToolTasks::Member& table) : Tools(*this, table) {}

    void initState() override { Tools.reset(); }
    void levelTouchBegan(eng::Touch*) override { Tools.touchBegan(); }
    void levelTouchMoved(eng::Touch*) override { Tools.touchMoved(); }
    void levelTouchEnded(eng::Touch*) override { Tools.touchEnded(); }
    bool levelTookTouch() const override { return Tools.toolDrag() != 0 || Tools.onTray(this->getTouchPoint()); }

    ToolTasks Tools;
};

} // namespace kit
