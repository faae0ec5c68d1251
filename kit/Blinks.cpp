/*
 * Runs each pair of eyes as an endless chain of one-shot schedules on the owner node: closing
 * books the opening, and opening books the next closing. Entries are only ever appended, so a slot
 * number stays valid for every callback that holds it.
 */
#include "kit/Blinks.h"

#include "engine/scene/Sprite.h"

#include <string>

namespace kit {

size_t Blinks::start(const BlinkPair& eyes, eng::Sprite* eye)
{
    const size_t slot = m_blinks.size();
    m_blinks.push_back({eyes, eye});
    // Captures the slot number, not a reference, because a later push_back may move the entries.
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

bool Blinks::blinkNow(const eng::Node* character)
{
    bool blinked = false;
    for (size_t slot = 0; slot < m_blinks.size(); ++slot) {
        const Blink& b = m_blinks[slot];
        // Climbs from the eye through its parents; running out of them means this eye is not under
        // `character`.
        const eng::Node* up = b.eye;
        while (up && up != character)
            up = up->getParent();
        if (!up || !character) continue;
        showClosedEyes(b.eye, b.eyes);
        // A key of its own: the cycle's next close and open stay where they are.
        m_owner.scheduleOnce([this, slot](float) { showOpenEyes(m_blinks.at(slot).eye, m_blinks.at(slot).eyes); },
                             kBlinkClosedSeconds, "Touch_Blink_" + std::to_string(slot + 1));
        blinked = true;
    }
    return blinked;
}

} // namespace kit
