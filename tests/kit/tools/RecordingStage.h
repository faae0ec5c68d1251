/*
 * Stands in for a level when a tool mechanic is tested alone. Hints, bursts, praise, input holds
 * and timer requests become short text lines in one list, so a test can compare a whole sequence
 * at once. Timers are also really scheduled, so their steps run as the test advances time. The
 * test sets the finger position before it passes a touch to the mechanic, which reads it back from
 * here.
 */
#pragma once
// A stage of the tests' own for the tool mechanics: a plain layer that notes
// every call a mechanic makes of it, in order.
#include "engine/base/Log.h"
#include "kit/DesignSpace.h"
#include "kit/tools/ToolStage.h"

#include <string>
#include <vector>

namespace toolstest {

/// A plain layer as the stage, noting every call the mechanic makes.
class RecordingStage : public kit::Factories<RecordingStage, kit::DesignLayer>, public kit::ToolStage {
public:
    bool init() override
    {
        if (!eng::Layer::init()) return false;
        measureDesignSpace();
        return true;
    }

    kit::StageScale stageScale() const override { return kit::StageScale(layout()); }
    eng::Vec2 stageTouch() const override { return finger; }
    void addToStage(eng::Node* node, int z) override
    {
        addChild(node, z);
        // Counts only what comes through this call; nodes a test adds with addChild are left out.
        ++added;
    }
    void stageOnce(std::function<void(float)> step, float seconds, const char* key) override
    {
        calls.push_back(std::string("once ") + key);
        scheduleOnce(std::move(step), seconds, key);
    }
    void stageEvery(std::function<void(float)> step, float seconds, const char* key) override
    {
        calls.push_back(std::string("every ") + key);
        schedule(std::move(step), seconds, key);
    }
    // Leaves no line in calls, so an expected list never shows a cancelled timer.
    void stageUnschedule(const char* key) override { unschedule(key); }
    void holdInput(bool held) override { calls.push_back(held ? "hold" : "release"); }
    void hintSlide(eng::Vec2 from, eng::Vec2 to) override
    {
        calls.push_back(eng::format("slide %g,%g>%g,%g", from.x, from.y, to.x, to.y));
    }
    void hintPulse(eng::Vec2 at) override { calls.push_back(eng::format("pulse %g,%g", at.x, at.y)); }
    void hintPath(const std::vector<eng::Vec2>& points, bool rub) override
    {
        std::string line = "path";
        // The first point follows a space and later ones a ">", as in "path 956,380>600,300 rub".
        for (size_t k = 0; k < points.size(); ++k)
            line += eng::format(k ? ">%g,%g" : " %g,%g", points[k].x, points[k].y);
        calls.push_back(line + (rub ? " rub" : ""));
    }
    void hintPark() override { calls.push_back("park hint"); }
    void burst(eng::Node* at, const char* file) override
    {
        // Without a node the line says "scene", so tests can tell the two kinds of burst apart.
        calls.push_back(std::string("burst ") + (at ? "node " : "scene ") + file);
    }
    void praise() override { calls.push_back("praise"); }

    eng::Vec2 finger;
    int added = 0;
    std::vector<std::string> calls;
};

} // namespace toolstest
