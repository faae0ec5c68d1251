/*
 * Plays a tray's tasks in order: the offered task's tool follows the finger, and a rule chosen by
 * the task's kind works on the pieces, stains or hidden target under it. touchMoved() places the
 * tool and its hit dot first, then runs the rule; the picking, rubbing and spraying rules end in
 * complete(), directly or through check(). complete() raises Task_Step, after which dragged()
 * gives 0 and the rest of that touch does nothing. A touch that ends earlier puts the tool back
 * and runs the kind's release entry from rules(). build() has to run before play, since the touch
 * code uses the tray's nodes.
 */
#include "kit/tools/ToolTasks.h"

#include "engine/actions/Action.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "kit/Answers.h"
#include "kit/Particles.h"
#include "kit/Sound.h"
#include "kit/TapArea.h"
#include "kit/tools/ToolStage.h"

namespace kit {

namespace {

// Spraying: a puff every 0.6 s while over the target, the plain picture again
// 0.3 s after each; the task is done after 200 moves over the target.
constexpr float kSprayEverySeconds = 0.6f;
constexpr float kSprayPuffSeconds = 0.3f;
constexpr int32_t kSprayMoves = 200;
// A sprayer held still over its place sprays on: after this many frames
// without a move, every further still frame counts as a move.
constexpr int kStillFrames = 6;
constexpr const char* kSprayHoldKey = "Spray_Hold";
constexpr const char* kHintReturnKey = "Hint_Return";

// Sounds and sparkles.
constexpr const char* kPickSound = "Twizzer.mp3";
constexpr const char* kDropSound = "Tap_9.mp3";
constexpr const char* kSpraySound = "Slide.mp3";
constexpr const char* kRubSound = "Mask.mp3"; // looped on the voice slot
constexpr const char* kTouchBurst = "Touch_Part.plist";
constexpr const char* kCleanBurst = "ALL_Clean.plist";
constexpr const char* kSprayPuff = "CS_Spray_Part.plist";

// Stops at 0 instead of wrapping round: 3 with step 5 gives 0, not 254. The rub rules rely on
// reaching exactly 0; from 255 with step 5 that takes 51 moves.
uint8_t rubbed(uint8_t opacity, uint8_t step)
{
    return opacity > step ? uint8_t(opacity - step) : uint8_t(0);
}

} // namespace

ToolTasks::ToolTasks(kit::ToolStage& stage, const Member& member)
    : ToolMechanic(stage, 1, kHintReturnKey), m_member(member)
{
}

// Each row holds what runs on a move, on a release before the task is done, and on completion. The
// last two may be null and are tested by their callers; the move entry is called untested, so each
// row needs one. The kind's value is the index, so a new kind needs its row at the same place.
const ToolTasks::KindRules& ToolTasks::rules(Kind kind)
{
    // In the order of Kind.
    static constexpr KindRules kRules[] = {
        {&ToolTasks::pickAndDrop, &ToolTasks::returnHeldPiece, &ToolTasks::hidePlate}, // PickAndDrop
        {&ToolTasks::rubOne, nullptr, nullptr},                                        // RubOne
        {&ToolTasks::rubFive, nullptr, nullptr},                                       // RubFive
        {&ToolTasks::spray, &ToolTasks::stopSpraying, &ToolTasks::stopSpraying},       // Spray
        {&ToolTasks::customMove, &ToolTasks::customRelease, nullptr},                  // Custom
    };
    return kRules[size_t(kind)];
}

void ToolTasks::reset()
{
    Piece_Held = 0;
    Spray_Count = 0;
    Spray_Anim_On = 0;
    Tool_Drag = 0;
    Task_Step = 1;
}

void ToolTasks::bindTarget(int task, eng::Sprite* hidden, eng::Sprite* visible)
{
    m_targets.at(size_t(task - 1)) = {hidden, visible};
}

void ToolTasks::build()
{
    m_tray.build(m_stage, m_member, taskCount());
}

eng::Vec2 ToolTasks::design(const eng::Node* node) const
{
    return m_stage.stageScale().layout.design(node->getPosition());
}

std::vector<eng::Vec2> ToolTasks::hintPath(int n) const
{
    if (n < 1 || n > taskCount()) return {};
    const Task& t = task(n);
    // Where the finger must be for the tool's working point to be on `at`.
    const eng::Vec2 offset = t.testBox == TestBox::HitDot ? t.dotOffset : eng::Vec2{};
    // Undoes the shift touchMoved() gives the hit dot: with dotOffset {-40, 30}, a target at {300,
    // 200} puts the finger at {340, 170}. For a task that tests the tool's picture the offset is
    // zero.
    auto finger = [&offset](eng::Vec2 at) { return eng::Vec2{at.x - offset.x, at.y - offset.y}; };
    std::vector<eng::Vec2> path{m_member.tray.desks[size_t(n - 1)]};

    const auto& pieces = m_tray.pieces();
    const auto& stains = m_tray.stains();
    switch (t.kind) {
    case Kind::PickAndDrop:
        for (const eng::Sprite* p : pieces) {
            if (!p || p->getTag() != kPieceInPlace) continue;
            path.push_back(finger(design(p)));
            path.push_back(finger(design(plateDot())));
            return path;
        }
        break;
    case Kind::RubFive:
        for (const eng::Sprite* st : stains) {
            if (!st || st->getOpacity() == 0) continue;
            path.push_back(finger(design(st)));
            return path;
        }
        break;
    case Kind::Custom:
        if (!t.hintOnParts) break;
        for (const eng::Sprite* st : stains) {
            if (!st || st->getTag() != kSpotUntreated) continue;
            path.push_back(finger(design(st)));
            return path;
        }
        break;
    case Kind::RubOne:
    case Kind::Spray:
        // The dot must meet the hidden target: the hand shows its middle.
        if (const eng::Sprite* hidden = m_targets[size_t(n - 1)].hidden; hidden && t.testBox == TestBox::HitDot) {
            path.push_back(finger(design(hidden)));
            return path;
        }
        break;
    }
    // Reached when no part is left to do, when the hidden target is not bound or not tested with
    // the dot, and for Custom tasks without hintOnParts.
    path.push_back(finger(t.hintTarget));
    return path;
}

void ToolTasks::showHint(int n)
{
    if (n < 1 || n > taskCount()) return;
    const Kind kind = task(n).kind;
    const bool rub = kind == Kind::RubOne || kind == Kind::RubFive || kind == Kind::Spray;
    m_stage.hintPath(hintPath(n), rub);
}

// Clears the finger and arms the hint but touches no node; the picture goes back to its desk
// through returnTool() or settleTool().
void ToolTasks::releaseTool()
{
    Tool_Drag = 0;
    armHintReturn();
}

// --- touches ----------------------------------------------------------------------

int ToolTasks::dragged() const
{
    return isOffered(Task_Step) && Tool_Drag == Task_Step ? Task_Step : 0;
}

bool ToolTasks::onTray(eng::Vec2 at) const
{
    for (int k = 1; k <= taskCount(); ++k) {
        const eng::Sprite* d = desk(k);
        if (d && d->isVisible() && kit::tapped(d, at)) return true;
    }
    return false;
}

// A finger on a visible desk counts even if no tool was taken, so the scene does not answer a
// touch meant for the tray.
bool ToolTasks::tookTouch() const
{
    return Tool_Drag != 0 || onTray(m_stage.stageTouch());
}

bool ToolTasks::takes(int n, eng::Vec2 at) const
{
    const eng::Sprite* d = desk(n);
    return kit::tapped(d, at) && d->getTag() == kDeskReady;
}

void ToolTasks::took(int n)
{
    Tool_Drag = n;
    // Starts false so that touchEnded() can tell a tool that did some work from one that did none.
    m_progress = false;
    m_stillFrames = 0;
}

void ToolTasks::touchMoved()
{
    const int n = dragged();
    if (!n) return;
    const Task& t = task(n);
    const eng::Vec2 finger = m_stage.stageTouch();
    const kit::StageScale scale = m_stage.stageScale();
    m_stillFrames = 0;
    desk(n)->setVisible(false);
    toolUp(n)->setPosition(finger);
    // The offset is in design units and grows with the pictures' scale, so the dot keeps its place
    // on the tool: {-40, 30} at ps 2 lies at {-80, 60} from the finger.
    hitDot(n)->setPosition({finger.x + t.dotOffset.x * scale.ps, finger.y + t.dotOffset.y * scale.ps});
    (this->*rules(t.kind).move)(n);
}

void ToolTasks::touchEnded()
{
    const int n = dragged();
    if (!n) return;
    kit::Stop_Sound();
    // Dropped short: nothing done with it, or a piece still in the tweezers.
    const bool droppedShort = !m_progress || Piece_Held != 0;
    // droppedShort is worked out before this point because returnHeldPiece(), run as the release
    // entry, clears Piece_Held.
    returnTool(n);
    if (const auto release = rules(task(n).kind).release) (this->*release)(n);
    Tool_Drag = 0;
    if (droppedShort) kit::notYet(desk(n));
    armHintReturn();
}

eng::Rect ToolTasks::testBox(int n) const
{
    return (task(n).testBox == TestBox::ToolPicture ? toolUp(n) : hitDot(n))->getBoundingBox();
}

void ToolTasks::plainTool(int n)
{
    toolUp(n)->setTexture(m_member.toolUpFormat(n));
}

void ToolTasks::returnTool(int n)
{
    const eng::Vec2 park = m_stage.stageScale().park();
    desk(n)->setVisible(true);
    toolUp(n)->setPosition(park);
    hitDot(n)->setPosition(park);
}

// --- task rules ---------------------------------------------------------------------

void ToolTasks::pickAndDrop(int n)
{
    const eng::Rect dot = testBox(n);
    eng::Sprite* plate = m_tray.plate();
    // A piece goes from kPieceInPlace to kPieceHeld to kPieceOnPlate, and Piece_Held lets only one
    // be held at a time. The loop goes on after a drop, so a later piece under the dot can be
    // taken in the same move.
    for (size_t k = 0; k < size_t(kParts); ++k) {
        eng::Sprite* p = m_tray.pieces()[k];
        if (!p) continue;
        if (dot.intersectsRect(p->getBoundingBox()) && p->getTag() == kPieceInPlace && Piece_Held == 0) {
            kit::playEffect(kPickSound);
            m_progress = true;
            Piece_Held = 1;
            p->setTag(kPieceHeld);
            p->setVisible(false);
            toolUp(n)->setTexture(m_member.loadedTool);
            m_stage.burst(p, kTouchBurst);
            plate->setVisible(true);
            continue; // not dropped in the move it was taken
        }
        // Dropped anywhere on the plate the child sees.
        if (dot.intersectsRect(plate->getBoundingBox()) && p->getTag() == kPieceHeld && Piece_Held == 1) {
            kit::playEffect(kDropSound);
            m_progress = true;
            Piece_Held = 0;
            p->setTag(kPieceOnPlate);
            m_stage.burst(plate, kTouchBurst);
            plainTool(n);
            platePiece(int(k + 1))->setVisible(true);
            // Comes after the tag change, because check() recounts the plate from the pieces'
            // tags.
            check(n, 0);
            if (Task_Step != n) return; // done: the tool is back on its desk
        }
    }
}

// Taking a piece only hid it and did not move it, so showing it again puts it back in place.
// Pieces already dropped keep kPieceOnPlate and still count.
void ToolTasks::returnHeldPiece(int n)
{
    for (eng::Sprite* p : m_tray.pieces()) {
        if (!p || p->getTag() != kPieceHeld) continue;
        plainTool(n);
        p->setVisible(true);
        p->setTag(kPieceInPlace);
        Piece_Held = 0;
        m_tray.plate()->setVisible(false);
    }
}

void ToolTasks::hidePlate(int)
{
    m_tray.plate()->setVisible(false);
}

// The hidden target's opacity is the measure of progress. The visible stain fades by the same step
// but is not tested, so it must start no higher than the hidden one to be gone at the end.
void ToolTasks::rubOne(int n)
{
    const Target& t = m_targets[size_t(n - 1)];
    if (!t.hidden) return;
    if (testBox(n).intersectsRect(t.hidden->getBoundingBox()) && t.hidden->getOpacity() != 0) {
        kit::Start_Sound(kRubSound);
        m_progress = true;
        const uint8_t step = task(n).rubStep;
        t.hidden->setOpacity(rubbed(t.hidden->getOpacity(), step));
        if (t.visible) t.visible->setOpacity(rubbed(t.visible->getOpacity(), step));
        if (t.hidden->getOpacity() == 0) {
            m_stage.burst(t.hidden, kTouchBurst);
            complete(n);
        }
    } else {
        kit::Stop_Sound();
    }
}

void ToolTasks::rubFive(int n)
{
    const eng::Rect box = testBox(n);
    auto under = [&box](const eng::Sprite* s) {
        return s && box.intersectsRect(s->getBoundingBox()) && s->getOpacity() != 0;
    };
    const auto& stains = m_tray.stains();
    // The sound runs while any stain is under the tool.
    if (std::any_of(stains.begin(), stains.end(), under)) {
        kit::Start_Sound(kRubSound);
    } else {
        kit::Stop_Sound();
    }

    for (eng::Sprite* s : stains) {
        if (!under(s)) continue;
        m_progress = true;
        s->setOpacity(rubbed(s->getOpacity(), task(n).rubStep));
        // under() admits only stains that still show, so each stain gets here at 0 once and bursts
        // once.
        if (s->getOpacity() != 0) continue;
        m_stage.burst(s, kTouchBurst);
        check(n, 0);
        if (Task_Step != n) return;
    }
}

// Each call over the target counts as one move. Spray_Count is kept when the tool leaves the
// target or is released, so 120 moves in one stroke and 80 in the next finish the task.
void ToolTasks::spray(int n)
{
    const Target& t = m_targets[size_t(n - 1)];
    if (!t.hidden) return;
    const bool over = testBox(n).intersectsRect(t.hidden->getBoundingBox()) && desk(n)->getTag() == kDeskReady &&
                      Spray_Count < kSprayMoves;
    if (!over) {
        stopSpraying(n);
        return;
    }
    // The flag keeps the two timers from being scheduled again on each move; stopSpraying() clears
    // it together with them.
    if (Spray_Anim_On == 0) {
        m_stage.stageEvery([this](float) { sprayStart(); }, kSprayEverySeconds, m_member.sprayStartName);
        m_stage.stageEvery([this](float) { sprayHeld(); }, 0, kSprayHoldKey);
        Spray_Anim_On = 1;
    }
    m_progress = true;
    ++Spray_Count;
    // Spray_Count passes this value once, since a full count no longer passes the test above.
    // complete() then stops the timers through the kind's finish entry.
    if (Spray_Count == kSprayMoves) {
        if (m_holder) m_stage.burst(m_holder, kCleanBurst);
        complete(n);
    }
}

void ToolTasks::stopSpraying(int n)
{
    m_stage.stageUnschedule(m_member.sprayStartName);
    // The pending return to the plain picture is called off too, as plainTool() does it right
    // here.
    m_stage.stageUnschedule(m_member.sprayStopName);
    m_stage.stageUnschedule(kSprayHoldKey);
    plainTool(n);
    Spray_Anim_On = 0;
}

void ToolTasks::sprayHeld()
{
    const int n = dragged();
    // Still frames one to five return; the sixth and each one after it spray, until touchMoved()
    // sets the count back to 0. Other kinds leave before the count is raised.
    if (!n || task(n).kind != Kind::Spray || ++m_stillFrames < kStillFrames) return;
    spray(n);
}

void ToolTasks::sprayStart()
{
    const int n = Task_Step;
    if (!isOffered(n)) return;
    eng::Sprite* tool = toolUp(n);
    tool->setTexture(m_member.sprayingTool);
    kit::playEffect(kSpraySound);
    Spray_Particle = kit::createParticles(kSprayPuff);
    Spray_Particle->setPosition(m_member.sprayPoint);
    // As a child of the tool the puff follows the finger, which is why its position is in the
    // tool's own units.
    tool->addChild(Spray_Particle);
    m_stage.stageOnce([this](float) { sprayStop(); }, kSprayPuffSeconds, m_member.sprayStopName);
}

void ToolTasks::sprayStop()
{
    if (isOffered(Task_Step)) plainTool(Task_Step);
}

void ToolTasks::customMove(int n)
{
    if (m_hooks.rule) m_hooks.rule(n);
}

void ToolTasks::customRelease(int n)
{
    if (m_hooks.release) m_hooks.release(n);
}

// --- completion -------------------------------------------------------------------------

void ToolTasks::check(int n, int counted)
{
    if (!isOffered(n)) return;
    // Starts from what the caller has counted itself; the rest is read afresh from the nodes, so
    // repeated calls do not add up. A Custom task with counted 2 and three treated spots reaches 5
    // and completes.
    int done = counted;
    for (size_t k = 0; k < size_t(kParts); ++k) {
        const eng::Sprite* piece = m_tray.pieces()[k];
        const eng::Sprite* stain = m_tray.stains()[k];
        switch (task(n).kind) {
        case Kind::PickAndDrop:
            done += piece && piece->getTag() == kPieceOnPlate;
            break;
        case Kind::RubFive:
            done += stain && stain->getOpacity() == 0;
            break;
        case Kind::Custom:
            done += stain && stain->getTag() == kSpotTreated;
            break;
        default:
            break;
        }
    }
    if (done >= kParts) complete(n);
}

void ToolTasks::complete(int n)
{
    // A task is finished once, and only while it is the one offered.
    if (!isOffered(n)) return;
    kit::Stop_Sound();
    cancelHintReturn();
    desk(n)->setTag(kDeskDone);
    m_stage.burst(nullptr, kCleanBurst);
    m_stage.praise();
    returnTool(n);
    if (const auto finish = rules(task(n).kind).finish) (this->*finish)(n);
    Tool_Drag = 0;
    // Raised before the hand-over, so that pauseStep already finds the next task offered. From
    // here on another complete(n) ends at its first test.
    Task_Step = n + 1;

    if (task(n).handOver == HandOver::PauseStep) {
        if (m_hooks.pauseStep) m_hooks.pauseStep(n);
    } else {
        // After the last task n + 1 is past taskCount(), and showHint() does nothing.
        showHint(n + 1);
    }
}

// Input stays off after the move: `then` runs when the time is up, and it or a later step has to
// call resumeInput().
void ToolTasks::holdWhileMoving(eng::Node* node, eng::Vec2 to, float seconds, const char* key,
                                std::function<void(float)> then)
{
    pauseInput();
    node->runAction(eng::MoveTo::create(seconds, m_stage.stageScale().D(to)));
    m_stage.stageOnce(std::move(then), seconds, key);
}

// `at` is set as it stands and so is in stage units, unlike the design point holdWhileMoving()
// takes. The new anchor and angle stay until settleTool() undoes them.
void ToolTasks::holdWhileTilting(int n, eng::Vec2 anchor, eng::Vec2 at, float degrees, float seconds, const char* key,
                                 std::function<void(float)> then)
{
    pauseInput();
    eng::Sprite* tool = toolUp(n);
    tool->setAnchorPoint(anchor);
    tool->setPosition(at);
    tool->runAction(eng::RotateTo::create(seconds, degrees));
    m_stage.stageOnce(std::move(then), seconds, key);
}

void ToolTasks::settleTool(int n)
{
    eng::Sprite* tool = toolUp(n);
    // Comes first, or a rotation still running would overwrite the angle set below.
    tool->stopAllActions();
    plainTool(n);
    tool->setAnchorPoint(task(n).toolAnchor);
    tool->setRotation(0);
    returnTool(n);
}

void ToolTasks::pauseInput()
{
    // A sequence of the level runs: the tool in the finger has done its part.
    m_progress = true;
    holdInput(true);
}

// Does not bring back the hint that pauseInput() called off; the level's next step has to show it
// or arm it again, as releaseTool() does.
void ToolTasks::resumeInput()
{
    holdInput(false);
}

} // namespace kit
