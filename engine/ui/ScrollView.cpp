/*
 * Moves an inner node under a clipping view, by finger or by timed slide. Touches arrive through
 * the view's own listener or are forwarded by a widget inside, and both meet in interceptTouch(),
 * which waits for the drag threshold, then feeds each step to dragBy() and ends with springBack().
 * Offsets are the inner node's lower-left corner in view space, and at rest clampOffset() wants
 * them between minOffset() and 0. m_inner exists only after init().
 */
#include "engine/ui/ScrollView.h"

#include "engine/actions/Action.h"
#include "engine/core/Engine.h"
#include "engine/render/Renderer.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {
// Marks the running slide, so that a new slide or a touch can stop it and leave other actions of
// the inner node alone.
constexpr int kScrollActionTag = 0x5c011;
/// How far content may be pulled past an end, as a fraction of the view.
constexpr float kMaxOverscrollFraction = 0.5f;
/// Past an end the content follows the finger at this fraction of its speed.
constexpr float kOverscrollResistance = 0.5f;
constexpr float kBounceBackSeconds = 0.3f;

/// Fast start, gentle stop: 1 − (1 − t)³.
class EaseCubicOut : public ActionEase {
public:
    static EaseCubicOut* create(ActionInterval* inner)
    {
        auto* e = new EaseCubicOut();
        e->initWithAction(inner);
        e->autorelease();
        return e;
    }

protected:
    // At half time, t = 0.5 gives 1 − 0.125 = 0.875 of the way.
    float ease(float t) const override
    {
        float u = 1 - t;
        return 1 - u * u * u;
    }
};
} // namespace

ScrollView::ScrollView() = default;
ScrollView::~ScrollView() = default;

ScrollView* ScrollView::create()
{
    return createNode<ScrollView>();
}

bool ScrollView::init()
{
    m_inner = Node::create();
    m_inner->setAnchorPoint({0, 0});
    // The base version is named because ScrollView::addChild() would put m_inner into itself.
    Node::addChild(m_inner);
    return true;
}

void ScrollView::setContentSize(Size s)
{
    Node::setContentSize(s);
    // The inner node grows only when it is smaller both ways; the null test covers a call before
    // init().
    if (m_inner && m_inner->getContentSize().width < s.width && m_inner->getContentSize().height < s.height)
        m_inner->setContentSize(s);
}

void ScrollView::setInnerContainerSize(Size s)
{
    Size view = getContentSize();
    // The inner size is raised to at least the view's. With a 400x300 view and 1000x500 content, y
    // becomes 300 − 500 = −200 below, while x is kept but clamped to −600..0.
    s = {std::max(s.width, view.width), std::max(s.height, view.height)};
    m_inner->setContentSize(s);
    // The top edges line up, as on a page read from the top.
    m_inner->setPosition(clampOffset({m_inner->getPositionX(), view.height - s.height}));
}

Size ScrollView::getInnerContainerSize() const
{
    return m_inner->getContentSize();
}

void ScrollView::setInnerContainerPosition(Vec2 p)
{
    m_inner->setPosition(p);
}
Vec2 ScrollView::getInnerContainerPosition() const
{
    return m_inner->getPosition();
}

void ScrollView::addChild(Node* child)
{
    m_inner->addChild(child);
}
void ScrollView::addChild(Node* child, int z)
{
    m_inner->addChild(child, z);
}
void ScrollView::addChild(Node* child, int z, int tag)
{
    m_inner->addChild(child, z, tag);
}

Vec2 ScrollView::minOffset() const
{
    Size view = getContentSize(), inner = m_inner->getContentSize();
    // Capping at 0 pins content smaller than the view, and gives clampOffset() a low bound that is
    // not above its high one.
    return {std::min(0.0f, view.width - inner.width), std::min(0.0f, view.height - inner.height)};
}

Vec2 ScrollView::clampOffset(Vec2 p) const
{
    Vec2 lo = minOffset();
    return {std::clamp(p.x, lo.x, 0.0f), std::clamp(p.y, lo.y, 0.0f)};
}

void ScrollView::dragBy(Vec2 delta)
{
    if (m_direction == Direction::HORIZONTAL) delta.y = 0;
    if (m_direction == Direction::VERTICAL) delta.x = 0;
    // m_fingerOffset follows the finger exactly; what is shown stops at the
    // ends, or with bounce lags past them, up to a limit.
    m_fingerOffset = m_fingerOffset + delta;
    Vec2 inside = clampOffset(m_fingerOffset);
    if (!m_bounce) {
        m_inner->setPosition(inside);
        return;
    }
    Size view = getContentSize();
    // A finger offset 40 past the left end shows the content 20 past it; a view 400 wide stops
    // that at 200.
    Vec2 over = (m_fingerOffset - inside) * kOverscrollResistance;
    float limX = view.width * kMaxOverscrollFraction, limY = view.height * kMaxOverscrollFraction;
    over = {std::clamp(over.x, -limX, limX), std::clamp(over.y, -limY, limY)};
    m_inner->setPosition(inside + over);
}

void ScrollView::springBack()
{
    Vec2 p = m_inner->getPosition(), target = clampOffset(p);
    if (p == target) return;
    scrollTo(target, kBounceBackSeconds, true);
}

void ScrollView::scrollTo(Vec2 target, float seconds, bool attenuated)
{
    // An earlier slide is stopped first, or both would set the position.
    m_inner->stopActionByTag(kScrollActionTag);
    if (seconds <= 0) {
        m_inner->setPosition(target);
        return;
    }
    ActionInterval* move = MoveTo::create(seconds, target);
    ActionInterval* a = attenuated ? static_cast<ActionInterval*>(EaseCubicOut::create(move)) : move;
    a->setTag(kScrollActionTag);
    m_inner->runAction(a);
}

void ScrollView::scrollToLeft(float seconds, bool attenuated)
{
    scrollTo({0, m_inner->getPositionY()}, seconds, attenuated);
}

void ScrollView::scrollToRight(float seconds, bool attenuated)
{
    scrollTo({minOffset().x, m_inner->getPositionY()}, seconds, attenuated);
}

bool ScrollView::inView(Vec2 worldPoint) const
{
    Vec2 local = convertToNodeSpace(worldPoint);
    return Rect(0, 0, m_contentSize.width, m_contentSize.height).containsPoint(local);
}

bool ScrollView::showsWorldPoint(Vec2 worldPoint) const
{
    if (!inView(worldPoint)) return false;
    // With nested views the point must be visible through the outer ones too.
    TouchInterceptor* outer = TouchInterceptor::find(this);
    return !outer || outer->showsWorldPoint(worldPoint);
}

void ScrollView::interceptTouch(EventDispatcher::TouchPhase phase, Touch* touch)
{
    Vec2 p = touch->getLocation();
    if (m_observer && (phase == EventDispatcher::TouchPhase::Began || m_tracking)) m_observer(phase);
    switch (phase) {
    case EventDispatcher::TouchPhase::Began:
        m_tracking = true;
        // Cleared at the start of a touch and not at its end, so isDragging() keeps its answer
        // after the finger lifts.
        m_dragging = false;
        m_touchStart = m_lastTouch = p;
        m_inner->stopActionByTag(kScrollActionTag);
        {
            Vec2 pos = m_inner->getPosition(), inside = clampOffset(pos);
            // Reverses the resistance of dragBy(): content caught 20 past an end resumes from
            // finger offset 40 and does not jump.
            m_fingerOffset = inside + (pos - inside) * (1 / kOverscrollResistance);
        }
        break;
    case EventDispatcher::TouchPhase::Moved:
        if (!m_tracking) return;
        if (!m_dragging) {
            Vec2 d = p - m_touchStart;
            float dist = m_direction == Direction::HORIZONTAL ? std::fabs(d.x)
                         : m_direction == Direction::VERTICAL ? std::fabs(d.y)
                                                              : d.length();
            // m_lastTouch stays at the start until the threshold is passed, so the first dragBy()
            // covers the whole way: 12 points if the touch crosses at 12.
            if (dist <= kDragThresholdPoints) return;
            m_dragging = true;
        }
        dragBy(p - m_lastTouch);
        m_lastTouch = p;
        break;
    case EventDispatcher::TouchPhase::Ended:
    case EventDispatcher::TouchPhase::Cancelled:
        if (!m_tracking) return;
        m_tracking = false;
        // Needed after a mere tap too, since Began may have stopped a spring back half way.
        springBack();
        break;
    }
}

void ScrollView::onEnter()
{
    Node::onEnter();
    EventDispatcher& events = Engine::get()->events();
    if (m_listener && events.hasListener(m_listener.get())) return;
    auto* l = EventListenerTouchOneByOne::create();
    m_listener = l;
    l->setSwallowTouches(true);
    // Touches on a button inside reach the view through the button's callbacks; this listener
    // takes those that start elsewhere in the view.
    l->onTouchBegan = [this](Touch* t, Event*) {
        if (!isVisibleInTree() || !showsWorldPoint(t->getLocation())) return false;
        interceptTouch(EventDispatcher::TouchPhase::Began, t);
        return true;
    };
    l->onTouchMoved = [this](Touch* t, Event*) { interceptTouch(EventDispatcher::TouchPhase::Moved, t); };
    l->onTouchEnded = [this](Touch* t, Event*) { interceptTouch(EventDispatcher::TouchPhase::Ended, t); };
    l->onTouchCancelled = [this](Touch* t, Event*) { interceptTouch(EventDispatcher::TouchPhase::Cancelled, t); };
    events.addEventListenerWithSceneGraphPriority(l, this);
}

void ScrollView::visit(Renderer& renderer, const AffineTransform& parentToWorld)
{
    if (!m_visible) return;
    AffineTransform world = parentToWorld * getNodeToParentTransform();
    // The clip is the view's box in world space. Push and pop must stay paired, so the hidden case
    // returns before the push.
    renderer.pushClipRect(world.applyToRect({0, 0, m_contentSize.width, m_contentSize.height}));
    Node::visit(renderer, parentToWorld);
    renderer.popClipRect();
}

} // namespace eng
