#pragma once
#include "engine/scene/Node.h"
#include "engine/ui/TouchInterceptor.h"

#include <functional>

namespace eng {

/// A window onto a larger inner container that a finger drags sideways (or
/// up and down). Content outside the view is clipped. A touch becomes a drag
/// only after it has moved `kDragThresholdPoints`, so a tap on a button
/// inside still clicks it. With bounce the content can be pulled past its
/// ends and springs back. There is no scroll bar.
class ScrollView : public Node, public TouchInterceptor {
public:
    enum class Direction { HORIZONTAL, VERTICAL, BOTH };
    /// Design points a finger must travel before the touch is a drag.
    static constexpr float kDragThresholdPoints = 10.0f;

    static ScrollView* create();
    bool init() override;
    ~ScrollView() override;

    void setDirection(Direction d) { m_direction = d; }
    Direction getDirection() const { return m_direction; }
    /// The view size (the visible window onto the content).
    void setContentSize(Size s) override;
    void setInnerContainerSize(Size s);
    Size getInnerContainerSize() const;
    /// Lower-left corner of the inner container in the view's space (x ≤ 0
    /// when scrolled right).
    void setInnerContainerPosition(Vec2 p);
    Vec2 getInnerContainerPosition() const;
    Node* getInnerContainer() const { return m_inner; }
    void setBounceEnabled(bool on) { m_bounce = on; }
    bool isBounceEnabled() const { return m_bounce; }
    /// Kept for the game's calls; no scroll bar is ever drawn.
    void setScrollBarEnabled(bool on) { m_scrollBar = on; }
    bool isScrollBarEnabled() const { return m_scrollBar; }

    /// Slides the content to its left end (inner x = 0) over `seconds`,
    /// slowing down towards the end when `attenuated`.
    void scrollToLeft(float seconds, bool attenuated);
    void scrollToRight(float seconds, bool attenuated);
    void jumpToLeft() { setInnerContainerPosition({0, getInnerContainerPosition().y}); }

    /// Children go into the inner container.
    void addChild(Node* child);
    void addChild(Node* child, int localZOrder);
    void addChild(Node* child, int localZOrder, int tag);

    /// Called with every phase of a touch the view follows (begun on the
    /// view or on a widget inside it), drags included, before the view acts.
    void setTouchObserver(std::function<void(EventDispatcher::TouchPhase)> fn) { m_observer = std::move(fn); }

    void interceptTouch(EventDispatcher::TouchPhase phase, Touch* touch) override;
    bool isDragging() const override { return m_dragging; }
    bool showsWorldPoint(Vec2 worldPoint) const override;

    void onEnter() override;
    void visit(Renderer& renderer, const AffineTransform& parentToWorld) override;

public:
    ScrollView();

private:
    Direction m_direction = Direction::HORIZONTAL;
    Node* m_inner = nullptr; // child: owned by the tree
    bool m_bounce = false;
    bool m_scrollBar = true;
    bool m_tracking = false;
    bool m_dragging = false;
    Vec2 m_touchStart, m_lastTouch;
    Vec2 m_fingerOffset; ///< where the inner container would be without ends
    RefPtr<EventListenerTouchOneByOne> m_listener;
    std::function<void(EventDispatcher::TouchPhase)> m_observer;

    Vec2 minOffset() const; ///< inner position at the right/top end
    Vec2 clampOffset(Vec2 p) const;
    void dragBy(Vec2 delta);
    void springBack();
    void scrollTo(Vec2 target, float seconds, bool attenuated);
    bool inView(Vec2 worldPoint) const;
};

} // namespace eng
