/*
 * Runs a tray of tools that are used one after another, with Task_Step naming the task on offer.
 * build makes the sprites; after that touchBegan takes the offered tool from its desk, touchMoved
 * carries it with the finger and runs the rule for the task's kind, and touchEnded puts it back.
 * The rules report through check, or go straight to complete, which advances Task_Step and then
 * shows the next hint or calls the level's hook. Progress lives mostly in sprite tags and opacity,
 * so both are state here and not just looks. Rubbing one target and spraying also need a sprite
 * given through bindTarget.
 */
#include "levels/ToolTasks.h"

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/director/EventDispatcher.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "kit/LevelFrame.h"
#include "kit/Particles.h"
#include "kit/Sound.h"

namespace {

// The tray at the right edge, and its desks 100 apart from the top one down.

// The plate the tweezers drop their pieces on, and where its pieces lie on it
// (plate units): x 60..160, y 70..80, turned 1..360 degrees.
constexpr const char* kPlate = "Plate.png";
constexpr eng::Vec2 kPlateAt{150, 150};
// Each span is a modulus, so it is one more than the distance covered: 60 + (0..100) gives
// 60..160.
constexpr unsigned kPlatePieceX = 60, kPlatePieceXSpan = 101;
constexpr unsigned kPlatePieceY = 70, kPlatePieceYSpan = 11;
constexpr unsigned kPlatePieceTurn = 1, kPlatePieceTurnSpan = 360;

// Hit dots: invisible probes whose box alone counts.
constexpr const char* kDot = "dott_sprite.png";
constexpr float kSmallDot = 0.4f;

// Draw order on the layer. Probes and hidden targets lie under the background.
constexpr int kUnderBackgroundZ = -1;
constexpr int kPartZ = 2;
constexpr int kTrayZ = 4;
constexpr int kDeskZ = 5;
constexpr int kPlateZ = 9;
constexpr int kToolZ = 10;

// Spraying: a puff every 0.6 s while over the target, the plain picture again
// 0.3 s after each; the task is done after 200 moves over the target.
constexpr float kSprayEverySeconds = 0.6f;
// Keep this below kSprayEverySeconds, or the plain picture has no time to show between two puffs.
constexpr float kSprayPuffSeconds = 0.3f;
constexpr int32_t kSprayMoves = 200;

// Sounds and sparkles.
constexpr const char* kTakeSound = "Tap_1.mp3";
constexpr const char* kPickSound = "Twizzer.mp3";
constexpr const char* kDropSound = "Tap_9.mp3";
constexpr const char* kSpraySound = "Slide.mp3";
constexpr const char* kRubSound = "Mask.mp3"; // looped on the voice slot
constexpr const char* kTouchBurst = "Touch_Part.plist";
constexpr const char* kCleanBurst = "ALL_Clean.plist";
constexpr const char* kSprayPuff = "CS_Spray_Part.plist";

// Stops at zero, because the unsigned result would wrap: 3 less 5 would become 254. The rules take
// an opacity of exactly 0 as finished.
uint8_t rubbed(uint8_t opacity, uint8_t step)
{
    return opacity > step ? uint8_t(opacity - step) : uint8_t(0);
}

} // namespace

ToolTasks::ToolTasks(LevelFrame& scene, int32_t& toolDrag, int32_t& taskStep, const Member& member)
    : m_scene(scene), Tool_Drag(toolDrag), Task_Step(taskStep), m_member(member)
{
}

// Tasks count from 1, so 1 offers the first. Only counters are reset here; tags, opacity and
// positions come from build.
void ToolTasks::reset()
{
    Piece_Held = 0;
    Spray_Count = 0;
    Spray_Anim_On = 0;
    Tool_Drag = 0;
    Task_Step = 1;
}

// The hidden sprite is the one that is hit-tested and, for rubbing, whose opacity decides the end.
// The visible one may be null and merely fades along. Without a hidden sprite, rubOne and spray do
// nothing.
void ToolTasks::bindTarget(int task, eng::Sprite* hidden, eng::Sprite* visible)
{
    m_targets.at(size_t(task - 1)) = {hidden, visible};
}

// --- building -------------------------------------------------------------------

void ToolTasks::build()
{
    LevelFrame& s = m_scene;
    auto picture = [&s](const std::string& file, eng::Vec2 at, int z, int tag = -1) {
        eng::Sprite* p = eng::Sprite::create(file);
        p->setPosition(at);
        s.scaled(p);
        s.addChild(p, z, tag);
        return p;
    };
    const eng::Vec2 park = s.parkPosition();

    const Tray& tray = m_member.tray;
    Tool_Panel = picture(tray.picture, s.D(tray.at), kTrayZ);
    Tool_Panel->setAnchorPoint(tray.anchor);
    // The plate and its probe exist only for a tray with pieces. The drop is tested against the
    // probe, not against the plate's picture.
    if (m_member.pieceFormat) {
        Plate = picture(kPlate, s.D(kPlateAt), kPlateZ);
        Plate->setVisible(false);
        Plate_Dot = picture(kDot, s.D(kPlateAt), kUnderBackgroundZ);
    }

    // One pass per number, in the order desk, tool, dot, piece, stain, plate
    // piece; everything waits at the park position until the pass is over.
    const int tools = taskCount();
    // Runs past the last tool of a short tray, since the pieces and stains share these passes:
    // with three tools, pass 4 makes no desk but can still make a piece and a stain.
    for (int i = 1; i <= kMaxTools; ++i) {
        const size_t k = size_t(i - 1);
        if (i <= tools) {
            Tool_Desk[k] = picture(m_member.deskFormat(i), park, kDeskZ, kDeskReady);
            Tool_Up[k] = picture(m_member.toolUpFormat(i), park, kToolZ);
            Hit_Dot[k] = picture(kDot, park, kUnderBackgroundZ);
        }
        if (m_member.pieceFormat) Piece[k] = picture(m_member.pieceFormat(i), park, kPartZ, kPieceInPlace);
        if (m_member.stainFormat) Stain[k] = picture(m_member.stainFormat(i), park, kPartZ, kSpotUntreated);
        if (Plate) {
            eng::Sprite* p = eng::Sprite::create(m_member.platePieceFormat(i));
            // A random anchor makes each piece lie off, and turn about, a different point of
            // itself. The ranges below therefore place the anchor, not the middle of the picture.
            const float u = eng::randomUnit();
            const float v = eng::randomUnit();
            p->setAnchorPoint({u, v});
            const float x = float(kPlatePieceX + eng::random32() % kPlatePieceXSpan);
            const float y = float(kPlatePieceY + eng::random32() % kPlatePieceYSpan);
            p->setPosition(x, y);
            p->setRotation(float(kPlatePieceTurn + eng::random32() % kPlatePieceTurnSpan));
            p->setVisible(false);
            Plate->addChild(p);
            Plate_Piece[k] = p;
        }
    }

    for (int n = 1; n <= tools; ++n) {
        const Task& t = task(n);
        // This replaces the earlier scale, so the layer's own factors have to be multiplied in
        // again.
        if (t.smallDot) hitDot(n)->setScale(kSmallDot * s.getSX(), kSmallDot * s.getSY());
        // touchMoved sets the tool's position to the finger, so this anchor is the point by which
        // the tool is held.
        toolUp(n)->setAnchorPoint(t.toolAnchor);
        desk(n)->setPosition(s.D(tray.desks[size_t(n - 1)]));
    }
    for (size_t k = 0; k < size_t(kParts); ++k) {
        if (Piece[k]) Piece[k]->setPosition(s.D(m_member.piecesAt[k]));
        if (Stain[k]) Stain[k]->setPosition(s.D(m_member.stainsAt[k]));
    }
}

void ToolTasks::showHint(int n)
{
    // A number past the end is ignored, which lets complete ask for n + 1 even after the last
    // task.
    if (n < 1 || n > taskCount()) return;
    const eng::Vec2 to = task(n).hintTarget;
    const eng::Vec2 from = m_member.tray.desks[size_t(n - 1)];
    m_scene.Hand_Move_Action(from.x, from.y, to.x, to.y);
}

// --- touches ----------------------------------------------------------------------

int ToolTasks::dragged() const
{
    // Gives 0 unless the tool in hand belongs to the task on offer. Once complete has cleared
    // Tool_Drag, the remaining moves of the same touch have no effect.
    const int n = Task_Step;
    return n >= 1 && n <= taskCount() && Tool_Drag == n ? n : 0;
}

void ToolTasks::touchBegan()
{
    const int n = Task_Step;
    if (n < 1 || n > taskCount()) return;
    eng::Sprite* d = desk(n);
    // The tag matters as well as the box: a level may mark the desk done while its automatic phase
    // still runs, before Task_Step has moved on.
    if (!d->getBoundingBox().containsPoint(m_scene.getTouchPoint()) || d->getTag() != kDeskReady) return;
    kit::playEffect(kTakeSound);
    m_scene.Stop_Hand_Arrow();
    Tool_Drag = n;
}

void ToolTasks::touchMoved()
{
    const int n = dragged();
    if (!n) return;
    const Task& t = task(n);
    const eng::Vec2 finger = m_scene.getTouchPoint();
    desk(n)->setVisible(false);
    // Tool and probe must be moved before the rule runs, because the rules test their boxes. The
    // offset is in design units: 40 across at a factor of 1.5 puts the probe 60 from the finger.
    toolUp(n)->setPosition(finger);
    hitDot(n)->setPosition({finger.x + t.dotOffset.x * m_scene.getSX(), finger.y + t.dotOffset.y * m_scene.getSY()});
    switch (t.kind) {
    case Kind::PickAndDrop:
        pickAndDrop(n);
        break;
    case Kind::RubOne:
        rubOne(n);
        break;
    case Kind::RubFive:
        rubFive(n);
        break;
    case Kind::Spray:
        spray(n);
        break;
    case Kind::Custom:
        if (m_hooks.rule) m_hooks.rule(n);
        break;
    }
}

// Lifting the finger returns a held piece to its place, but rubbed opacity and Spray_Count are
// kept. After 120 spray moves and a pause, 80 more finish the task.
void ToolTasks::touchEnded()
{
    const int n = dragged();
    if (!n) return;
    kit::Stop_Sound();
    returnTool(n);
    switch (task(n).kind) {
    case Kind::PickAndDrop:
        returnHeldPiece(n);
        break;
    case Kind::Spray:
        stopSpraying(n);
        break;
    case Kind::Custom:
        if (m_hooks.release) m_hooks.release(n);
        break;
    default:
        break;
    }
    Tool_Drag = 0;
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
    // The desk's tag is left alone, so a finished desk is shown again but touchBegan still refuses
    // it.
    desk(n)->setVisible(true);
    toolUp(n)->setPosition(m_scene.parkPosition());
    hitDot(n)->setPosition(m_scene.parkPosition());
}

// --- task rules ---------------------------------------------------------------------

void ToolTasks::pickAndDrop(int n)
{
    const eng::Rect dot = testBox(n);
    for (size_t k = 0; k < size_t(kParts); ++k) {
        eng::Sprite* p = Piece[k];
        if (!p) continue;
        // Piece_Held lets the tool take one piece at a time: where two overlap under it, the lower
        // index wins. A piece goes from in place to held to on the plate, and its tag records
        // which.
        if (dot.intersectsRect(p->getBoundingBox()) && p->getTag() == kPieceInPlace && Piece_Held == 0) {
            kit::playEffect(kPickSound);
            Piece_Held = 1;
            p->setTag(kPieceHeld);
            p->setVisible(false);
            toolUp(n)->setTexture(m_member.loadedTool);
            m_scene.Posi_Part(p, kTouchBurst);
            Plate->setVisible(true);
            continue; // not dropped in the move it was taken
        }
        if (dot.intersectsRect(Plate_Dot->getBoundingBox()) && p->getTag() == kPieceHeld && Piece_Held == 1) {
            kit::playEffect(kDropSound);
            Piece_Held = 0;
            p->setTag(kPieceOnPlate);
            m_scene.Posi_Part(Plate, kTouchBurst);
            plainTool(n);
            Plate_Piece[k]->setVisible(true);
            // Passes 0 because check counts the tags itself, including the one just set.
            check(n, 0);
            if (Task_Step != n) return; // done: the tool is back on its desk
        }
    }
}

void ToolTasks::returnHeldPiece(int n)
{
    // Pieces already on the plate keep their tag and still count. The plate is hidden until the
    // next piece is taken, which shows it again.
    for (eng::Sprite* p : Piece) {
        if (!p || p->getTag() != kPieceHeld) continue;
        plainTool(n);
        p->setVisible(true);
        p->setTag(kPieceInPlace);
        Piece_Held = 0;
        Plate->setVisible(false);
    }
}

void ToolTasks::rubOne(int n)
{
    const Target& t = m_targets[size_t(n - 1)];
    if (!t.hidden) return;
    if (testBox(n).intersectsRect(t.hidden->getBoundingBox()) && t.hidden->getOpacity() != 0) {
        kit::Start_Sound(kRubSound);
        const uint8_t step = task(n).rubStep;
        // Progress is per touch move, not per second. From 255 with a step of 10, 25 moves leave 5
        // and the 26th gives 0.
        t.hidden->setOpacity(rubbed(t.hidden->getOpacity(), step));
        if (t.visible) t.visible->setOpacity(rubbed(t.visible->getOpacity(), step));
        if (t.hidden->getOpacity() == 0) {
            m_scene.Posi_Part(t.hidden, kTouchBurst);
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
    // The sound runs while any stain is under the tool.
    if (std::any_of(Stain.begin(), Stain.end(), under)) {
        kit::Start_Sound(kRubSound);
    } else {
        kit::Stop_Sound();
    }

    for (eng::Sprite* s : Stain) {
        // Skipping stains already at 0 gives each one a single burst. Several stains under the
        // tool fade in the same move.
        if (!under(s)) continue;
        s->setOpacity(rubbed(s->getOpacity(), task(n).rubStep));
        if (s->getOpacity() != 0) continue;
        m_scene.Posi_Part(s, kTouchBurst);
        check(n, 0);
        // check may have completed the task; stop before fading anything more for a task that is
        // over.
        if (Task_Step != n) return;
    }
}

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
    // The flag keeps the puff timer from being scheduled anew on every move; stopSpraying clears
    // it when the tool leaves the target.
    if (Spray_Anim_On == 0) {
        m_scene.schedule([this](float) { sprayStart(); }, kSprayEverySeconds, m_member.sprayStartName);
        Spray_Anim_On = 1;
    }
    ++Spray_Count;
    if (Spray_Count == kSprayMoves) {
        if (m_holder) m_scene.Posi_Part(m_holder, kCleanBurst);
        complete(n);
    }
}

void ToolTasks::stopSpraying(int n)
{
    // Both timers go together. Their callbacks look up the tool through Task_Step, so one left
    // running after completion would change the picture of the next tool.
    m_scene.unschedule(m_member.sprayStartName);
    m_scene.unschedule(m_member.sprayStopName);
    plainTool(n);
    Spray_Anim_On = 0;
}

void ToolTasks::sprayStart()
{
    const int n = Task_Step;
    if (n < 1 || n > taskCount()) return;
    eng::Sprite* tool = toolUp(n);
    tool->setTexture(m_member.sprayingTool);
    kit::playEffect(kSpraySound);
    Spray_Particle = kit::createParticles(kSprayPuff);
    // The puff is a child of the tool, so its point is relative to the tool's picture and it
    // travels with the finger.
    Spray_Particle->setPosition(m_member.sprayPoint);
    tool->addChild(Spray_Particle);
    m_scene.scheduleOnce([this](float) { sprayStop(); }, kSprayPuffSeconds, m_member.sprayStopName);
}

void ToolTasks::sprayStop()
{
    const int n = Task_Step;
    if (n < 1 || n > taskCount()) return;
    plainTool(n);
}

// --- completion -------------------------------------------------------------------------

void ToolTasks::check(int n, int counted)
{
    if (n != Task_Step || n < 1 || n > taskCount()) return;
    // The caller's own count is added to the parts found here, so a part should be reported one
    // way only. Four pieces on the plate plus a count of 1 make 5. Kinds without a case below rely
    // on the caller's count alone.
    int done = counted;
    for (size_t k = 0; k < size_t(kParts); ++k) {
        switch (task(n).kind) {
        case Kind::PickAndDrop:
            done += Piece[k] && Piece[k]->getTag() == kPieceOnPlate;
            break;
        case Kind::RubFive:
            done += Stain[k] && Stain[k]->getOpacity() == 0;
            break;
        case Kind::Custom:
            done += Stain[k] && Stain[k]->getTag() == kSpotTreated;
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
    if (n != Task_Step || n < 1 || n > taskCount()) return;
    kit::Stop_Sound();
    desk(n)->setTag(kDeskDone);
    m_scene.Posi_Part(m_scene.backgroundSprite(), kCleanBurst);
    m_scene.Vocal_Sound();
    // Done before Task_Step moves on and before the hook, so the level's next step starts with the
    // tool back on its desk.
    returnTool(n);
    switch (task(n).kind) {
    case Kind::PickAndDrop:
        Plate->setVisible(false);
        break;
    case Kind::Spray:
        stopSpraying(n);
        break;
    default:
        break;
    }
    Tool_Drag = 0;
    // After the last task this is taskCount() + 1, which the range checks treat as nothing on
    // offer. The looping rules also compare it with their own n to learn that the task has ended.
    Task_Step = n + 1;

    if (task(n).handOver == HandOver::PauseStep) {
        // The level takes over from here, and no hint appears unless its hook shows one.
        if (m_hooks.pauseStep) m_hooks.pauseStep(n);
    } else {
        showHint(n + 1);
    }
}

void ToolTasks::pauseInput()
{
    // Only event listeners are paused. Timers and actions go on, which the levels rely on to
    // schedule the step that turns input on again.
    eng::Engine::get()->events().pauseEventListenersForTarget(&m_scene);
}

void ToolTasks::resumeInput()
{
    eng::Engine::get()->events().resumeEventListenersForTarget(&m_scene);
}
