#pragma once
#include "engine/base/Types.h"

namespace eng {
class Node;
} // namespace eng

// Where a control takes a touch: its picture plus a margin, so that a small
// hand finds it. Pictures do not change; only the area that answers grows.
namespace kit {

/// The least width and height of a control's touch area, in design units
/// (11.6 mm on a 6.1" 20:9 phone, 27.8 mm on a 10" 4:3 tablet).
inline constexpr float kMinTap = 140;

/// Marks `node` as a control (eng::Node::setTapTarget); an engine button
/// also takes its touches in tapArea() from then on.
void makeTapTarget(eng::Node* node);

/// The area (in the parent's space) where the control `node` takes touches:
/// its bounding box grown about its centre to at least kMinTap each way, but
/// never across the midline to a visible sibling that is a control too, so
/// two controls' areas never overlap and close neighbours share the pitch.
eng::Rect tapArea(const eng::Node* node);

/// Whether `p` (in the parent's space) is in `node`'s tap area.
bool tapped(const eng::Node* node, eng::Vec2 p);

} // namespace kit
