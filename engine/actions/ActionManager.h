#pragma once
#include "engine/actions/Action.h"
#include "engine/base/Ref.h"

#include <cstddef>
#include <functional>
#include <vector>

namespace eng {

class Action;
class Node;

/// Steps every running action once a frame. Actions of nodes that are not
/// part of the running scene wait. A target and its action are kept alive
/// while the action steps, so an action may remove its own node.
class ActionManager {
public:
    ~ActionManager();
    void addAction(Action* action, Node* target);
    void removeAction(Action* action);
    void removeActionByTag(int tag, Node* target);
    void removeAllActionsFromTarget(Node* target);
    void removeAll();
    size_t numberOfRunningActions(const Node* target) const;
    /// Calls `fn` on each running action of `target`.
    void forEachAction(const Node* target, const std::function<void(Action&)>& fn);
    void update(float dt);
    /// Set by the director while a frame runs (timers, actions, drawing).
    void setInFrame(bool on) { m_inFrame = on; }

private:
    struct Entry {
        Node* target;
        RefPtr<Action> action;
        bool dead = false;
    };
    std::vector<Entry> m_entries;
    bool m_updating = false;
    bool m_inFrame = false;
    void compact();
};

} // namespace eng
