#include "kit/TapArea.h"

#include "engine/scene/Node.h"
#include "engine/ui/Button.h"

#include <algorithm>

namespace kit {

namespace {

eng::Rect grown(const eng::Rect& box)
{
    const float w = std::max(box.size.width, kMinTap), h = std::max(box.size.height, kMinTap);
    const float cx = box.getMidX(), cy = box.getMidY();
    return {cx - w / 2, cy - h / 2, w, h};
}

bool overlap(const eng::Rect& a, const eng::Rect& b)
{
    return a.getMinX() < b.getMaxX() && b.getMinX() < a.getMaxX() && a.getMinY() < b.getMaxY() &&
           b.getMinY() < a.getMaxY();
}

/// Cuts `area` (grown from `mine`) at the midline to the neighbour's
/// picture `theirs`, on the axis where the two pictures stand furthest
/// apart; the neighbour's area is cut at the same line from its side. The
/// line is halfway between the centres (so a control popping in and out
/// keeps its share of the pitch), moved out of either picture where the two
/// differ in size.
void cut(eng::Rect& area, const eng::Rect& mine, const eng::Rect& theirs)
{
    const float dx = theirs.getMidX() - mine.getMidX(), dy = theirs.getMidY() - mine.getMidY();
    // Gaps between the pictures (negative where they overlap on that axis).
    const float gapX = std::abs(dx) - (mine.size.width + theirs.size.width) / 2;
    const float gapY = std::abs(dy) - (mine.size.height + theirs.size.height) / 2;
    float minX = area.getMinX(), maxX = area.getMaxX(), minY = area.getMinY(), maxY = area.getMaxY();
    if (gapX >= gapY) {
        float line = (mine.getMidX() + theirs.getMidX()) / 2;
        if (gapX >= 0) {
            line = dx > 0 ? std::clamp(line, mine.getMaxX(), theirs.getMinX())
                          : std::clamp(line, theirs.getMaxX(), mine.getMinX());
        }
        if (dx > 0) {
            maxX = std::min(maxX, line);
        } else {
            minX = std::max(minX, line);
        }
    } else {
        float line = (mine.getMidY() + theirs.getMidY()) / 2;
        if (gapY >= 0) {
            line = dy > 0 ? std::clamp(line, mine.getMaxY(), theirs.getMinY())
                          : std::clamp(line, theirs.getMaxY(), mine.getMinY());
        }
        if (dy > 0) {
            maxY = std::min(maxY, line);
        } else {
            minY = std::max(minY, line);
        }
    }
    area = {minX, minY, std::max(0.f, maxX - minX), std::max(0.f, maxY - minY)};
}

} // namespace

void makeTapTarget(eng::Node* node)
{
    if (!node) return;
    node->setTapTarget(true);
    if (auto* b = dynamic_cast<eng::Button*>(node)) b->setTouchArea([b] { return tapArea(b); });
}

eng::Rect tapArea(const eng::Node* node)
{
    if (!node) return {};
    const eng::Rect mine = node->getBoundingBox();
    eng::Rect area = grown(mine);
    if (const eng::Node* parent = node->getParent()) {
        for (const eng::Node* n : parent->getChildren()) {
            if (n == node || !n->isTapTarget() || !n->isVisible()) continue;
            const eng::Rect theirs = n->getBoundingBox();
            if (overlap(area, grown(theirs))) cut(area, mine, theirs);
        }
    }
    return area;
}

bool tapped(const eng::Node* node, eng::Vec2 p)
{
    return tapArea(node).containsPoint(p);
}

} // namespace kit
