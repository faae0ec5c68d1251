#pragma once
#include "engine/base/Types.h"

#include <cstdint>

namespace eng {
class Sprite;
} // namespace eng

namespace kit {

class ToolStage;

/// What the three tool mechanics (the tray of tools, the chooser, the serving)
/// share: the stage they play on, the two numbers that drive them and the
/// offered step. Task_Step says which step is offered and Tool_Drag what is
/// in the finger (each mechanic documents its own values). A touch on the
/// offered item takes it: "Tap_1.mp3", the hint hand parked and its comeback
/// called off, then the mechanic's own part. A touch on another item of the
/// tray answers "not yet" where the mechanic says so. After an item goes
/// back the hint shows again once nothing has been taken for a while.
///
/// A level hosts any number of mechanics (kit::ToolLevel) and hands each its
/// touches; a mechanic reaches the level only through its ToolStage and lives
/// as long as the level layer that owns it.
class ToolMechanic {
public:
    /// The starting state.
    virtual void reset() = 0;

    // The level's touch hooks; the stage has stored the touch point.
    void touchBegan();
    virtual void touchMoved() {}
    virtual void touchEnded() {}
    /// Whether the touch that just began is the mechanic's: something in the
    /// finger, or the finger on its tray.
    virtual bool tookTouch() const = 0;

    int32_t toolDrag() const { return Tool_Drag; }
    int32_t taskStep() const { return Task_Step; }

    /// The hint shows again this long after an item went back.
    static constexpr float kHintReturnSeconds = 6;

protected:
    /// `hintReturnKey` names the schedule of the hint's comeback (null: the
    /// mechanic has none). `stage` must outlive the mechanic.
    ToolMechanic(ToolStage& stage, int32_t firstStep, const char* hintReturnKey)
        : m_stage(stage), Task_Step(firstStep), m_hintReturnKey(hintReturnKey)
    {
    }
    ~ToolMechanic() = default;

    /// The number of the item offered now, or 0.
    virtual int offered() const = 0;
    /// Whether the finger at `at` (stage units) takes offered item `n`.
    virtual bool takes(int n, eng::Vec2 at) const = 0;
    /// The mechanic's part once item `n` is taken.
    virtual void took(int n) = 0;
    /// Items on the tray that answer "not yet" when touched out of turn:
    /// how many, and item `k` (null: none).
    virtual int answeringCount() const { return 0; }
    virtual eng::Sprite* answering(int /*k*/) const { return nullptr; }
    /// Runs before anything else on every touch that begins.
    virtual void anyTouch() {}
    /// The hint hand for offered item `n`.
    virtual void showHint(int n) = 0;

    /// The hint again after kHintReturnSeconds, unless by then something is
    /// in the finger, input is held or nothing is offered.
    void armHintReturn();
    void cancelHintReturn();
    /// The stage's input off (an automatic sequence runs; the hint's comeback
    /// is called off) or on again.
    void holdInput(bool held);

    ToolStage& m_stage;
    int32_t Tool_Drag = 0;
    int32_t Task_Step;

private:
    const char* m_hintReturnKey;
    bool m_inputHeld = false;
};

} // namespace kit
