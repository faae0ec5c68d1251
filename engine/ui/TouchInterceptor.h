#pragma once
#include "engine/base/Types.h"
#include "engine/director/EventDispatcher.h"
#include "engine/scene/Node.h"

namespace eng {

/// A container that may take over a touch begun on a widget inside it (a
/// scroll view turning a press on a thumbnail into a drag). Widgets forward
/// their touches to the nearest interceptor among their ancestors and give
/// the touch up once it reports a drag.
class TouchInterceptor {
public:
    virtual ~TouchInterceptor() = default;
    virtual void interceptTouch(EventDispatcher::TouchPhase phase, Touch* touch) = 0;
    /// True once the current touch has moved far enough to be a drag.
    virtual bool isDragging() const = 0;
    /// False for points where the container hides its content (clipped).
    virtual bool showsWorldPoint(Vec2 worldPoint) const = 0;

    /// The nearest ancestor of `node` that intercepts touches, or null.
    static TouchInterceptor* find(const Node* node)
    {
        for (Node* p = node ? node->getParent() : nullptr; p; p = p->getParent())
            if (auto* t = dynamic_cast<TouchInterceptor*>(p)) return t;
        return nullptr;
    }
};

} // namespace eng
