/*
 * Decides whether a new touch takes the offered item, makes another one answer or does nothing,
 * and runs the timed comeback of the hint, which taking an item or holding input calls off.
 */
#include "kit/tools/ToolMechanic.h"

#include "engine/scene/Sprite.h"
#include "kit/Answers.h"
#include "kit/Sound.h"
#include "kit/TapArea.h"
#include "kit/tools/ToolStage.h"

namespace kit {

namespace {
constexpr const char* kTakeSound = "Tap_1.mp3";
} // namespace

void ToolMechanic::touchBegan()
{
    anyTouch();
    const int n = offered();
    if (!n) return;
    const eng::Vec2 at = m_stage.stageTouch();
    if (!takes(n, at)) {
        // Another item than the one offered: it answers, and stays.
        for (int k = 1; k <= answeringCount(); ++k) {
            eng::Sprite* other = answering(k);
            if (k == n || !other || !other->isVisible() || !kit::tapped(other, at)) continue;
            kit::notYet(other);
            break;
        }
        return;
    }
    kit::playEffect(kTakeSound);
    m_stage.hintPark();
    cancelHintReturn();
    took(n);
}

void ToolMechanic::armHintReturn()
{
    if (!m_hintReturnKey || !offered()) return;
    m_stage.stageOnce(
        [this](float) {
            // Tested when the timer fires, because since it was armed a drag or an automatic
            // sequence may have begun; offered() is asked again so that the hint fits the step of
            // that moment.
            if (Tool_Drag == 0 && !m_inputHeld && offered()) showHint(offered());
        },
        kHintReturnSeconds, m_hintReturnKey);
}

void ToolMechanic::cancelHintReturn()
{
    if (m_hintReturnKey) m_stage.stageUnschedule(m_hintReturnKey);
}

void ToolMechanic::holdInput(bool held)
{
    m_inputHeld = held;
    if (held) cancelHintReturn();
    m_stage.holdInput(held);
}

} // namespace kit
