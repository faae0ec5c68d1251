// The tool mechanic on a stage of the test's own: all it asks of a level is
// what kit::ToolStage offers, and the stage sees each call in order.
#include "kit/tools/ToolTasks.h"
#include "tests/kit/tools/RecordingStage.h"
#include "tests/support/EngineFixture.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using toolstest::RecordingStage;
using Kind = kit::ToolTasks::Kind;

// Two rub tasks: the first hands over with a hint, the second to the level.
const kit::ToolTasks::Member kTable{
    .deskFormat = "Desk_%d.png",
    .toolUpFormat = "Tool_%d.png",
    .tasks =
        {
            {.kind = Kind::RubOne,
             .toolAnchor = {0.5f, 0.5f},
             .dotOffset = {0, 0},
             .rubStep = 255,
             .hintTarget = {400, 300}},
            {.kind = Kind::RubOne,
             .toolAnchor = {0.5f, 0.5f},
             .dotOffset = {0, 0},
             .rubStep = 255,
             .hintTarget = {600, 300},
             .handOver = kit::ToolTasks::HandOver::PauseStep},
        },
};

class ToolTasksOnAStage : public testsupport::EngineFixture {
protected:
    void SetUp() override
    {
        makeEngine({1365, 768}); // a wide window: design units differ from the stage's
        for (const char* name : {"Desk_1.png", "Desk_2.png", "Tool_1.png", "Tool_2.png"})
            picture(name, 60, 60);
        picture("Tool_Panel.png", 100, 500);
        picture("dott_sprite.png", 10, 10);
        picture("Target.png", 100, 100);
        stage = RecordingStage::create();
        scene->addChild(stage);
        tools = std::make_unique<kit::ToolTasks>(*stage, kTable);
        tools->reset();
        for (int n = 1; n <= 2; ++n) {
            target[n - 1] = eng::Sprite::create("Target.png");
            target[n - 1]->setPosition(stage->D(kTable.tasks[size_t(n - 1)].hintTarget));
            stage->addChild(target[n - 1]);
            tools->bindTarget(n, target[n - 1]);
        }
        kit::ToolTasks::Hooks hooks;
        hooks.pauseStep = [this](int task) { stage->calls.push_back("pause step " + std::to_string(task)); };
        tools->setHooks(std::move(hooks));
        tools->build();
    }
    void TearDown() override
    {
        tools.reset();
        EngineFixture::TearDown();
    }
    /// Takes tool n from its desk and drags it over `to` (design units).
    void dragTo(int n, eng::Vec2 to)
    {
        stage->finger = stage->D(kTable.tray.desks[size_t(n - 1)]);
        tools->touchBegan();
        stage->finger = stage->D(to);
        tools->touchMoved();
    }

    RecordingStage* stage = nullptr;
    std::unique_ptr<kit::ToolTasks> tools;
    eng::Sprite* target[2] = {};
};

TEST_F(ToolTasksOnAStage, BuildsTheTrayOnTheStageInDesignUnits)
{
    EXPECT_EQ(stage->added, 1 + 2 * 3) << "the tray, and a desk, a tool and a hit dot per task";
    EXPECT_EQ(tools->tray()->getParent(), stage);
    EXPECT_EQ(tools->tray()->getPosition(), stage->D(kTable.tray.at));
    EXPECT_FLOAT_EQ(tools->tray()->getScaleX(), stage->getPS());
    for (int n = 1; n <= 2; ++n) {
        EXPECT_EQ(tools->desk(n)->getPosition(), stage->D(kTable.tray.desks[size_t(n - 1)])) << n;
        EXPECT_EQ(tools->toolUp(n)->getPosition(), stage->parkPosition()) << n;
        EXPECT_EQ(tools->desk(n)->getTag(), kit::ToolTasks::kDeskReady) << n;
    }
    EXPECT_TRUE(stage->calls.empty());
}

TEST_F(ToolTasksOnAStage, ATaskDoneIsPraisedAndHandsOverThroughTheStage)
{
    // Only the offered desk gives a tool.
    stage->finger = stage->D(kTable.tray.desks[1]);
    tools->touchBegan();
    EXPECT_EQ(tools->toolDrag(), 0);

    dragTo(1, kTable.tasks[0].hintTarget);
    EXPECT_EQ(stage->calls,
              (std::vector<std::string>{"park hint", "burst node Touch_Part.plist", "burst scene ALL_Clean.plist",
                                        "praise", "path 956,380>600,300 rub"}));
    EXPECT_EQ(tools->taskStep(), 2);
    EXPECT_EQ(tools->toolDrag(), 0);
    EXPECT_EQ(tools->desk(1)->getTag(), kit::ToolTasks::kDeskDone);
    EXPECT_EQ(tools->toolUp(1)->getPosition(), stage->parkPosition()) << "the tool is back on its desk";

    // The second hands over to the level instead of a hint.
    stage->calls.clear();
    dragTo(2, kTable.tasks[1].hintTarget);
    EXPECT_EQ(stage->calls, (std::vector<std::string>{"park hint", "burst node Touch_Part.plist",
                                                      "burst scene ALL_Clean.plist", "praise", "pause step 2"}));
    EXPECT_EQ(tools->taskStep(), 3);
}

TEST_F(ToolTasksOnAStage, TheHintComesBackSixSecondsAfterTheToolGoesBackUnlessItIsTakenAgain)
{
    auto takeAndLift = [this] {
        stage->finger = stage->D(kTable.tray.desks[0]);
        tools->touchBegan();
        tools->touchEnded();
    };
    const std::string hint1 = "path 956,480>400,300 rub";
    takeAndLift(); // a tap on the desk
    stage->calls.clear();
    advance(kit::ToolTasks::kHintReturnSeconds - 0.1);
    EXPECT_TRUE(stage->calls.empty());
    advance(0.2);
    EXPECT_EQ(stage->calls, std::vector<std::string>{hint1});

    // Taken again before the 6 s are up: no hint over the tool in the finger,
    // however long it is held; the count starts again when it goes back.
    takeAndLift();
    advance(3);
    stage->calls.clear();
    stage->finger = stage->D(kTable.tray.desks[0]);
    tools->touchBegan();
    advance(kit::ToolTasks::kHintReturnSeconds * 2);
    EXPECT_EQ(stage->calls, std::vector<std::string>{"park hint"});
    tools->touchEnded();
    advance(kit::ToolTasks::kHintReturnSeconds + 0.1);
    EXPECT_EQ(stage->calls.back(), hint1);

    // Never during a sequence of the level.
    takeAndLift();
    tools->pauseInput();
    stage->calls.clear();
    advance(kit::ToolTasks::kHintReturnSeconds * 2);
    EXPECT_EQ(stage->calls, std::vector<std::string>{}) << "input held";
}

TEST_F(ToolTasksOnAStage, AnAutomaticSequenceHoldsInputUntilItsStepRuns)
{
    eng::Node* mover = target[0];
    int ran = 0;
    tools->holdWhileMoving(mover, {100, 100}, 1, "Step_Key", [&](float) {
        ++ran;
        tools->resumeInput();
    });
    EXPECT_EQ(stage->calls, (std::vector<std::string>{"hold", "once Step_Key"}));
    advance(0.5);
    EXPECT_EQ(ran, 0);
    advance(0.5 + kTick);
    EXPECT_EQ(ran, 1);
    EXPECT_EQ(stage->calls.back(), "release");
    EXPECT_EQ(mover->getPosition(), stage->D({100, 100}));
}

} // namespace
