#pragma once
#include "engine/base/Types.h"
#include "kit/DesignSpace.h"

#include <functional>
#include <vector>

namespace eng {
class Node;
} // namespace eng

namespace kit {

/// The stage's layout as a value: what a mechanic needs to lay its nodes
/// out in design units on a stage.
struct StageScale {
    Layout layout;
    /// The position factors and the pictures' one scale.
    float sx = 1, sy = 1, ps = 1;

    StageScale() = default;
    explicit StageScale(const Layout& l) : layout(l), sx(l.sx), sy(l.sy), ps(l.ps) {}

    /// Design point to a position on the stage.
    eng::Vec2 D(eng::Vec2 p) const { return layout.D(p); }
    /// Where nodes out of play wait.
    eng::Vec2 park() const { return D({kParkX, kParkY}); }
    /// Gives a node the pictures' scale.
    void apply(eng::Node* n) const { n->setScale(ps); }
};

/// What a level's tool mechanic (the tray of tools, the chooser, the serving
/// tasks) needs from the level it plays on, and nothing more. The level frame
/// implements it over its layer; the mechanic keeps its own state and reaches
/// the level only through these calls.
class ToolStage {
public:
    /// The scale factors, fixed once the level has measured its design space.
    virtual StageScale stageScale() const = 0;
    /// Where the last touch was, in the stage's units.
    virtual eng::Vec2 stageTouch() const = 0;
    /// Puts `node` on the stage at `z` (keeping its tag); the stage owns it from then on.
    virtual void addToStage(eng::Node* node, int z) = 0;
    /// Runs `step` on the stage under `key`: once after `seconds`, or every
    /// `seconds` until unscheduled. It dies with the stage.
    virtual void stageOnce(std::function<void(float)> step, float seconds, const char* key) = 0;
    virtual void stageEvery(std::function<void(float)> step, float seconds, const char* key) = 0;
    virtual void stageUnschedule(const char* key) = 0;
    /// The stage's touch and key listeners off (an automatic sequence runs) or on again.
    virtual void holdInput(bool held) = 0;

    /// The hint hand: looping from design point `from` to `to`, pulsing at `at`, parked.
    virtual void hintSlide(eng::Vec2 from, eng::Vec2 to) = 0;
    virtual void hintPulse(eng::Vec2 at) = 0;
    /// The hint hand along design points, with a scrub at the last (HintHand::path).
    virtual void hintPath(const std::vector<eng::Vec2>& points, bool rub) = 0;
    virtual void hintPark() = 0;
    /// A particle burst from `file` at `at`'s position, above the popup; null
    /// `at`: over the whole scene (at its background).
    virtual void burst(eng::Node* at, const char* file) = 0;
    /// The praise voice of a finished task.
    virtual void praise() = 0;

protected:
    ~ToolStage() = default;
};

} // namespace kit
