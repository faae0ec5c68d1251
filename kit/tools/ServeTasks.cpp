/*
 * Plays a table of serving tasks in order, each a drag of an item, or of the food copy it carries,
 * onto a mouth's target dot. A touch that takes() accepts reaches took(); touchMoved() then moves
 * the node and tests its box, and a hit calls pause(), which schedules resume() to close the task
 * and offer the next. A drag that falls short or meets another mouth goes through release() and
 * leaves the same task offered. The tasks' nodes and target dots must be bound before start(),
 * because the touch code uses them without a null test.
 */
#include "kit/tools/ServeTasks.h"

#include "engine/actions/Action.h"
#include "engine/scene/Sprite.h"
#include "kit/Answers.h"
#include "kit/Sound.h"
#include "kit/tools/ToolStage.h"

namespace kit {

namespace {
constexpr const char* kServedBurst = "ALL_Clean.plist";
constexpr const char* kHintReturnKey = "Serve_Hint_Return";
} // namespace

ServeTasks::ServeTasks(ToolStage& stage, const Member& member)
    : ToolMechanic(stage, 0, kHintReturnKey), m_member(member)
{
}

void ServeTasks::reset()
{
    Tool_Drag = 0;
    Task_Step = 0;
}

void ServeTasks::start()
{
    Tool_Drag = 0;
    Task_Step = m_member.firstStep;
}

void ServeTasks::bindTask(int n, Nodes nodes)
{
    m_nodes.at(size_t(n - 1)) = nodes;
}

void ServeTasks::bindTarget(int i, eng::Sprite* dot)
{
    m_targets.at(size_t(i - 1)) = dot;
}

void ServeTasks::bindEater(int i, eng::Sprite* lips, const LipSeries* series)
{
    m_eaters.at(size_t(i - 1)) = {lips, series};
}

// Turns the step into a task number and maps whatever is out of range to 0. With firstStep 10 and
// three tasks, step 11 gives 2, step 13 (all served) gives 0, and step 0 after reset() gives -9
// and so 0. firstStep must be above 0 for reset() to offer nothing.
int ServeTasks::offered() const
{
    const int n = Task_Step - m_member.firstStep + 1;
    return n >= 1 && n <= taskCount() ? n : 0;
}

int ServeTasks::dragged() const
{
    const int n = offered();
    return n && Tool_Drag == Task_Step ? n : 0;
}

void ServeTasks::showHint(int n)
{
    if (n < 1 || n > taskCount()) return;
    const Task& t = task(n);
    const eng::Vec2 mouth = m_member.targetsAt.at(size_t(t.target - 1));
    // From the middle of the item, where a finger takes it (its home is the
    // foot it stands on), to the mouth, where the finger puts its foot.
    eng::Vec2 from = t.home;
    if (const eng::Sprite* item = nodes(n).item) {
        const eng::Rect box = item->getBoundingBox();
        from = m_stage.stageScale().layout.design({box.getMidX(), box.getMidY()});
    }
    m_stage.hintSlide(from, mouth);
}

// --- touches ----------------------------------------------------------------------

bool ServeTasks::takes(int n, eng::Vec2 at) const
{
    const Nodes& ns = nodes(n);
    const eng::Sprite* item = ns.item;
    if (item->getTag() != kItemReady) return false;
    if (item->getBoundingBox().containsPoint(at)) return true;
    // The food on a plate stands above its rim: a finger on the food takes it too.
    const eng::Sprite* food = ns.onPlate;
    // The food's box is in the item's own space, so it goes through the item's transform before it
    // is compared with the touch. That one transform is enough only for a direct child, hence the
    // parent test.
    return food && food->isVisible() && food->getParent() == item &&
           item->getNodeToParentTransform().applyToRect(food->getBoundingBox()).containsPoint(at);
}

void ServeTasks::took(int n)
{
    Tool_Drag = Task_Step;
    if (nodes(n).onPlate) m_onPlateShown = nodes(n).onPlate->isVisible();
}

void ServeTasks::touchMoved()
{
    const int n = dragged();
    if (!n) return;
    const Task& t = task(n);
    const Nodes& ns = nodes(n);
    if (ns.onPlate) ns.onPlate->setVisible(false);
    ns.moving->setPosition(m_stage.stageTouch());
    const eng::Rect box = ns.moving->getBoundingBox();
    eng::Sprite* dot = target(t.target);
    // The tag is what lets a mouth accept this task, and it is changed before pause() so that a
    // further move does not match again. With a different tag the item simply keeps following the
    // finger.
    if (dot->getTag() == t.tagBefore && box.intersectsRect(dot->getBoundingBox())) {
        dot->setTag(t.tagAfter);
        pause(n);
        return;
    }
    // At the other mouth: not this one's turn; the item goes back.
    for (int i = 1; i <= kMaxTargets; ++i) {
        const eng::Sprite* other = m_targets.at(size_t(i - 1));
        if (i == t.target || !other || !box.intersectsRect(other->getBoundingBox())) continue;
        release(n);
        return;
    }
}

void ServeTasks::release(int n)
{
    kit::Stop_Sound();
    const Nodes& ns = nodes(n);
    if (ns.onPlate) ns.onPlate->setVisible(m_onPlateShown);
    putBack(n);
    Tool_Drag = 0;
    kit::notYet(ns.item);
    armHintReturn();
}

void ServeTasks::touchEnded()
{
    const int n = dragged();
    if (!n) return;
    release(n); // released short of the mouth
}

void ServeTasks::putBack(int n)
{
    const Task& t = task(n);
    eng::Sprite* moving = nodes(n).moving;
    const StageScale scale = m_stage.stageScale();
    // For Eat the moving node is a copy that waits off the table; for Drink it is the item itself,
    // so it returns to its home.
    moving->setPosition(t.kind == Kind::Eat ? scale.park() : scale.D(t.home));
}

// --- eating and drinking ------------------------------------------------------------

void ServeTasks::pause(int n)
{
    if (n != offered()) return;
    const Task& t = task(n);
    const Nodes& ns = nodes(n);
    holdInput(true);
    kit::Start_Sound(t.loopSound);
    const eng::Vec2 mouth = target(t.target)->getPosition();
    if (t.kind == Kind::Eat) {
        ns.moving->setAnchorPoint(m_member.eatAnchor);
        ns.moving->setPosition(mouth);
        ns.moving->runAction(eng::ScaleTo::create(m_member.eatSeconds, 0));
    } else {
        ns.moving->setAnchorPoint(m_member.drinkAnchor);
        ns.moving->setPosition(mouth);
    }
    const Eater& e = m_eaters.at(size_t(t.eater - 1));
    if (e.lips && e.series) kit::runLips(e.lips, *e.series);
    // The delay equals the length of the shrinking action above, so the task closes as the food is
    // gone.
    m_stage.stageOnce([this, n](float) { resume(n); }, m_member.eatSeconds, t.resumeName);
}

void ServeTasks::resume(int n)
{
    if (n != offered()) return;
    const Task& t = task(n);
    const Nodes& ns = nodes(n);
    holdInput(false);
    m_stage.praise();
    m_stage.burst(nullptr, kServedBurst);
    const Eater& e = m_eaters.at(size_t(t.eater - 1));
    if (e.lips && e.series) kit::restLips(e.lips, *e.series);
    ns.item->setTag(kItemServed);
    if (t.kind == Kind::Eat) {
        kit::Stop_Sound();
        if (ns.onPlate) ns.onPlate->setVisible(false);
        ns.moving->setPosition(m_stage.stageScale().park());
    } else {
        // pause() gave the drink its mouth anchor; home is meant for the table anchor, so without
        // this the item would stand shifted.
        ns.moving->setAnchorPoint(m_member.itemAnchor);
        kit::Stop_Sound();
        ns.moving->setPosition(m_stage.stageScale().D(t.home));
    }
    Tool_Drag = 0;
    // Raised before the hand-over, so the finished hook already finds offered() at 0, and a second
    // resume(n) stops at its first test.
    Task_Step = Task_Step + 1;
    if (n < taskCount()) {
        showHint(n + 1);
    } else if (m_hooks.finished) {
        m_hooks.finished();
    }
}

} // namespace kit
