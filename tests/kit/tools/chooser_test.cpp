// The chooser on a stage of the test's own: the steps it offers, the rows it
// opens and closes, and its tray's pages.
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "kit/tools/Chooser.h"
#include "tests/kit/tools/RecordingStage.h"
#include "tests/support/EngineFixture.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

using toolstest::RecordingStage;

// Three categories are the least that let a page size of 2 fill one page and start another. The %d
// in a format takes a number from 1: the variant for thumbs and scene pictures, the category for
// buttons.
kit::Chooser::Member table(int pageSize)
{
    return {
        .tray = "Tray.png",
        .trayAt = {1024, 300},
        .trayAnchor = {1, 0.5f},
        .buttonFormat = "Button_%d.png",
        .pageSize = pageSize,
        .rowPanel = "Panel.png",
        .rowPanelAt = {512, 0},
        .rowAt = {512, 80},
        .rowParkedAt = {1536, 80},
        .rowView = {520, 100},
        .rowInner = {1040, 50},
        .rowInnerX = -510,
        .firstColumn = 60,
        .columnStep = 130,
        .thumbY = 50,
        .slideSeconds = 1,
        .closeButton = "Close.png",
        .closeAt = {820, 125},
        .closeParkedAt = {5000, 5000},
        .categories =
            {
                {{975, 450}, "Thumb_A%d.png", "Scene_A%d.png", "A.mp3"},
                {{975, 300}, "Thumb_B%d.png", "Scene_B%d.png", "B.mp3"},
                {{975, 150}, "Thumb_C%d.png", "Scene_C%d.png", "C.mp3"},
            },
    };
}

class ChooserOnAStage : public testsupport::EngineFixture {
protected:
    // Creates every picture the table names before the chooser builds its rows and tray from them.
    // It replaces member before chooser, so a test that calls it again must reset the old chooser
    // first.
    void make(int pageSize)
    {
        for (const char* name : {"Tray.png", "Panel.png", "Close.png"})
            picture(name, 100, 100);
        for (const char* c : {"A", "B", "C"}) {
            for (int v = 1; v <= kit::Chooser::kVariants; ++v) {
                picture(eng::format("Thumb_%s%d.png", c, v), 60, 60);
                picture(eng::format("Scene_%s%d.png", c, v), 80, 80);
            }
        }
        for (int k = 1; k <= 3; ++k)
            picture(eng::format("Button_%d.png", k), 60, 60);
        member = std::make_unique<kit::Chooser::Member>(table(pageSize));
        stage = RecordingStage::create();
        scene->addChild(stage);
        chooser = std::make_unique<kit::Chooser>(*stage, *member);
        chooser->reset();
        chooser->setHooks({.finished = [this] { ++finished; }});
        chooser->buildRows();
        chooser->buildTray();
    }
    void TearDown() override
    {
        // The chooser works on the stage, so it goes before the fixture takes the engine down.
        chooser.reset();
        EngineFixture::TearDown();
    }
    void tapButton(int k)
    {
        // Puts the finger exactly on the button wherever it is now, even if it is parked.
        stage->finger = chooser->button(k)->getPosition();
        chooser->touchBegan();
    }
    bool placed(int k) const
    {
        // Categories count from 0 and buttons from 1. D() turns the table's design units into the
        // stage's.
        return chooser->button(k)->getPosition() == stage->D(member->categories[size_t(k - 1)].buttonAt);
    }

    std::unique_ptr<kit::Chooser::Member> member;
    RecordingStage* stage = nullptr;
    std::unique_ptr<kit::Chooser> chooser;
    int finished = 0;
};

TEST_F(ChooserOnAStage, EachCategoryIsOfferedOpenedAndClosedInTurnOnPagesOfTheTray)
{
    make(2);
    EXPECT_TRUE(placed(1) && placed(2));
    EXPECT_EQ(chooser->button(3)->getPosition(), stage->parkPosition()) << "on the second page";

    // A plain number k means category k is offered, and k * 10 + 1 that its row is open: 1, 11, 2,
    // 21 and so on. The final 4 is one past the last category.
    std::vector<int> steps{chooser->taskStep()};
    for (int k = 1; k <= 3; ++k) {
        tapButton(k);
        steps.push_back(chooser->taskStep());
        chooser->choose(k, 1);
        // No time is advanced in this loop, so the steps change at the call itself and not when
        // the one-second slide ends.
        chooser->closeClicked();
        steps.push_back(chooser->taskStep());
        // Closing the second row finishes the first page, so button 3 comes in and button 1 is
        // parked.
        if (k == 2) {
            EXPECT_TRUE(placed(3)) << "the second page follows the first";
            EXPECT_EQ(chooser->button(1)->getPosition(), stage->parkPosition());
        }
    }
    EXPECT_EQ(steps, (std::vector<int>{1, 11, 2, 21, 3, 31, 4}));
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(chooser->button(3)->getPosition(), stage->parkPosition()) << "the tray goes when all is done";
}

TEST_F(ChooserOnAStage, OnlyTheOfferedButtonOpensItsRow)
{
    make(3);
    // All three buttons are in view with this page size, but only category 1 is offered, so the
    // tap changes nothing.
    tapButton(2);
    EXPECT_EQ(chooser->taskStep(), 1);
    chooser->choose(2, 1);
    EXPECT_EQ(chooser->taskStep(), 1) << "a closed row takes no choice";
    tapButton(1);
    EXPECT_EQ(chooser->taskStep(), kit::Chooser::openState(1));
    tapButton(1);
    EXPECT_EQ(chooser->taskStep(), kit::Chooser::openState(1)) << "an open row is not opened again";
}

TEST_F(ChooserOnAStage, ATableWithoutAPageSizeShowsEveryButtonOnOnePage)
{
    for (int pageSize : {0, -1}) {
        SCOPED_TRACE(pageSize);
        make(pageSize);
        EXPECT_TRUE(placed(1) && placed(2) && placed(3));
        for (int k = 1; k <= 3; ++k) {
            tapButton(k);
            // Closed without choosing a variant: the chooser still moves on to the next category.
            chooser->closeClicked();
            // There is no button 4 to look for after the last category.
            if (k < 3) {
                EXPECT_TRUE(placed(k + 1));
            }
        }
        EXPECT_EQ(chooser->taskStep(), 4);
        EXPECT_EQ(finished, 1);
        // make() does not clear this count, and the next page size expects exactly one finish
        // again.
        finished = 0;
        // The old chooser goes first, while the stage and the table it was built on still exist.
        chooser.reset();
        stage->removeFromParent();
    }
}

} // namespace
