#pragma once
#include "kit/LevelFrame.h"
#include "kit/tools/ToolMechanic.h"

#include <algorithm>
#include <initializer_list>
#include <vector>

namespace kit {

/// A level played with tool mechanics (a tray of tools, a chooser, the
/// serving ...): it resets them with its own state and hands each of them the
/// level's touches, in the order the level hosts them; a touch one of them
/// takes gets no answer from the scene. `T` is the level, `Base` what else it
/// stands on.
template <class T, class Base = LevelScene<T>> class ToolLevel : public Base {
protected:
    /// The level's mechanics, in the order each touch reaches them; they must
    /// live as long as the level (its members do).
    void host(std::initializer_list<ToolMechanic*> mechanics) { m_mechanics.assign(mechanics); }

    void initState() override
    {
        for (ToolMechanic* m : m_mechanics)
            m->reset();
    }
    void levelTouchBegan(eng::Touch*) override
    {
        for (ToolMechanic* m : m_mechanics)
            m->touchBegan();
    }
    void levelTouchMoved(eng::Touch*) override
    {
        for (ToolMechanic* m : m_mechanics)
            m->touchMoved();
    }
    void levelTouchEnded(eng::Touch*) override
    {
        for (ToolMechanic* m : m_mechanics)
            m->touchEnded();
    }
    bool levelTookTouch() const override
    {
        return std::any_of(m_mechanics.begin(), m_mechanics.end(),
                           [](const ToolMechanic* m) { return m->tookTouch(); });
    }

private:
    std::vector<ToolMechanic*> m_mechanics;
};

} // namespace kit
