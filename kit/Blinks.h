#pragma once
#include "kit/IdleMotion.h"

#include <cstddef>
#include <vector>

namespace eng {
class Node;
class Sprite;
} // namespace eng

namespace kit {

/// The blink cycles of a scene's characters, scheduled on the scene's node
/// under each pair's close and open names. Lives as long as that node (a
/// member of it); the eye nodes belong to the node tree.
class Blinks {
public:
    explicit Blinks(eng::Node& owner) : m_owner(owner) {}

    /// Starts one character's cycle on `eye` (the eye node or the eyelid):
    /// first close at `eyes.firstClose`, then closed 0.2 s, open 3 s, for ever.
    /// Returns its slot, the order of start().
    size_t start(const BlinkPair& eyes, eng::Sprite* eye);
    /// The steps of slot `slot`'s cycle; each schedules the next.
    void close(size_t slot);
    void open(size_t slot);

    /// A blink out of turn, as the answer to a touch on `character` (a
    /// holder): the eyes of every cycle under it show closed now and open
    /// again kBlinkClosedSeconds later. The cycles keep their own times.
    /// Returns whether the character has eyes that blink.
    bool blinkNow(const eng::Node* character);

    size_t count() const { return m_blinks.size(); }

private:
    struct Blink {
        BlinkPair eyes;
        eng::Sprite* eye;
    };
    eng::Node& m_owner;
    std::vector<Blink> m_blinks;
};

} // namespace kit
