#pragma once
#include "engine/base/Ref.h"
#include "engine/base/Types.h"

#include <functional>
#include <vector>

namespace eng {

class Director;
class Node;

/// One finger. Locations are in design space ("GL" coordinates, y up);
/// `getLocationInView` is the raw window pixel (y down).
class Touch {
public:
    int getId() const { return m_id; }
    Vec2 getLocation() const { return m_location; }
    Vec2 getPreviousLocation() const { return m_previous; }
    Vec2 getStartLocation() const { return m_start; }
    Vec2 getLocationInView() const { return m_view; }
    Vec2 getDelta() const { return m_location - m_previous; }

    void setTouchInfo(int id, Vec2 viewPoint, Vec2 designPoint, bool began);

private:
    int m_id = 0;
    Vec2 m_location, m_previous, m_start, m_view;
};

/// Passed to handlers; handlers may ignore it.
class Event {
public:
    void stopPropagation() { m_stopped = true; }
    bool isStopped() const { return m_stopped; }

private:
    bool m_stopped = false;
};

class EventListener : public Ref {
public:
    enum class Type { TouchOneByOne, Keyboard };
    virtual Type type() const = 0;
    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool e) { m_enabled = e; }

private:
    bool m_enabled = true;
};

/// Touch began must return true to receive moved/ended for that touch. With
/// swallowing, a claimed touch reaches no listener behind this one.
class EventListenerTouchOneByOne : public EventListener {
public:
    static EventListenerTouchOneByOne* create();
    Type type() const override { return Type::TouchOneByOne; }
    void setSwallowTouches(bool s) { m_swallow = s; }
    bool isSwallowTouches() const { return m_swallow; }

    std::function<bool(Touch*, Event*)> onTouchBegan;
    std::function<void(Touch*, Event*)> onTouchMoved;
    std::function<void(Touch*, Event*)> onTouchEnded;
    std::function<void(Touch*, Event*)> onTouchCancelled;

private:
    bool m_swallow = false;
};

class EventListenerKeyboard : public EventListener {
public:
    static EventListenerKeyboard* create();
    Type type() const override { return Type::Keyboard; }
    std::function<void(int keyCode, Event*)> onKeyPressed;
    std::function<void(int keyCode, Event*)> onKeyReleased;
};

/// Key code of the device's back key (Escape on the desktop).
constexpr int kKeyBack = 6;

/// Delivers touches and keys to listeners bound to nodes, front-most node
/// first (draw order: highest z, latest added). Only nodes of the running scene
/// hear anything, and nothing is heard while a scene transition runs.
class EventDispatcher {
public:
    ~EventDispatcher();
    /// The director whose running scene hears the input (set by the director
    /// itself; null: nobody hears anything).
    void setDirector(const Director* director) { m_director = director; }
    void addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node);
    void removeEventListener(EventListener* listener);
    void removeEventListenersForTarget(const Node* node);
    void removeAll();
    /// Not recursive: only listeners bound to `node` itself.
    void pauseEventListenersForTarget(const Node* node);
    void resumeEventListenersForTarget(const Node* node);
    bool isPaused(const EventListener* listener) const;
    bool hasListener(const EventListener* listener) const { return find(listener) != nullptr; }
    size_t listenerCount() const;

    /// Input off (scene transitions).
    void setEnabled(bool on) { m_enabled = on; }
    bool isEnabled() const { return m_enabled; }

    enum class TouchPhase { Began, Moved, Ended, Cancelled };
    void dispatchTouch(TouchPhase phase, Touch* touch);
    void dispatchKey(int keyCode, bool pressed);

private:
    struct Entry {
        RefPtr<EventListener> listener;
        Node* node;
        bool paused = false;
        bool dead = false;
    };
    std::vector<Entry> m_entries;
    // Listeners that claimed the current touch, in the order they claimed it.
    std::vector<RefPtr<EventListenerTouchOneByOne>> m_claimed;
    bool m_enabled = true;
    int m_dispatching = 0;
    const Director* m_director = nullptr;

    struct Target {
        RefPtr<EventListener> listener;
        Node* node;
    };
    /// Live listeners of the given type, front-most first.
    std::vector<Target> ordered(EventListener::Type type);
    const Entry* find(const EventListener* l) const;
    void compact();
};

} // namespace eng
