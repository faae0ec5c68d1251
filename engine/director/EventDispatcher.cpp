/*
 * Routes touches and keys to listeners registered for nodes. A touch that begins is offered from
 * front to back, and the listeners whose handler returns true are kept in m_claimed, which alone
 * receives the later phases. Handlers may add, remove or pause listeners meanwhile: removal only
 * marks entries dead while m_dispatching is above zero, and compact erases them once the outermost
 * dispatch is over. There is a single set of claims, which each new touch replaces.
 */
#include "engine/director/EventDispatcher.h"

#include "engine/director/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"

#include <algorithm>
#include <unordered_map>

namespace eng {

void Touch::setTouchInfo(int id, Vec2 viewPoint, Vec2 designPoint, bool began)
{
    m_id = id;
    m_view = viewPoint;
    // A new touch starts with previous equal to current, so its delta is zero. Later the old
    // location has to be saved before it is overwritten: from (10, 10) to (15, 10) the delta is
    // (5, 0).
    if (began) {
        m_start = designPoint;
        m_previous = designPoint;
    } else {
        m_previous = m_location;
    }
    m_location = designPoint;
}

EventListenerTouchOneByOne* EventListenerTouchOneByOne::create()
{
    auto* l = new EventListenerTouchOneByOne();
    // The pool gives up its reference when drained, so the listener lasts beyond that only if
    // something, such as a dispatcher entry, holds it.
    l->autorelease();
    return l;
}

EventListenerKeyboard* EventListenerKeyboard::create()
{
    auto* l = new EventListenerKeyboard();
    l->autorelease();
    return l;
}

EventDispatcher::~EventDispatcher()
{
    removeAll();
}

void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node)
{
    if (!listener || !node) return;
    // The entry holds a reference to the listener but only a plain pointer to the node, so a
    // node's entries must be removed before it is destroyed.
    m_entries.push_back({listener, node});
}

void EventDispatcher::removeEventListener(EventListener* listener)
{
    for (auto& e : m_entries)
        if (e.listener.get() == listener) e.dead = true;
    compact();
}

void EventDispatcher::removeEventListenersForTarget(const Node* node)
{
    for (auto& e : m_entries)
        if (e.node == node) e.dead = true;
    compact();
}

void EventDispatcher::removeAll()
{
    for (auto& e : m_entries)
        e.dead = true;
    // Claims are dropped even in the middle of a dispatch, when compact below has to wait.
    m_claimed.clear();
    compact();
}

void EventDispatcher::pauseEventListenersForTarget(const Node* node)
{
    for (auto& e : m_entries)
        if (e.node == node) e.paused = true;
}

void EventDispatcher::resumeEventListenersForTarget(const Node* node)
{
    for (auto& e : m_entries)
        if (e.node == node) e.paused = false;
}

const EventDispatcher::Entry* EventDispatcher::find(const EventListener* l) const
{
    // Dead entries are passed over, so a removed listener counts as gone at once, even while its
    // entry is still in the list.
    for (const auto& e : m_entries)
        if (!e.dead && e.listener.get() == l) return &e;
    return nullptr;
}

bool EventDispatcher::isPaused(const EventListener* listener) const
{
    const Entry* e = find(listener);
    return e && e->paused;
}

size_t EventDispatcher::listenerCount() const
{
    return size_t(std::count_if(m_entries.begin(), m_entries.end(), [](const Entry& e) { return !e.dead; }));
}

void EventDispatcher::compact()
{
    // An outer loop may still be delivering. The dispatch that brings the counter back to zero
    // calls this again.
    if (m_dispatching > 0) return;
    // Releasing a listener can destroy what its callbacks own, and that may call back into this
    // dispatcher. The references are therefore held here until both lists are consistent again.
    std::vector<RefPtr<EventListener>> doomed;
    auto it = std::remove_if(m_entries.begin(), m_entries.end(), [&](Entry& e) {
        if (e.dead) doomed.push_back(std::move(e.listener));
        return e.dead;
    });
    m_entries.erase(it, m_entries.end());
    // A claimed listener whose entry is gone hears no more of the touch.
    m_claimed.erase(
        std::remove_if(m_claimed.begin(), m_claimed.end(), [&](const auto& l) { return find(l.get()) == nullptr; }),
        m_claimed.end());
}

std::vector<EventDispatcher::Target> EventDispatcher::ordered(EventListener::Type type)
{
    // The result is a copy with its own listener references, so handlers can change m_entries
    // while the caller walks it.
    std::vector<Target> out;
    Scene* scene = m_director ? m_director->getRunningScene() : nullptr;
    if (!scene) return out;
    // Rank nodes by draw order; the last drawn is the front-most.
    std::unordered_map<const Node*, size_t> rank;
    size_t next = 0;
    scene->visitInDrawOrder([&](Node* n) { rank[n] = next++; });
    for (auto& e : m_entries) {
        if (e.dead || e.paused || !e.listener->isEnabled() || e.listener->type() != type) continue;
        // A node the draw-order visit did not reach has no rank, and its listeners hear nothing.
        if (!e.node->isRunning() || !rank.count(e.node)) continue;
        out.push_back({e.listener, e.node});
    }
    // Nodes drawn as A, B, C are asked as C, B, A. The stable sort keeps listeners of one node in
    // the order they were added.
    std::stable_sort(out.begin(), out.end(),
                     [&](const Target& a, const Target& b) { return rank[a.node] > rank[b.node]; });
    return out;
}

void EventDispatcher::dispatchTouch(TouchPhase phase, Touch* touch)
{
    if (!m_enabled) {
        // A touch that begins, ends or is cancelled while input is off loses its claims without
        // any handler being called. Moves leave them in place.
        if (phase != TouchPhase::Moved) m_claimed.clear();
        return;
    }
    ++m_dispatching;
    Event event;
    if (phase == TouchPhase::Began) {
        m_claimed.clear();
        for (const Target& t : ordered(EventListener::Type::TouchOneByOne)) {
            // An earlier handler may have removed or paused this one.
            const Entry* e = find(t.listener.get());
            if (!e || e->paused) continue;
            RefPtr<EventListenerTouchOneByOne> l(static_cast<EventListenerTouchOneByOne*>(t.listener.get()));
            // Listener and node are held while the handler runs, since it may remove either. The
            // entry pointer must not be used after the call: adding a listener can reallocate
            // m_entries.
            RefPtr<Node> keep(e->node);
            bool claimed = l->onTouchBegan ? l->onTouchBegan(touch, &event) : false;
            if (claimed) {
                m_claimed.push_back(l);
                // Swallowing takes effect only with a claim; a listener that returns false lets
                // the touch go on to those behind it.
                if (l->isSwallowTouches()) break;
            }
            if (event.isStopped()) break;
        }
    } else {
        // Walks a copy, because a handler can empty or change m_claimed.
        auto claimed = m_claimed;
        for (auto& l : claimed) {
            const Entry* e = find(l.get());
            // A paused claimant misses this phase but keeps its claim, so once resumed it hears
            // the rest of the touch.
            if (!e || e->paused) continue;
            RefPtr<Node> keep(e->node);
            if (phase == TouchPhase::Moved && l->onTouchMoved) l->onTouchMoved(touch, &event);
            if (phase == TouchPhase::Ended && l->onTouchEnded) l->onTouchEnded(touch, &event);
            if (phase == TouchPhase::Cancelled && l->onTouchCancelled) l->onTouchCancelled(touch, &event);
            if (event.isStopped()) break;
        }
        if (phase != TouchPhase::Moved) m_claimed.clear();
    }
    // Lowered before compact, which otherwise would return without erasing anything.
    --m_dispatching;
    compact();
}

void EventDispatcher::dispatchKey(int keyCode, bool pressed)
{
    if (!m_enabled) return;
    ++m_dispatching;
    Event event;
    // Keys have no claims: press and release are each offered to all eligible listeners, front to
    // back, until one stops the event.
    for (const Target& t : ordered(EventListener::Type::Keyboard)) {
        const Entry* e = find(t.listener.get());
        if (!e || e->paused) continue;
        RefPtr<EventListener> hold(t.listener);
        auto* l = static_cast<EventListenerKeyboard*>(hold.get());
        RefPtr<Node> keep(e->node);
        if (pressed && l->onKeyPressed) l->onKeyPressed(keyCode, &event);
        if (!pressed && l->onKeyReleased) l->onKeyReleased(keyCode, &event);
        if (event.isStopped()) break;
    }
    --m_dispatching;
    compact();
}

} // namespace eng
