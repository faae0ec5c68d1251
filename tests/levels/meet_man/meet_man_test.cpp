// Level 6: the three tools dropped on the sleeping prince in order, the heart
// that fills while the first works, the second that stays in place, the third
// that plays its two pictures, input off during both automatic phases, the tray
// fading, the awake prince and the nine lines, and the popup; then the whole
// level from its walkthrough script, with sound on and off.
#include "app/Globals.h"
#include "engine/platform/headless/Script.h"
#include "engine/scene/ClippingNode.h"
#include "levels/Meet_Man.h"
#include "tests/kit/KitTest.h"
#include "tests/levels/LevelTest.h"

#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <sstream>

using kittest::kFrame;
using kittest::pictureOf;
using testsupport::GameHarness;

namespace {

using leveltest::expectNear;

using leveltest::kTol;
constexpr double kWork = 5;     // the automatic phases of tools 1 and 3
constexpr double kTrayFade = 2; // from the last task to the first line

const eng::Vec2 kDesks[] = {{362, 69}, {512, 69}, {662, 69}};
const eng::Vec2 kTargets[] = {{640, 214}, {755, 255}, {692, 268}};
// Far from every target and desk.
constexpr eng::Vec2 kNowhere{150, 650};

class MeetMan : public ::testing::Test {
protected:
    void SetUp() override { start(); }
    // MUSIC is a global that outlives the harness. Putting it back here keeps a test that left it
    // at 0, or stopped early on a failed ASSERT, from silencing the tests that run after it.
    void TearDown() override { MUSIC = 1; }
    void start(eng::Size window = {1024, 768})
    {
        s = nullptr;
        // The old harness is destroyed before the new one is built; a plain assignment would
        // construct the second while the first still lived. The screen pointer is cleared first
        // because the level it pointed to goes with the harness.
        h.reset();
        h = std::make_unique<GameHarness>(kittest::startAt("Meet_Man", 3, window));
        s = kittest::firstFrame<Meet_Man>(*h);
        ASSERT_NE(s, nullptr);
    }
    // The three touch helpers take design units and convert them here, so tests never mix the two
    // coordinate systems.
    void down(eng::Vec2 d) { h->down(s->D(d).x, s->D(d).y); }
    void move(eng::Vec2 d) { h->move(s->D(d).x, s->D(d).y); }
    void up(eng::Vec2 d) { h->up(s->D(d).x, s->D(d).y); }
    /// Takes tool n and drags it onto its target in one-frame steps.
    void drop(int n)
    {
        down(kDesks[n - 1]);
        // The detour lifts the tool clear of its desk without touching a target, so that the
        // second move is the one that makes the hit. No lift is sent at the end: the finger is
        // still down when this returns, and a test that wants a release must call up() itself.
        move(kNowhere);
        h->step();
        move(kTargets[n - 1]);
        h->step();
    }

    std::unique_ptr<GameHarness> h;
    Meet_Man* s = nullptr;
};

TEST_F(MeetMan, LayoutAtCreation)
{
    // In a wide window too: every top-level node is scaled by (sx, sy).
    for (eng::Size window : {eng::Size{1024, 768}, eng::Size{1280, 720}}) {
        SCOPED_TRACE(window.width);
        start(window);
        const kit::ToolTasks& t = s->tools();
        EXPECT_EQ(pictureOf(t.tray()), "Talk_Panel_1.png");
        expectNear(t.tray()->getPosition(), s->D(512, 14), "tray");
        EXPECT_EQ(t.tray()->getAnchorPoint(), (eng::Vec2{0.5f, 0}));
        for (int n = 1; n <= Meet_Man::kTools; ++n) {
            SCOPED_TRACE(n);
            EXPECT_EQ(pictureOf(t.desk(n)), eng::format("MM_Tool_Desk_%d.png", n));
            expectNear(t.desk(n)->getPosition(), s->D(kDesks[n - 1]), "desk");
            EXPECT_EQ(t.desk(n)->getTag(), kit::ToolTasks::kDeskReady);
            EXPECT_EQ(t.desk(n)->getLocalZOrder(), 5);
            EXPECT_EQ(t.toolUp(n)->getPosition(), s->parkPosition());
            EXPECT_EQ(t.hitDot(n)->getPosition(), s->parkPosition());
            EXPECT_EQ(t.hitDot(n)->getLocalZOrder(), -1);
            EXPECT_EQ(t.hitDot(n)->getScaleX(), s->getPS());
            EXPECT_EQ(pictureOf(s->toolInPlace(n)), eng::format("MM_Tool_Up_%d.png", n));
            expectNear(s->toolInPlace(n)->getPosition(), s->D(kTargets[n - 1]), "in place");
            EXPECT_FALSE(s->toolInPlace(n)->isVisible());
            EXPECT_EQ(s->toolInPlace(n)->getLocalZOrder(), 10);
            EXPECT_EQ(pictureOf(s->targetDot(n)), "dott_sprite.png");
            expectNear(s->targetDot(n)->getPosition(), s->D(kTargets[n - 1]), "target");
            EXPECT_EQ(s->targetDot(n)->getTag(), Meet_Man::kTargetOpen);
            EXPECT_EQ(s->targetDot(n)->getLocalZOrder(), -1);
            const eng::Vec2 anchor = n == 1 ? eng::Vec2{0.8f, 0.1f} : eng::Vec2{0.5f, 0.5f};
            EXPECT_EQ(t.toolUp(n)->getAnchorPoint(), anchor);
            EXPECT_EQ(s->toolInPlace(n)->getAnchorPoint(), anchor);
        }
        EXPECT_TRUE(s->sleepingPrince()->isVisible());
        expectNear(s->sleepingPrince()->getPosition(), s->D(450, 200), "sleeping prince");
        EXPECT_FALSE(s->princeHolder()->isVisible());
        EXPECT_EQ(s->princeHolder()->getOpacity(), 0);
        expectNear(s->princeHolder()->getPosition(), s->D(612, 300), "prince");
        EXPECT_TRUE(s->mermaidHolder()->isVisible());
        expectNear(s->mermaidHolder()->getPosition(), s->D(412, 350), "mermaid");
        EXPECT_FALSE(s->heartBack()->isVisible());
        EXPECT_FALSE(s->heartClip()->isVisible());
        expectNear(s->heartBack()->getPosition(), s->D(650, 300), "heart back");
        expectNear(s->heartFill()->getPosition(), s->D(650, 120), "heart fill");
        EXPECT_EQ(s->heartClip()->getLocalZOrder(), 6);
        EXPECT_EQ(pictureOf(s->mermaidEyes()), "MM_C2_Eyes.png");
        EXPECT_FALSE(s->princeEyelid()->isVisible());
        EXPECT_EQ(s->taskStep(), 1);
        EXPECT_EQ(s->toolDrag(), 0);
    }
}

TEST_F(MeetMan, FirstHintBlinksAndSway)
{
    // The hand leaves desk 1 and is half way to target 1 after 0.5 s.
    expectNear(s->hintHand()->getPosition(), s->D(kDesks[0]), "hint start", 5);
    h->advanceTo(0.5);
    // Half way from desk 1 at (362, 50) to target 1 at (640, 214) is (501, 132). The tolerance of
    // 5 absorbs the distance the hand covers in a frame or so.
    expectNear(s->hintHand()->getPosition(), s->D((kDesks[0].x + kTargets[0].x) / 2, (kDesks[0].y + kTargets[0].y) / 2),
               "hint half way", 5);
    // Prince's eyelid closes at 1 s, the mermaid's eyes at 2 s; each for 0.2 s.
    h->advanceTo(1.1);
    // The two blink by different means: the prince has a separate eyelid that is shown and hidden,
    // while the mermaid's eyes change picture. Hence one check on visibility and one on the file
    // name.
    EXPECT_TRUE(s->princeEyelid()->isVisible());
    EXPECT_EQ(pictureOf(s->mermaidEyes()), "MM_C2_Eyes.png");
    h->advanceTo(1.3);
    EXPECT_FALSE(s->princeEyelid()->isVisible());
    h->advanceTo(2.1);
    EXPECT_EQ(pictureOf(s->mermaidEyes()), "MM_C2_Close.png");
    h->advanceTo(2.3);
    EXPECT_EQ(pictureOf(s->mermaidEyes()), "MM_C2_Eyes.png");
    // At 2 s every swaying part has turned to its first angle.
    struct Sway {
        const char* what;
        const eng::Node* node;
        float at2s;
    };
    // The clock already stands at 2.3 s and cannot go back, so the sway is read on a fresh level.
    // The table of nodes is built after this call because the earlier nodes are gone.
    start();
    h->advanceTo(2 + kFrame);
    for (const Sway& w :
         {Sway{"prince face", s->princeFace(), 2}, Sway{"prince leg", s->princeRightLeg(), 2},
          Sway{"prince shoulder", s->princeShoulder(), 2}, Sway{"prince hand", s->princeHand(), 2},
          Sway{"mermaid face", s->mermaidFace(), -2}, Sway{"mermaid left hand", s->mermaidHand(true), 2},
          Sway{"mermaid right hand", s->mermaidHand(false), -2}})
        EXPECT_NEAR(w.node->getRotation(), w.at2s, 0.05f) << w.what;
    // At 4 s the parts have separated: the leg goes straight from 2 to -2 degrees, while the face
    // has come back to 0 and is still on its way.
    h->advanceTo(4 + kFrame);
    EXPECT_NEAR(s->princeRightLeg()->getRotation(), -2, 0.05f) << "the leg swings to the other side";
    EXPECT_NEAR(s->princeFace()->getRotation(), 0, 0.05f);
}

TEST_F(MeetMan, OnlyTheOfferedDeskAnswers)
{
    // Desks 2 and 3 do nothing while task 1 is offered.
    for (int n : {2, 3}) {
        down(kDesks[n - 1]);
        move(kTargets[n - 1]);
        up(kTargets[n - 1]);
        EXPECT_EQ(s->toolDrag(), 0) << n;
        EXPECT_EQ(s->targetDot(n)->getTag(), Meet_Man::kTargetOpen) << n;
        EXPECT_TRUE(s->tools().desk(n)->isVisible()) << n;
    }
    EXPECT_NE(s->hintHand()->getPosition(), s->parkPosition()) << "the hint still runs";

    // Desk 1: taken with the tap sound, the hint parks, the tool and dot follow the finger.
    const size_t mark = h->effectFiles().size();
    down(kDesks[0]);
    EXPECT_EQ(s->toolDrag(), 1);
    EXPECT_EQ(leveltest::effectsSince(*h, mark), std::vector<std::string>{"Tap_1.mp3"});
    EXPECT_EQ(s->hintHand()->getPosition(), s->parkPosition());
    move(kNowhere);
    EXPECT_FALSE(s->tools().desk(1)->isVisible());
    expectNear(s->tools().toolUp(1)->getPosition(), s->D(kNowhere), "tool");
    expectNear(s->tools().hitDot(1)->getPosition(), s->D(kNowhere), "dot follows with no offset");

    // Released short: back to the desk, the voice slot stopped, the hint stays parked.
    VocalSoundFlag = 1;
    up(kNowhere);
    EXPECT_EQ(VocalSoundFlag, 0);
    EXPECT_EQ(s->toolDrag(), 0);
    EXPECT_TRUE(s->tools().desk(1)->isVisible());
    EXPECT_EQ(s->tools().toolUp(1)->getPosition(), s->parkPosition());
    EXPECT_EQ(s->tools().hitDot(1)->getPosition(), s->parkPosition());
    h->advance(1);
    EXPECT_EQ(s->hintHand()->getPosition(), s->parkPosition());
    EXPECT_EQ(s->taskStep(), 1);

    // It can be tried again at once.
    drop(1);
    EXPECT_EQ(s->targetDot(1)->getTag(), Meet_Man::kTargetReached);
    EXPECT_EQ(s->tools().desk(1)->getTag(), kit::ToolTasks::kDeskDone);
}

TEST_F(MeetMan, FirstToolFillsTheHeartWithInputOff)
{
    drop(1);
    const double dropAt = h->now() - kFrame;
    const kit::ToolTasks& t = s->tools();
    EXPECT_EQ(VocalSoundFlag, 1);
    const int64_t bubbles = kittest::effectId(*h, "Bubble_SFX.mp3");
    ASSERT_GE(bubbles, 0);
    EXPECT_TRUE(h->events("effect").back().flag("loop"));
    EXPECT_EQ(t.toolUp(1)->getPosition(), s->parkPosition());
    EXPECT_EQ(t.hitDot(1)->getPosition(), s->parkPosition());
    EXPECT_TRUE(s->toolInPlace(1)->isVisible());
    EXPECT_TRUE(s->heartBack()->isVisible());
    EXPECT_TRUE(s->heartClip()->isVisible());

    // Half way the fill has risen half way.
    h->advanceTo(dropAt + kWork / 2);
    expectNear(s->heartFill()->getPosition(), s->D(650, 210), "half full", 3);
    // Input is off: neither the back button nor a lift answer.
    const size_t switches = kittest::sceneSwitches(*h).size();
    h->tap(s->D(74, 600).x, s->D(74, 600).y);
    up(kNowhere);
    h->advance(1);
    EXPECT_EQ(kittest::sceneSwitches(*h).size(), switches);
    EXPECT_EQ(s->toolDrag(), 1);

    h->advanceTo(dropAt + kWork - 2 * kFrame);
    EXPECT_EQ(s->taskStep(), 1);
    h->advanceTo(dropAt + kWork + kFrame);
    EXPECT_EQ(s->taskStep(), 2);
    EXPECT_EQ(s->toolDrag(), 0);
    expectNear(s->heartFill()->getPosition(), s->D(650, 300), "full, and it stays there");
    EXPECT_FALSE(s->heartBack()->isVisible());
    EXPECT_FALSE(s->heartClip()->isVisible());
    EXPECT_FALSE(s->toolInPlace(1)->isVisible());
    EXPECT_TRUE(t.desk(1)->isVisible());
    EXPECT_EQ(t.desk(1)->getTag(), kit::ToolTasks::kDeskDone);
    EXPECT_EQ(VocalSoundFlag, 0);
    EXPECT_GE(kittest::stopTime(*h, bubbles), dropAt + kWork - kTol);
    EXPECT_EQ(h->effectFiles().back().substr(0, 8), "Vocal_S_");
    // The hint now runs from desk 2 to target 2, and desk 1 is done.
    EXPECT_GT(s->hintHand()->getNumberOfRunningActions(), 0u);
    expectNear(s->hintHand()->getPosition(), s->D(kDesks[1]), "hint 2", 20);
    down(kDesks[0]);
    EXPECT_EQ(s->toolDrag(), 0);
    up(kDesks[0]);
}

TEST_F(MeetMan, SecondToolCompletesOnTheDropAndStaysUntilTheThirdEnds)
{
    s->Comp_T1();
    ASSERT_EQ(s->taskStep(), 2);
    drop(2);
    EXPECT_EQ(s->taskStep(), 3) << "done in the same touch";
    EXPECT_EQ(s->toolDrag(), 0);
    EXPECT_TRUE(s->toolInPlace(2)->isVisible());
    EXPECT_EQ(s->tools().desk(2)->getTag(), kit::ToolTasks::kDeskDone);
    // Further moves and the lift change nothing.
    move(kNowhere);
    up(kNowhere);
    EXPECT_EQ(s->tools().toolUp(2)->getPosition(), s->parkPosition());
    EXPECT_EQ(s->taskStep(), 3);
    EXPECT_GT(s->hintHand()->getNumberOfRunningActions(), 0u);
    expectNear(s->hintHand()->getPosition(), s->D(kDesks[2]), "hint 3", 20);

    // Tool 3 plays its two pictures for 5 s with input off.
    drop(3);
    const double dropAt = h->now() - kFrame;
    EXPECT_EQ(s->targetDot(3)->getTag(), Meet_Man::kTargetReached);
    EXPECT_EQ(kittest::effectId(*h, "Mask.mp3") >= 0, true);
    eng::Sprite* third = s->toolInPlace(3);
    EXPECT_TRUE(third->isVisible());
    h->advanceTo(dropAt + 0.1);
    EXPECT_EQ(pictureOf(third), "MM_Tool_Up_3_1.png");
    h->advanceTo(dropAt + 0.3);
    EXPECT_EQ(pictureOf(third), "MM_Tool_Up_3_2.png");
    h->advanceTo(dropAt + 0.5);
    EXPECT_EQ(pictureOf(third), "MM_Tool_Up_3_1.png");
    EXPECT_TRUE(s->toolInPlace(2)->isVisible());

    h->advanceTo(dropAt + kWork + 2 * kFrame);
    EXPECT_EQ(s->taskStep(), 4);
    EXPECT_EQ(pictureOf(third), "MM_Tool_Up_3.png");
    EXPECT_FALSE(third->isVisible());
    EXPECT_FALSE(s->toolInPlace(2)->isVisible());
    EXPECT_EQ(VocalSoundFlag, 0);
    EXPECT_EQ(s->hintHand()->getPosition(), s->parkPosition());
    // The tray and desks fade over 2 s; then the prince is awake for line 1.
    h->advanceTo(dropAt + kWork + 1);
    EXPECT_GT(s->tools().tray()->getOpacity(), 0);
    EXPECT_LT(s->tools().tray()->getOpacity(), 255);
    EXPECT_TRUE(s->sleepingPrince()->isVisible());
    h->advanceTo(dropAt + kWork + kTrayFade + 2 * kFrame);
    EXPECT_EQ(s->tools().tray()->getOpacity(), 0);
    for (int n = 1; n <= 3; ++n)
        EXPECT_EQ(s->tools().desk(n)->getOpacity(), 0) << n;
    EXPECT_FALSE(s->sleepingPrince()->isVisible());
    EXPECT_TRUE(s->princeHolder()->isVisible());
    EXPECT_EQ(s->caption()->getString(), "Oh! Who are you?");
    EXPECT_EQ(pictureOf(s->speakerSign()), "Talk_Sign_5.png");
    // No desk answers any more.
    down(kDesks[2]);
    EXPECT_EQ(s->toolDrag(), 0);
    up(kDesks[2]);
}

TEST_F(MeetMan, LoopSoundsFollowTheVoiceSlot)
{
    struct Case {
        const char* what;
        int32_t music, slotBusy;
        bool loops;
    };
    // A loop plays only when sound is on and the voice slot is free, so the first case alone
    // expects the files. The tasks themselves must take the same five seconds in all three cases.
    for (const Case& c :
         {Case{"sound on", 1, 0, true}, Case{"slot busy", 1, 1, false}, Case{"sound off", 0, 0, false}}) {
        SCOPED_TRACE(c.what);
        start();
        MUSIC = c.music;
        VocalSoundFlag = c.slotBusy;
        drop(1);
        // Completing task 2 while task 1 is still running must be ignored, or the steps would get
        // out of order. The same call a few lines further down, at step 2, does count.
        s->Comp_T2(); // not offered yet: nothing happens
        EXPECT_EQ(s->taskStep(), 1);
        h->advance(kWork + kFrame);
        ASSERT_EQ(s->taskStep(), 2);
        s->Comp_T2();
        // The end of the first task set the flag back to 0, so the busy case has to occupy the
        // slot again before the third tool asks for it.
        VocalSoundFlag = c.slotBusy;
        drop(3);
        h->advance(kWork + kFrame);
        EXPECT_EQ(s->taskStep(), 4);
        EXPECT_EQ(kittest::effectId(*h, "Bubble_SFX.mp3") >= 0, c.loops);
        EXPECT_EQ(kittest::effectId(*h, "Mask.mp3") >= 0, c.loops);
        if (c.music != 1) {
            EXPECT_TRUE(h->effectFiles().empty());
        }
        EXPECT_EQ(VocalSoundFlag, 0);
        MUSIC = 1;
    }
}

TEST_F(MeetMan, BackButtonOnlyAtFullOpacity)
{
    const size_t switches = kittest::sceneSwitches(*h).size();
    s->backButton()->setOpacity(254);
    h->tap(s->D(74, 600).x, s->D(74, 600).y);
    h->advance(1);
    EXPECT_EQ(kittest::sceneSwitches(*h).size(), switches);
    s->backButton()->setOpacity(255);
    h->tap(s->D(74, 600).x, s->D(74, 600).y);
    h->advance(1);
    ASSERT_EQ(kittest::sceneSwitches(*h).size(), switches + 1);
    EXPECT_EQ(kittest::sceneSwitches(*h).back(), "Level_Screen@0.5");
}

} // namespace
