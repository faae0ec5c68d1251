#pragma once
#include "engine/director/EventDispatcher.h"
#include "engine/scene/Sprite.h"

#include <functional>
#include <string>

namespace eng {

/// A picture button: shows the pressed picture while held, clicks when the
/// finger is lifted over it. It takes (swallows) every touch that starts on
/// it, so nothing behind it hears that touch. Its size is its picture's.
class Button : public Sprite {
public:
    /// `pressed` may be "" (the normal picture is used).
    static Button* create(const std::string& normal, const std::string& pressed = "");
    using Sprite::init;
    bool init(const std::string& normal, const std::string& pressed);

    using ClickCallback = std::function<void(Button*)>;
    void addClickEventListener(ClickCallback cb) { m_onClick = std::move(cb); }
    void setTouchEnabled(bool on) { m_touchEnabled = on; }
    bool isTouchEnabled() const { return m_touchEnabled; }
    /// Kept for the game's calls; a button always keeps its picture's size.
    void ignoreContentAdaptWithSize(bool) {}
    bool isHighlighted() const { return m_pressedNow; }

    /// Touch point (design space) inside the button's box (or its touch
    /// area), visible in the tree.
    bool hitTest(Vec2 worldPoint) const;
    /// Where the button takes touches, asked at each touch, as a rectangle
    /// in its parent's space; unset (the default): its own box.
    void setTouchArea(std::function<Rect()> parentArea) { m_touchArea = std::move(parentArea); }

    void onEnter() override;

private:
    std::string m_normal, m_pressed;
    ClickCallback m_onClick;
    std::function<Rect()> m_touchArea;
    bool m_touchEnabled = true;
    bool m_pressedNow = false;
    bool m_touchTaken = false; ///< the enclosing scroll view made this touch a drag
    RefPtr<EventListenerTouchOneByOne> m_listener;
    void setHighlighted(bool on);
};

} // namespace eng
