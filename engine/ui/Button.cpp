/*
 * Shows one of two pictures and turns a touch into a click. onEnter() registers a touch listener
 * whose callbacks pass each phase of a claimed touch on to the nearest enclosing TouchInterceptor.
 * Once that interceptor reports a drag, m_touchTaken suppresses highlight and click until the next
 * touch begins. hitTest() decides at begin, move and end whether the finger is on the button.
 */
#include "engine/ui/Button.h"

#include "engine/core/Engine.h"
#include "engine/director/EventDispatcher.h"
#include "engine/ui/TouchInterceptor.h"

namespace eng {

Button* Button::create(const std::string& normal, const std::string& pressed)
{
    auto* b = new Button();
    if (!b->init(normal, pressed)) {
        delete b;
        return nullptr;
    }
    b->autorelease();
    return b;
}

bool Button::init(const std::string& normal, const std::string& pressed)
{
    m_normal = normal;
    m_pressed = pressed.empty() ? normal : pressed;
    setTexture(m_normal);
    return true;
}

void Button::onEnter()
{
    Sprite::onEnter();
    // Listeners die with cleanup(); a button re-entering a scene listens again.
    EventDispatcher& events = Engine::get()->events();
    // A listener that is still registered is kept; adding another would leave two sets of
    // callbacks on one button.
    if (m_listener && events.hasListener(m_listener.get())) return;
    auto* l = EventListenerTouchOneByOne::create();
    m_listener = l;
    l->setSwallowTouches(true);
    // Inside a scroll view the touch is shared: the view sees it too, and
    // once it becomes a drag the button lets go (no click).
    l->onTouchBegan = [this](Touch* t, Event*) {
        if (!m_touchEnabled || !hitTest(t->getLocation())) return false;
        m_touchTaken = false;
        setHighlighted(true);
        if (TouchInterceptor* ic = TouchInterceptor::find(this))
            ic->interceptTouch(EventDispatcher::TouchPhase::Began, t);
        return true;
    };
    l->onTouchMoved = [this](Touch* t, Event*) {
        if (TouchInterceptor* ic = TouchInterceptor::find(this)) {
            // The move goes to the interceptor first, because this very move may be the one that
            // makes it a drag.
            ic->interceptTouch(EventDispatcher::TouchPhase::Moved, t);
            if (ic->isDragging()) m_touchTaken = true;
        }
        setHighlighted(!m_touchTaken && hitTest(t->getLocation()));
    };
    l->onTouchEnded = [this](Touch* t, Event*) {
        if (TouchInterceptor* ic = TouchInterceptor::find(this))
            ic->interceptTouch(EventDispatcher::TouchPhase::Ended, t);
        // m_touchEnabled is asked again, so a button disabled while held does not click.
        bool click = !m_touchTaken && m_touchEnabled && hitTest(t->getLocation());
        setHighlighted(false);
        if (click && m_onClick) {
            // The callback may drop the last other reference to this button or set a new callback;
            // the reference and the copy keep both alive until it returns.
            RefPtr<Button> keep(this);
            auto cb = m_onClick;
            cb(this);
        }
    };
    l->onTouchCancelled = [this](Touch* t, Event*) {
        if (TouchInterceptor* ic = TouchInterceptor::find(this))
            ic->interceptTouch(EventDispatcher::TouchPhase::Cancelled, t);
        setHighlighted(false);
    };
    events.addEventListenerWithSceneGraphPriority(l, this);
}

bool Button::hitTest(Vec2 worldPoint) const
{
    if (!isVisibleInTree()) return false;
    // A button scrolled out of its view is hidden there and cannot be hit.
    if (TouchInterceptor* ic = TouchInterceptor::find(this); ic && !ic->showsWorldPoint(worldPoint)) return false;
    // The touch area is in the parent's space, so without a parent the button's own box is used.
    if (m_touchArea && getParent()) return m_touchArea().containsPoint(getParent()->convertToNodeSpace(worldPoint));
    Vec2 local = convertToNodeSpace(worldPoint);
    return Rect(0, 0, m_contentSize.width, m_contentSize.height).containsPoint(local);
}

void Button::setHighlighted(bool on)
{
    if (on == m_pressedNow) return;
    m_pressedNow = on;
    // The size is put back after the swap, so a pressed picture of another size leaves the touch
    // box unchanged.
    Size keep = m_contentSize;
    setTexture(on ? m_pressed : m_normal);
    setContentSize(keep);
}

} // namespace eng
