#pragma once
#include "engine/base/Types.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace eng {

class Action;
class FileUtils;
class Node;
class Random;
class TextureCache;

/// What nodes and actions need of the engine context of the run: their
/// actions and timers, the listeners that hear them, pictures, files and
/// a few per-run counters. The engine context implements it and makes
/// itself current while it lives; nodes reach it through `current()`, so the
/// scene graph stands on this and not on the services behind it.
class NodeContext {
public:
    using Callback = std::function<void(float)>;

    /// The context of the run (null when there is none: a node made and
    /// dropped outside any run touches nothing).
    static NodeContext* current();
    static void setCurrent(NodeContext* context);

    // --- actions of a node --------------------------------------------------
    virtual void runAction(Action* action, Node* target) = 0;
    virtual void stopAction(Action* action) = 0;
    virtual void stopActionByTag(int tag, Node* target) = 0;
    virtual void stopAllActions(Node* target) = 0;
    virtual size_t runningActionCount(const Node* target) const = 0;
    /// Moves the positions that the running actions of `target` head for.
    virtual void remapActionPositions(Node* target, const std::function<Vec2(Vec2)>& map) = 0;

    // --- timers of a node ---------------------------------------------------
    /// `once`: fires after `interval` and is gone; else every `interval`.
    virtual void schedule(Callback fn, Node* target, float interval, bool once, const std::string& key) = 0;
    virtual void unschedule(const std::string& key, const Node* target) = 0;
    virtual void unscheduleAll(const Node* target) = 0;
    virtual bool isScheduled(const std::string& key, const Node* target) const = 0;
    /// True for a node of the scene being left (its callbacks no longer run).
    virtual bool isLeaving(const Node* node) const = 0;

    // --- input --------------------------------------------------------------
    virtual void removeListeners(Node* target) = 0;

    // --- what nodes draw and read -------------------------------------------
    virtual TextureCache& textures() = 0;
    virtual FileUtils& files() = 0;
    /// Design-space size of what the window shows.
    virtual Size visibleSize() const = 0;
    /// Visual noise (particles), apart from the game's own random draws.
    virtual Random& effectsRandom() = 0;
    /// Order of arrival among sibling nodes (ties of equal z), counted per run.
    virtual uint64_t nextArrival() = 0;
    /// True the first time `what` is reported in this run.
    virtual bool firstReport(const std::string& what) = 0;

protected:
    ~NodeContext() = default;
};

} // namespace eng
