#include "engine/actions/ActionManager.h"

#include "engine/actions/Action.h"
#include "engine/scene/Node.h"

#include <algorithm>

namespace eng {

ActionManager::~ActionManager()
{
    removeAll();
}

void ActionManager::addAction(Action* action, Node* target)
{
    if (!action || !target) return;
    for (const Entry& e : m_entries)
        if (!e.dead && e.action.get() == action) return; // already running
    m_entries.push_back({target, action});
    action->startWithTarget(target);
    // An action's clock starts when it is started. One started from input, or
    // on a node that is not running yet (a scene being built), first steps in
    // a later frame, whose time counts in full, as it does for timers.
    if (!m_inFrame || !target->isRunning()) action->startedBetweenFrames();
}

void ActionManager::removeAction(Action* action)
{
    for (Entry& e : m_entries)
        if (!e.dead && e.action.get() == action) e.dead = true;
    compact();
}

void ActionManager::removeActionByTag(int tag, Node* target)
{
    for (Entry& e : m_entries) {
        if (!e.dead && e.target == target && e.action->getTag() == tag) {
            e.dead = true;
            break;
        }
    }
    compact();
}

void ActionManager::removeAllActionsFromTarget(Node* target)
{
    for (Entry& e : m_entries)
        if (e.target == target) e.dead = true;
    compact();
}

void ActionManager::removeAll()
{
    for (Entry& e : m_entries)
        e.dead = true;
    compact();
}

size_t ActionManager::numberOfRunningActions(const Node* target) const
{
    return size_t(std::count_if(m_entries.begin(), m_entries.end(),
                                [&](const Entry& e) { return !e.dead && e.target == target; }));
}

void ActionManager::forEachAction(const Node* target, const std::function<void(Action&)>& fn)
{
    for (size_t i = 0; i < m_entries.size(); ++i)
        if (!m_entries[i].dead && m_entries[i].target == target) fn(*m_entries[i].action);
}

void ActionManager::compact()
{
    if (m_updating) return;
    // Move dead entries out first: releasing an action can release nodes that
    // in turn remove their own entries.
    std::vector<RefPtr<Action>> doomed;
    auto it = std::remove_if(m_entries.begin(), m_entries.end(), [&](Entry& e) {
        if (e.dead) doomed.push_back(std::move(e.action));
        return e.dead;
    });
    m_entries.erase(it, m_entries.end());
    doomed.clear();
}

void ActionManager::update(float dt)
{
    bool outer = !m_updating;
    m_updating = true;
    const size_t count = m_entries.size();
    for (size_t i = 0; i < count; ++i) {
        if (m_entries[i].dead) continue;
        Node* target = m_entries[i].target;
        if (!target->isRunning()) continue;
        RefPtr<Node> keepTarget(target);
        RefPtr<Action> action = m_entries[i].action;
        action->step(dt);
        // The vector may have grown during the step; index again.
        Entry& e = m_entries[i];
        if (!e.dead && action->isDone()) {
            e.dead = true;
            action->stop();
        }
    }
    if (outer) {
        m_updating = false;
        compact();
    }
}

} // namespace eng
