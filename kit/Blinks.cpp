/*
 * Keeps each character blinking through a chain of one-shot timers on the owner node: closing the
 * eyes schedules the opening, and opening schedules the next closing.
 */
#include "kit/Blinks.h"

#include "engine/scene/Sprite.h"

namespace kit {

size_t Blinks::start(const BlinkPair& eyes, eng::Sprite* eye)
{
    // Timers carry the index, not a pointer, because push_back may move the entries.
    const size_t slot = m_blinks.size();
    m_blinks.push_back({eyes, eye});
    m_owner.scheduleOnce([this, slot](float) { close(slot); }, eyes.firstClose, eyes.closeName);
    return slot;
}

void Blinks::close(size_t slot)
{
    const Blink& b = m_blinks.at(slot);
    showClosedEyes(b.eye, b.eyes);
    m_owner.scheduleOnce([this, slot](float) { open(slot); }, kBlinkClosedSeconds, b.eyes.openName);
}

void Blinks::open(size_t slot)
{
    const Blink& b = m_blinks.at(slot);
    showOpenEyes(b.eye, b.eyes);
    m_owner.scheduleOnce([this, slot](float) { close(slot); }, kBlinkOpenSeconds, b.eyes.closeName);
}

} // namespace kit
