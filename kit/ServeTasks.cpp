/*
 * Runs a level's drag-to-mouth tasks in a fixed order. touchBegan picks up the offered item,
 * touchMoved carries it and calls pause() when it meets its target, and pause() schedules
 * resume(), which counts the task as served and offers the next. Task_Step and Tool_Drag are
 * references to numbers held outside, so a change there changes what is offered or dragged. Bind
 * first: items and targets are used without a test.
 */
#include "kit/ServeTasks.h"

#include "engine/actions/Action.h"
#include "engine/core/Engine.h"
#include "engine/director/EventDispatcher.h"
#include "engine/scene/Sprite.h"
#include "kit/LevelFrame.h"
#include "kit/Sound.h"

namespace kit {

namespace {
constexpr const char* kTakeSound = "Tap_1.mp3";
constexpr const char* kServedBurst = "ALL_Clean.plist";
} // namespace

ServeTasks::ServeTasks(LevelFrame& scene, int32_t& toolDrag, int32_t& taskStep, const Member& member)
    : m_scene(scene), Tool_Drag(toolDrag), Task_Step(taskStep), m_member(member)
{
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

int ServeTasks::offered() const
{
    // Turns the step into a task number from 1, or 0 when it lies outside the table. With
    // firstStep 5 and three tasks, steps 5, 6 and 7 give 1, 2 and 3, while 4 and 8 give 0.
    const int n = Task_Step - m_member.firstStep + 1;
    return n >= 1 && n <= taskCount() ? n : 0;
}

int ServeTasks::dragged() const
{
    const int n = offered();
    // Tool_Drag holds the step whose item was picked up, so a value left from another step counts
    // as no drag.
    return n && Tool_Drag == Task_Step ? n : 0;
}

void ServeTasks::showHint(int n)
{
    if (n < 1 || n > taskCount()) return;
    const Task& t = task(n);
    const eng::Vec2 mouth = m_member.targetsAt.at(size_t(t.target - 1));
    m_scene.Hand_Move_Action(t.home.x, t.home.y, mouth.x, mouth.y);
}

// --- touches ----------------------------------------------------------------------

void ServeTasks::touchBegan()
{
    const int n = offered();
    if (!n) return;
    eng::Sprite* item = nodes(n).item;
    if (item->getTag() != kItemReady || !item->getBoundingBox().containsPoint(m_scene.getTouchPoint())) return;
    kit::playEffect(kTakeSound);
    m_scene.Stop_Hand_Arrow();
    Tool_Drag = Task_Step;
    // touchMoved hides the picture on the plate, so its state is kept here for touchEnded to put
    // back.
    if (nodes(n).onPlate) m_onPlateShown = nodes(n).onPlate->isVisible();
}

void ServeTasks::touchMoved()
{
    const int n = dragged();
    if (!n) return;
    const Task& t = task(n);
    const Nodes& ns = nodes(n);
    if (ns.onPlate) ns.onPlate->setVisible(false);
    ns.moving->setPosition(m_scene.getTouchPoint());
    eng::Sprite* dot = target(t.target);
    // The tag must still be tagBefore; setting tagAfter as soon as the pictures meet keeps a later
    // move from starting pause() again, as long as the two values differ.
    if (dot->getTag() != t.tagBefore || !ns.moving->getBoundingBox().intersectsRect(dot->getBoundingBox())) return;
    dot->setTag(t.tagAfter);
    pause(n);
}

void ServeTasks::touchEnded()
{
    const int n = dragged();
    if (!n) return;
    kit::Stop_Sound();
    const Nodes& ns = nodes(n);
    if (ns.onPlate) ns.onPlate->setVisible(m_onPlateShown);
    putBack(n);
    Tool_Drag = 0;
}

void ServeTasks::putBack(int n)
{
    const Task& t = task(n);
    eng::Sprite* moving = nodes(n).moving;
    if (t.kind == Kind::Eat) {
        moving->setPosition(m_scene.parkPosition());
    } else {
        moving->setPosition(m_scene.D(t.home));
    }
}

// --- eating and drinking ------------------------------------------------------------

void ServeTasks::pause(int n)
{
    if (n != offered()) return;
    const Task& t = task(n);
    const Nodes& ns = nodes(n);
    // The scene's listeners stay paused until resume(), which therefore clears Tool_Drag itself
    // instead of relying on touchEnded.
    eng::Engine::get()->events().pauseEventListenersForTarget(&m_scene);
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
    m_scene.scheduleOnce([this, n](float) { resume(n); }, m_member.eatSeconds, t.resumeName);
}

void ServeTasks::resume(int n)
{
    // The first call moves Task_Step on, so a second one for the same task ends here and cannot
    // count it twice.
    if (n != offered()) return;
    const Task& t = task(n);
    const Nodes& ns = nodes(n);
    eng::Engine::get()->events().resumeEventListenersForTarget(&m_scene);
    m_scene.Vocal_Sound();
    m_scene.Posi_Part(m_scene.backgroundSprite(), kServedBurst);
    const Eater& e = m_eaters.at(size_t(t.eater - 1));
    if (e.lips && e.series) kit::restLips(e.lips, *e.series);
    ns.item->setTag(kItemServed);
    if (t.kind == Kind::Eat) {
        kit::Stop_Sound();
        if (ns.onPlate) ns.onPlate->setVisible(false);
        ns.moving->setPosition(m_scene.parkPosition());
    } else {
        ns.moving->setAnchorPoint(m_member.itemAnchor);
        kit::Stop_Sound();
        ns.moving->setPosition(m_scene.D(t.home));
    }
    Tool_Drag = 0;
    Task_Step = Task_Step + 1;
    // n is still the task just served. After the last one Task_Step is past the table, so
    // offered() is already 0 when the hook runs.
    if (n < taskCount()) {
        showHint(n + 1);
    } else if (m_hooks.finished) {
        m_hooks.finished();
    }
}

} // namespace kit
