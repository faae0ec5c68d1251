// The title screen: its layout, its timeline, the four buttons, the sound
// switch and the back key.
#include "app/Globals.h"
#include "engine/audio/AudioEngine.h"
#include "engine/director/Director.h"
#include "engine/scene/Label.h"
#include "screens/HelloWorld.h"
#include "screens/Level_Screen.h"
#include "tests/kit/KitTest.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

using kittest::kFrame;
using testsupport::GameHarness;

namespace {

// One frame of slack for events that fall on frames, plus a little for rounding. It is also added
// to a due time, as in advanceTo(1 + kTol), to be sure that the last step of a move has run.
constexpr double kTol = kFrame + 1e-6;
constexpr float kPosTol = 1e-2f;

// The title has already run a frame when this returns: its drop and the play button's pulse have
// begun, which the layout test has to allow for.
HelloWorld* openTitle(GameHarness& h)
{
    return kittest::firstFrame<HelloWorld>(h);
}

// Asks for the tap point at the moment of the call, so a button that is still sliding is hit where
// it is now, not where it will rest.
void tapNode(GameHarness& h, const eng::Node* n)
{
    const eng::Vec2 p = kittest::tapPoint(n);
    h.tap(p.x, p.y);
}

std::vector<std::string> musicOps(const GameHarness& h)
{
    std::vector<std::string> out;
    for (const auto& e : h.events("music"))
        out.push_back(e.str("op"));
    return out;
}

// Compares in the units of the node's parent. The text is needed because a failure in here reports
// the helper's line, not the caller's.
void expectAt(const eng::Node* n, eng::Vec2 p, const std::string& what)
{
    EXPECT_NEAR(n->getPositionX(), p.x, kPosTol) << what;
    EXPECT_NEAR(n->getPositionY(), p.y, kPosTol) << what;
}

void expectScale(const eng::Node* n, float x, float y, const std::string& what)
{
    EXPECT_NEAR(n->getScaleX(), x, 1e-3f) << what;
    EXPECT_NEAR(n->getScaleY(), y, 1e-3f) << what;
}

TEST(Title, LayoutOnAWideScreen)
{
    GameHarness h(kittest::startAt("HelloWorld", 1, {1365, 768}));
    HelloWorld* t = openTitle(h);
    ASSERT_NE(t, nullptr);
    const eng::Size vs = h.engine().director().getVisibleSize();
    const float sx = vs.width / 1024, sy = vs.height / 768;
    ASSERT_NEAR(t->getSX(), sx, 1e-5f);
    ASSERT_NEAR(t->getSY(), sy, 1e-5f);

    struct Row {
        const char* name;
        eng::Sprite* node;
        const char* picture;
        const eng::Node* parent;
        eng::Vec2 at; ///< layer rows: design point; children: parent's own units
        eng::Vec2 anchor;
        bool scaled; ///< the pictures' one scale on the layer, 1 under a parent
        int z;
    };
    eng::Sprite* body = t->character();
    // The arms are chains: finger under hand, hand under shoulder, shoulder under a copy of the
    // body. Turning one joint carries everything below it, so a wrong parent would break the sway
    // even if the first frame looked right. Positions of such children are in the parent's own
    // units and do not go through the design mapping.
    const Row rows[] = {
        {"water", t->water(), "Mian_Water.png", t->waterWaves(), {512, 568}, {0.5f, 1}, true, 0},
        {"tree", t->tree(1), "Main_Tree.png", t, {0, 0}, {0, 0}, true, 1},
        {"second tree", t->tree(2), "Main_Tree2.png", t, {660, 523}, {0.5f, 0}, true, 1},
        {"character", body, "Main_Char.png", t, {660, 10}, {0.5f, 0}, true, 1},
        {"left shoulder", t->leftShoulder(), "MM_C2_LSolder.png", body, {300, 345}, {0.25f, 0.9f}, false, 0},
        {"left hand", t->leftHand(), "MM_C2_LHand.png", t->leftShoulder(), {63, 12}, {0.27f, 0.9f}, false, 0},
        {"left finger", t->leftFinger(), "MM_C2_LFinger.png", t->leftHand(), {70, 13}, {0.25f, 0.9f}, false, 0},
        {"front copy",
         t->characterFront(),
         "Main_Char.png",
         body,
         eng::Vec2(body->getContentSize().width / 2, body->getContentSize().height / 2),
         {0.5f, 0.5f},
         false,
         1},
        {"right shoulder",
         t->rightShoulder(),
         "MM_C2_RSolder.png",
         t->characterFront(),
         {230, 341},
         {0.8f, 0.9f},
         false,
         0},
        {"right hand", t->rightHand(), "MM_C2_RHand.png", t->rightShoulder(), {22, 16}, {0.8f, 0.9f}, false, 0},
        {"right finger", t->rightFinger(), "MM_C2_RFinger.png", t->rightHand(), {11, 12}, {0.9f, 0.9f}, false, 0},
        {"eyes", t->eyes(), "Main_Eyes.png", t->characterFront(), {0, 0}, {0, 0}, false, 0},
        {"eyelids", t->eyelids(), "Main_Close2.png", t->characterFront(), {0, 0}, {0, 0}, false, 0},
        {"second shoulder",
         t->secondShoulder(),
         "Main_Sholder2.png",
         t->characterFront(),
         {505, 230},
         {0.7f, 0.8f},
         false,
         0},
        {"second hand", t->secondHand(), "Main_Hand2.png", t->secondShoulder(), {28, 26}, {0.8f, 0.9f}, false, 0},
        {"title", t->title(), "mainscreen_title.png", t, {300, 1248}, {0.5f, 0.5f}, true, 5},
        {"play", t->playButton(), "mainscreen_play_btn.png", t, {-100, 230}, {0.5f, 0.5f}, true, 5},
        // Below the screen by 140 / 1024 of the visible height: design y -105.
        {"more games", t->moreButton(), "More_BTN.png", t, {100, -105}, {0.5f, 0.5f}, true, 5},
        {"rate", t->rateButton(), "Star_BTN.png", t, {262, -105}, {0.5f, 0.5f}, true, 5},
        {"sound", t->soundButton(), "Sound_On_BTN.png", t, {962, -105}, {0.5f, 0.5f}, true, 5},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        ASSERT_NE(r.node, nullptr);
        EXPECT_EQ(kittest::pictureOf(r.node), r.picture);
        EXPECT_EQ(r.node->getParent(), r.parent);
        // The water hangs under the wave holder, yet its row is a design point like those of the
        // layer's children. That works because the holder itself sits at (0, 0), as checked
        // further down.
        const bool design = r.parent == t || r.node == t->water();
        const eng::Vec2 at = design ? t->D(r.at) : r.at;
        // The drop covers 768 points in 1 s, from 1248 to 480. At an even speed one frame would
        // take it 12.8 points down, so the limit of 2 holds only because the move starts slowly.
        if (r.node == t->title()) {
            // One frame into its drop, eased: it has hardly left.
            EXPECT_NEAR(r.node->getPositionX(), at.x, 2.0f);
            EXPECT_NEAR(r.node->getPositionY(), at.y, 2.0f);
        } else {
            expectAt(r.node, at, "position");
        }
        EXPECT_EQ(r.node->getAnchorPoint(), r.anchor);
        // The play button is one frame into its pulse.
        const float ps = t->getPS();
        // Children must have scale 1, as they inherit the scale of the character above them;
        // giving them ps too would apply it twice.
        if (r.node != t->playButton()) expectScale(r.node, r.scaled ? ps : 1, r.scaled ? ps : 1, "scale");
        EXPECT_EQ(r.node->getLocalZOrder(), r.z);
    }
    EXPECT_FALSE(t->eyelids()->isVisible()) << "eyes open at the start";

    // The background fills the screen from its centre.
    expectAt(t->background(), {vs.width / 2, vs.height / 2}, "background");
    expectScale(t->background(), t->getPS(), t->getPS(), "background");
    EXPECT_EQ(kittest::pictureOf(t->background()), "mainscreen_bg.png");
    ASSERT_NE(t->particles(), nullptr);
    EXPECT_TRUE(t->particles()->isValid());
    expectAt(t->particles(), {512 * sx, 384}, "particles");
    expectScale(t->particles(), t->getPS(), t->getPS(), "particles");
    // The mermaid stands on the rock the background draws: at her design
    // distance from its centre on every width.
    EXPECT_NEAR(t->character()->getPositionX() - t->background()->getPositionX(), 660 - 512, kPosTol);
    // Above the 5 of the title and the buttons, so the particles drift in front of them.
    EXPECT_EQ(t->particles()->getLocalZOrder(), 100);

    // The layer's children in the order they were added; the wave holder last.
    const std::vector<eng::Node*> layerOrder = {t->background(), t->tree(1),       t->tree(2),       t->particles(),
                                                t->character(),  t->title(),       t->playButton(),  t->moreButton(),
                                                t->rateButton(), t->soundButton(), t->gate().root(), t->waterWaves()};
    // The particles with z 100 come fourth and the holder with z 0 last, so this list shows the
    // order of adding and not the order of drawing; that is why z is checked separately.
    EXPECT_EQ(t->getChildren(), layerOrder);
    // The water is alone in the holder, because the wave effect bends whatever the holder
    // contains.
    EXPECT_EQ(t->waterWaves()->getChildrenCount(), 1u);
    expectAt(t->waterWaves(), {0, 0}, "wave holder");
    EXPECT_EQ(t->waterWaves()->getLocalZOrder(), 0) << "the water stays under the trees and the mermaid";
    // On the front copy the right arm comes first, so the eyes draw over it.
    const std::vector<eng::Node*> frontOrder = {t->rightShoulder(), t->eyes(), t->eyelids(), t->secondShoulder()};
    EXPECT_EQ(t->characterFront()->getChildren(), frontOrder);
}

TEST(Title, TitleDropsAndButtonsArriveByThreeSeconds)
{
    for (eng::Size window : {eng::Size{1024, 768}, eng::Size{1365, 768}}) {
        SCOPED_TRACE(window.width);
        GameHarness h(kittest::startAt("HelloWorld", 1, window));
        HelloWorld* t = openTitle(h);
        const float sx = t->getSX(), sy = t->getSY();
        // Gives -105 at a visible height of 768. The buttons are 110 tall, so their top edge waits
        // at -50, well out of sight.
        const float below = -140 * h.engine().director().getVisibleSize().height / 1024;

        // Nothing but the title has moved before load_btn at 1 s.
        h.advanceTo(1 - kFrame / 2);
        expectAt(t->playButton(), {-100 * sx, 230 * sy}, "play waits off the left edge");
        for (eng::Sprite* b : {t->moreButton(), t->rateButton(), t->soundButton()})
            EXPECT_NEAR(b->getPositionY(), below, kPosTol);
        // Just over a frame past 1 s, so the drop's last step has run and the title must be
        // exactly in place, with no easing left.
        h.advanceTo(1 + kTol);
        expectAt(t->title(), {312 * sx, 480 * sy}, "title in after 1 s");

        // Play is in after 2 s; the bottom row is still under way.
        h.advanceTo(2 + kTol);
        expectAt(t->playButton(), {375 * sx, 230 * sy}, "play");
        EXPECT_GT(std::abs(t->moreButton()->getPositionY() - 60 * sy), 1.0f) << "bottom row still moving";

        h.advanceTo(3 + kTol);
        const std::pair<eng::Sprite*, float> bottom[] = {
            {t->moreButton(), 100}, {t->rateButton(), 262}, {t->soundButton(), 962}};
        // At rest 24 clear of the bottom edge (110 tall: 79 up) on every
        // shape, and of the right edge (sound: 945 on 4:3).
        const float restY = 24.f + 110.f / 2, rightmost = t->layout().fitted.width - restY;
        // On 4:3 the limit is 1024 - 79 = 945, so the sound button is pulled in from 962 while 100
        // and 262 stay as they are.
        for (const auto& [b, x] : bottom)
            expectAt(b, {std::min(x * sx, rightmost), restY}, kittest::pictureOf(b));
        expectAt(t->title(), {312 * sx, 480 * sy}, "title stays");
    }
}

TEST(Title, MovesOvershootWithBackEasing)
{
    // The default window is the 1024 x 768 design size, so the heights below need no scaling.
    GameHarness h(kittest::startAt("HelloWorld"));
    HelloWorld* t = openTitle(h);
    // Each starts beyond any real position, so the first frame's reading replaces it.
    float lowestTitle = 1e9f, highestMore = -1e9f;
    // Looks at every frame, because the overshoot is brief and gone by the time the pictures are
    // at rest; a check at the end alone would miss it.
    while (h.now() < 3 + kTol) {
        h.step();
        lowestTitle = std::min(lowestTitle, t->title()->getPositionY());
        highestMore = std::max(highestMore, t->moreButton()->getPositionY());
    }
    EXPECT_LT(lowestTitle, 480 - 5) << "the title dips below its place before settling";
    EXPECT_GT(highestMore, 60 + 5) << "the buttons rise past their place before settling";
}

TEST(Title, JingleAtOneAndAHalfSecondsOnlyWithSoundOn)
{
    struct Case {
        int32_t music;
        bool jingle;
    };
    for (const Case& c : {Case{1, true}, Case{0, false}}) {
        SCOPED_TRACE(c.music);
        GameHarness::Options o = kittest::startAt("HelloWorld");
        // Holds the launch back so that both globals can be set before the title is created. After
        // launch() it would be too late to see what creation does with the old voice id.
        o.launch = false;
        GameHarness h(o);
        MUSIC = c.music;
        VocalSound = 977; // a clip of the screen before
        h.launch();
        // stopTime is negative for a sound that was not stopped, so 0 or more means a stop was
        // recorded for this id.
        EXPECT_GE(kittest::stopTime(h, 977), 0) << "the old voice is stopped at creation";
        // The extra millisecond keeps rounding from letting the frame at 1.5 s run already.
        h.advanceTo(1.5 - kFrame / 2 - 1e-3);
        EXPECT_TRUE(kittest::timesOf(h, "effect", "file", "Title_Sound.mp3").empty()) << "not before 1.5 s";
        h.advanceTo(4);
        const auto at = kittest::timesOf(h, "effect", "file", "Title_Sound.mp3");
        if (c.jingle) {
            ASSERT_EQ(at.size(), 1u);
            EXPECT_NEAR(at[0], 1.5, kTol);
            // The new id replaces 977 in the global, so whatever stops the voice slot later will
            // stop the jingle.
            EXPECT_EQ(VocalSound, kittest::effectId(h, "Title_Sound.mp3")) << "kept on the voice slot";
            const auto e = h.events("effect");
            ASSERT_FALSE(e.empty());
            EXPECT_FALSE(e[0].flag("loop"));
        } else {
            EXPECT_TRUE(at.empty());
            // Creation stops the old voice but does not clear the slot; with sound off nothing
            // else writes to it.
            EXPECT_EQ(VocalSound, 977) << "the voice slot keeps its old id";
            EXPECT_TRUE(h.effectFiles().empty());
        }
    }
}

TEST(Title, TwoBlinkCyclesOfThreePointTwoSeconds)
{
    GameHarness h(kittest::startAt("HelloWorld"));
    HelloWorld* t = openTitle(h);
    std::vector<double> lidsShut, lidsOpen, eyesShut, eyesOpen;
    // The loop records changes only, so it needs the state at the start to compare with.
    bool lids = t->eyelids()->isVisible();
    std::string eyes = kittest::pictureOf(t->eyes());
    while (h.now() < 8) {
        h.step();
        if (t->eyelids()->isVisible() != lids) {
            lids = !lids;
            (lids ? lidsShut : lidsOpen).push_back(h.now());
        }
        const std::string now = kittest::pictureOf(t->eyes());
        if (now != eyes) {
            eyes = now;
            // The two pictures blink differently: the eyelids are shown and hidden, while the eyes
            // swap their picture between open and closed.
            if (now == "Main_Close1.png") {
                eyesShut.push_back(h.now());
            } else {
                EXPECT_EQ(now, "Main_Eyes.png");
                eyesOpen.push_back(h.now());
            }
        }
    }
    struct Cycle {
        const char* name;
        const std::vector<double>& seen;
        std::vector<double> expected;
    };
    // Each picture stays shut for 0.2 s and starts again 3.2 s after its last start: lids at 1,
    // 4.2 and 7.4, eyes at 2 and 5.2. The next closing of the eyes would come at 8.4, after the
    // loop has ended, hence one entry fewer.
    const Cycle cycles[] = {
        {"eyelids shut", lidsShut, {1, 4.2, 7.4}},
        {"eyelids open", lidsOpen, {1.2, 4.4, 7.6}},
        {"eyes shut", eyesShut, {2, 5.2}},
        {"eyes open", eyesOpen, {2.2, 5.4}},
    };
    for (const Cycle& c : cycles) {
        SCOPED_TRACE(c.name);
        // Must stop the test on a mismatch, since the loop below indexes both lists with the same
        // counter.
        ASSERT_EQ(c.seen.size(), c.expected.size());
        for (size_t i = 0; i < c.seen.size(); ++i)
            EXPECT_NEAR(c.seen[i], c.expected[i], kTol) << i;
    }
}

TEST(Title, JellyEffectEveryThreeSeconds)
{
    GameHarness h(kittest::startAt("HelloWorld", 1, {1365, 768}));
    HelloWorld* t = openTitle(h);
    const float sx = t->getPS(), sy = t->getPS(); // the pictures' one scale
    // Each 0.1 s step ends on its squash; the scale turns there.
    struct Turn {
        double after; ///< seconds into the wobble
        float x, y;   ///< of the screen scale
    };
    // The squash swaps sides at every step, narrow then flat, and the fifth step returns to the
    // normal shape, so a whole wobble takes 0.5 s.
    const Turn turns[] = {{0.1, 0.7f, 1}, {0.2, 1, 0.7f}, {0.3, 0.7f, 1}, {0.4, 1, 0.7f}, {0.5, 1, 1}};
    for (double start : {3.0, 6.0, 9.0}) {
        SCOPED_TRACE(start);
        h.advanceTo(start - 0.5);
        expectScale(t->title(), sx, sy, "at rest between wobbles");
        h.advanceTo(start - kFrame / 2);
        for (const Turn& turn : turns) {
            // The frame nearest the turn shows it exactly, within one frame of its time.
            double bestAt = -1, bestError = 1e9;
            // Searches until two frames after the turn. Turns lie 0.1 s apart, about six frames,
            // so this window ends before the next one, and the search for that turn carries on
            // from here.
            while (h.now() < start + turn.after + 2 * kFrame) {
                h.step();
                const double error =
                    std::abs(t->title()->getScaleX() - turn.x * sx) + std::abs(t->title()->getScaleY() - turn.y * sy);
                // Strictly less keeps the earliest of equally good frames. This matters for the
                // last turn: the title then rests at its normal scale, and later frames would fit
                // just as well but be too late.
                if (error < bestError) {
                    bestError = error;
                    bestAt = h.now();
                }
            }
            EXPECT_LT(bestError, 1e-3) << turn.after;
            EXPECT_NEAR(bestAt, start + turn.after, kTol + 1e-6) << turn.after;
        }
        h.advanceTo(start + 1);
        expectScale(t->title(), sx, sy, "back to rest");
    }
}

TEST(Title, JellyStopsWhatTheTitleWasDoing)
{
    GameHarness h(kittest::startAt("HelloWorld"));
    HelloWorld* t = openTitle(h);
    // Halfway through the drop, which would normally end at 1 s.
    h.advanceTo(0.5);
    const eng::Vec2 midDrop = t->title()->getPosition();
    t->Jelly_Effect(0);
    // Late enough for both questions: the drop would have ended at 1 s, and so would a wobble of
    // 0.5 s begun at 0.5. The regular wobble at 3 s is still to come.
    h.advanceTo(1.5);
    expectAt(t->title(), midDrop, "the drop was stopped where it was");
    expectScale(t->title(), 1, 1, "the wobble ran to its end");
}

TEST(Title, ArmsSwayInStepAndThePlayButtonPulses)
{
    GameHarness h(kittest::startAt("HelloWorld"));
    HelloWorld* t = openTitle(h);
    struct Arm {
        const char* name;
        eng::Sprite* node;
        float degrees;
    };
    const Arm arms[] = {{"second shoulder", t->secondShoulder(), 2},
                        {"second hand", t->secondHand(), 2},
                        {"left hand", t->leftHand(), 4},
                        {"right hand", t->rightHand(), -4}};
    struct Sample {
        double at;
        float armFraction;  ///< of the arm's angle
        float playFraction; ///< of the screen scale
    };
    // The arms take 2 s to their full angle and 2 s back: half at 1 s, full at 2, zero at 4, full
    // again at 6. The left hand, for instance, stands at 2 degrees after 1 s. The play button
    // pulses twice as fast, down to 0.9 at 1 s and back to 1 at 2 s.
    for (const Sample& s : {Sample{1, 0.5f, 0.9f}, Sample{2, 1, 1}, Sample{4, 0, 1}, Sample{6, 1, 1}}) {
        h.advanceTo(s.at);
        // The fastest arm turns 4 degrees in 2 s, about 0.033 in a frame, so 0.05 allows one frame
        // of delay and little more.
        for (const Arm& a : arms)
            EXPECT_NEAR(a.node->getRotation(), a.degrees * s.armFraction, 0.05f) << a.name << " at " << s.at;
        // Actions take their first step in the frame after creation: one frame behind.
        EXPECT_NEAR(t->playButton()->getScaleX(), s.playFraction, 0.1f / 60 + 1e-4f) << s.at;
    }
    // Shoulders and fingers of the first arms stay still.
    for (eng::Sprite* still : {t->leftShoulder(), t->leftFinger(), t->rightShoulder(), t->rightFinger()})
        EXPECT_FLOAT_EQ(still->getRotation(), 0);
}

TEST(Title, WaterWavesOnATenByTenGrid)
{
    GameHarness h(kittest::startAt("HelloWorld"));
    HelloWorld* t = openTitle(h);
    eng::GridHolder* g = t->waterWaves();
    float highest = 0;
    while (h.now() < 3) {
        h.step();
        // Checked in every frame and fatal, as the heights below are read from the grid.
        ASSERT_TRUE(g->hasGrid());
        // Ten cells have eleven vertices along a side, so both loops include 10.
        for (int x = 0; x <= 10; ++x) {
            for (int y = 0; y <= 10; ++y)
                highest = std::max(highest, std::abs(g->vertexHeight(x, y)));
        }
    }
    EXPECT_EQ(g->gridColumns(), 10);
    EXPECT_EQ(g->gridRows(), 10);
    // The waves are 20 high, which no vertex may exceed. The lower limit of 15 proves that the
    // water really moves, without asking that a sampled frame hits a crest exactly.
    EXPECT_LE(highest, 20 + 1e-3f);
    EXPECT_GT(highest, 15.0f);
}

TEST(Title, ThirtyWavesPassInFiftySeconds)
{
    GameHarness h(kittest::startAt("HelloWorld"));
    HelloWorld* t = openTitle(h);
    // Makes sure that vertex (0, 0) is the lower-left corner, on which the times below depend.
    ASSERT_EQ(t->waterWaves()->restPosition(0, 0), eng::Vec2(0, 0));
    // At the lower-left corner a wave crest comes a quarter wave (50 / 30 / 4 s)
    // after the start, a trough three quarters in; the effect starts again at 50 s.
    const double wave = 50.0 / 30;
    // In seconds about 0.42, 1.25, 12.08 and 50.42: the first crest and trough, a crest seven
    // waves later and the first crest after the restart.
    for (double at : {wave / 4, wave * 3 / 4, 7 * wave + wave / 4, 50 + wave / 4}) {
        h.advanceTo(at);
        // The place within the current wave, 0.25 at a crest and 0.75 at a trough. 50 s is exactly
        // 30 waves, so the restart does not shift it. A frame is a hundredth of a wave, and at its
        // peak the curve is so flat that being one frame off costs only about 0.04 of the 20.
        const double phase = std::fmod(at, wave) / wave;
        EXPECT_NEAR(t->waterWaves()->vertexHeight(0, 0), phase < 0.5 ? 20 : -20, 0.5) << at;
    }
}

TEST(Title, PlayFadesToTheLevelMap)
{
    struct Case {
        int32_t music;
        std::vector<std::string> sounds;
    };
    for (const Case& c : {Case{1, {"Play_S.mp3"}}, Case{0, {}}}) {
        SCOPED_TRACE(c.music);
        GameHarness h(kittest::startAt("HelloWorld"));
        HelloWorld* t = openTitle(h);
        // By now the buttons have arrived, the jingle has started and the first wobble is ending;
        // clearing the trace below leaves only what the tap causes.
        h.advanceTo(3.5);
        // Sets the global directly instead of tapping the sound button, so the case depends on
        // that value alone and adds no tap sound or music event to the trace.
        MUSIC = c.music;
        h.trace().clear();
        tapNode(h, t->playButton());
        EXPECT_EQ(h.effectFiles(), c.sounds);
        EXPECT_TRUE(kittest::hostCalls(h).empty());
        // The sound is checked right after the tap, but the change of scene takes one more frame
        // to appear.
        h.step();
        EXPECT_EQ(kittest::sceneSwitches(h), (std::vector<std::string>{"Level_Screen@0.5"}));
        const double t0 = h.now();
        while (h.engine().director().isTransitioning())
            h.step();
        // Measured from the frame that showed the switch; the fade may be off by a frame at its
        // start and another at its end.
        EXPECT_NEAR(h.now() - t0, 0.5, 2 * kTol);
        EXPECT_NE(h.screen<Level_Screen>(), nullptr);
    }
}

/// A finger `id` on the title, in its 1024 x 768 window (the harness's own
/// finger is id 0; a second one needs its own id).
void finger(GameHarness& h, eng::EventDispatcher::TouchPhase phase, int id, eng::Vec2 at)
{
    h.engine().director().handleTouch(phase, id, {at.x, 768 - at.y});
}

TEST(Title, MoreGamesAndRateCallTheHostOnlyPastTheGrownUpsGate)
{
    using Phase = eng::EventDispatcher::TouchPhase;
    struct Case {
        const char* name;
        // A pointer to the getter, because the button itself does not exist until the title has
        // been built inside the loop.
        eng::Sprite* (HelloWorld::*button)() const;
        const char* method;
    };
    const Case cases[] = {{"more games", &HelloWorld::moreButton, "OpenMoreGame"},
                          {"rate", &HelloWorld::rateButton, "openRateGame"}};
    for (const Case& c : cases) {
        for (int32_t music : {1, 0}) {
            SCOPED_TRACE(std::string(c.name) + (music ? " sound on" : " sound off"));
            GameHarness h(kittest::startAt("HelloWorld"));
            HelloWorld* t = openTitle(h);
            h.advanceTo(3.5);
            MUSIC = music;
            h.trace().clear();
            eng::Sprite* b = (t->*c.button)();
            const float sx = t->getPS();
            tapNode(h, b);
            EXPECT_TRUE(kittest::hostCalls(h).empty()) << "not on one press";
            EXPECT_TRUE(t->gate().isOpen());
            EXPECT_TRUE(t->gate().root()->isVisible());
            EXPECT_EQ(h.effectFiles(), music ? std::vector<std::string>{"Tap_3.mp3"} : std::vector<std::string>{});
            // The pop: 0.8 of the screen scale after 0.2 s, back after 0.4 s.
            h.advance(0.2);
            // The button shrinks by 0.2 in 0.2 s, about 12 frames, so 0.2 / 12 of its scale is the
            // change in one frame.
            EXPECT_NEAR(b->getScaleX(), 0.8f * sx, 0.2f * sx / 12 + 1e-3f);
            h.advance(0.2 + kFrame);
            EXPECT_NEAR(b->getScaleX(), sx, 1e-3f);

            // Read while the panel is open and used again after it has been closed and reopened,
            // as the spot stays in the same place.
            const eng::Vec2 spot = kittest::tapPoint(t->gate().spot());
            // A child's tap beside the panel closes it; the buttons under the
            // open panel do nothing.
            tapNode(h, t->playButton());
            EXPECT_TRUE(kittest::sceneSwitches(h).empty());
            EXPECT_FALSE(t->gate().isOpen()) << "the play button lies beside the panel";
            // The second press on the same button, needed because the tap beside the panel closed
            // it. It is also why two tap sounds are expected at the end.
            tapNode(h, b);
            ASSERT_TRUE(t->gate().isOpen());

            // One finger held, or two that let go or slide off early: nothing.
            finger(h, Phase::Began, 0, spot);
            // A second longer than the hold needs, so it is the missing second finger and not the
            // time that keeps the gate shut.
            h.advance(ParentalGate::kHoldSeconds + 1);
            finger(h, Phase::Ended, 0, spot);
            finger(h, Phase::Began, 0, spot);
            finger(h, Phase::Began, 1, spot);
            h.advance(ParentalGate::kHoldSeconds / 2);
            EXPECT_GT(t->gate().fill()->getScaleX(), 0.3f) << "the spot fills while held";
            // 300 points to the side is off the spot. The fill must drop to nothing at once rather
            // than pause where it was.
            finger(h, Phase::Moved, 1, {spot.x + 300, spot.y});
            EXPECT_EQ(t->gate().fill()->getScaleX(), 0);
            // The first finger stays on the spot for a full hold time more; time gathered with two
            // fingers must not count on for one.
            h.advance(ParentalGate::kHoldSeconds);
            finger(h, Phase::Ended, 1, {spot.x + 300, spot.y});
            // Both fingers are up again before the next try, so that it starts from nothing.
            finger(h, Phase::Ended, 0, spot);
            EXPECT_TRUE(kittest::hostCalls(h).empty());
            EXPECT_TRUE(t->gate().isOpen());

            // Two fingers for the whole 3 s: the host is called, once, and the panel goes.
            finger(h, Phase::Began, 0, spot);
            // Ten points beside the first finger, still on the spot: the two need not touch the
            // same point.
            finger(h, Phase::Began, 1, {spot.x + 10, spot.y});
            // Two frames short of the hold time nothing may happen. The three frames that follow
            // end one frame past it, which pins the call to that moment.
            h.advance(ParentalGate::kHoldSeconds - 2 * kFrame);
            EXPECT_TRUE(kittest::hostCalls(h).empty());
            h.advance(3 * kFrame);
            EXPECT_EQ(kittest::hostCalls(h), (std::vector<std::string>{c.method}));
            EXPECT_FALSE(t->gate().isOpen());
            EXPECT_FALSE(t->gate().root()->isVisible());
            // Letting go after the call, and a second more of waiting, must not set off another
            // one.
            finger(h, Phase::Ended, 1, spot);
            finger(h, Phase::Ended, 0, spot);
            h.advance(1);
            EXPECT_EQ(kittest::hostCalls(h).size(), 1u);
            // Never voiced: the only sounds were the two button taps.
            EXPECT_EQ(h.effectFiles().size(), music ? 2u : 0u);
            EXPECT_TRUE(kittest::sceneSwitches(h).empty());
        }
    }
}

TEST(Title, WithAMouseTheGateIsHeldWithItsButton)
{
    // The number of fingers is static and outlives this harness. It is set before the title is
    // built and the panel's text is made.
    ParentalGate::setFingers(1);
    GameHarness h(kittest::startAt("HelloWorld"));
    HelloWorld* t = openTitle(h);
    h.advanceTo(3.5);
    h.trace().clear();
    tapNode(h, t->rateButton());
    const eng::Vec2 spot = kittest::tapPoint(t->gate().spot());
    EXPECT_NE(t->gate().text()->getString().find("mouse"), std::string::npos);
    // Pressed and not released, so the button counts as held while the time advances.
    h.down(spot.x, spot.y);
    h.advance(ParentalGate::kHoldSeconds + kFrame);
    // Put back before the last check, because the other gate tests in this process count on two
    // fingers.
    ParentalGate::setFingers(2);
    EXPECT_EQ(kittest::hostCalls(h), (std::vector<std::string>{"openRateGame"}));
}

TEST(Title, ButtonsWorkBeforeTheyArrive)
{
    // In the middle of its slide the play button already starts the game.
    GameHarness h(kittest::startAt("HelloWorld"));
    HelloWorld* t = openTitle(h);
    h.advanceTo(1.5);
    // Guards the test itself: had the button already arrived, the tap would prove nothing about
    // the slide.
    ASSERT_LT(t->playButton()->getPositionX(), 375 - 10);
    h.trace().clear();
    tapNode(h, t->playButton());
    h.step();
    EXPECT_EQ(kittest::sceneSwitches(h), (std::vector<std::string>{"Level_Screen@0.5"}));
}

TEST(Title, SoundSwitchOffAndOnAgain)
{
    GameHarness h(kittest::startAt("HelloWorld"));
    HelloWorld* t = openTitle(h);
    h.advanceTo(3.5);
    auto& audio = h.audio();
    ASSERT_TRUE(audio.isMusicPlaying());

    // What one press must cause and the state it must leave behind.
    struct Press {
        std::vector<std::string> sounds;
        const char* op;
        int32_t music;
        const char* picture;
        bool musicPlaying;
    };
    const Press presses[] = {
        {{"Tap_3.mp3"}, "pause", 0, "Sound_Off_BTN.png", false},
        // The tap sound is decided before the switch: turning sound on is silent.
        {{}, "resume", 1, "Sound_On_BTN.png", true},
        {{"Tap_3.mp3"}, "pause", 0, "Sound_Off_BTN.png", false},
    };
    for (size_t i = 0; i < std::size(presses); ++i) {
        SCOPED_TRACE(i);
        const Press& p = presses[i];
        // Cleared before each press, so the sounds and music events below belong to this press
        // alone.
        h.trace().clear();
        tapNode(h, t->soundButton());
        EXPECT_EQ(h.effectFiles(), p.sounds);
        EXPECT_EQ(musicOps(h), (std::vector<std::string>{p.op}));
        EXPECT_EQ(MUSIC, p.music);
        EXPECT_EQ(kittest::pictureOf(t->soundButton()), p.picture);
        EXPECT_EQ(audio.isMusicPlaying(), p.musicPlaying);
        EXPECT_TRUE(kittest::hostCalls(h).empty());
        h.advance(0.5);
    }
    EXPECT_TRUE(kittest::sceneSwitches(h).empty());
}

TEST(Title, SwitchingSoundLeavesPlayingEffectsAlone)
{
    GameHarness h(kittest::startAt("HelloWorld"));
    HelloWorld* t = openTitle(h);
    h.advanceTo(3.5);
    const int64_t jingle = kittest::effectId(h, "Title_Sound.mp3");
    ASSERT_GE(jingle, 0);
    tapNode(h, t->soundButton());
    // A negative time means that the jingle was not stopped: the switch acts on the music and on
    // later sounds, not on one already running.
    EXPECT_LT(kittest::stopTime(h, jingle), 0);
    EXPECT_TRUE(h.events("effects").empty()) << "no pause of all effects";
}

TEST(Title, BackToTheTitleWithSoundOff)
{
    GameHarness h(kittest::startAt("HelloWorld"));
    HelloWorld* t = openTitle(h);
    h.advanceTo(3.5);
    tapNode(h, t->soundButton());
    ASSERT_EQ(MUSIC, 0);
    h.advance(0.5);
    tapNode(h, t->playButton());
    // Long enough for the 0.5 s fade to end, so that the back key reaches the map and not a
    // transition.
    h.advance(1);
    ASSERT_NE(h.screen<Level_Screen>(), nullptr);
    h.trace().clear();
    h.key(eng::kKeyBack);
    h.advance(1);
    // Asked for afresh, since coming back builds a new title; the pointer from the start of the
    // test belongs to the one that was left.
    HelloWorld* again = h.screen<HelloWorld>();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(kittest::pictureOf(again->soundButton()), "Sound_Off_BTN.png");
    EXPECT_EQ(musicOps(h), (std::vector<std::string>{"pause"})) << "paused again by the new title";
    EXPECT_FALSE(h.audio().isMusicPlaying());
    // Well past the 1.5 s at which a title with sound on plays its jingle.
    h.advance(3);
    EXPECT_TRUE(h.effectFiles().empty()) << "no jingle with sound off";

    // And on again from this title.
    h.trace().clear();
    tapNode(h, again->soundButton());
    EXPECT_EQ(musicOps(h), (std::vector<std::string>{"resume"}));
    EXPECT_TRUE(h.audio().isMusicPlaying());
}

TEST(Title, SoundComesBackOnAtTheNextLaunch)
{
    // Declared before both games so that it outlives them; the second has to find the data which
    // the first has left.
    testsupport::TempDir data;
    GameHarness::Options o = kittest::startAt("HelloWorld");
    o.dataDir = data.path();
    {
        GameHarness first(o);
        HelloWorld* t = openTitle(first);
        first.advanceTo(3.5);
        tapNode(first, t->soundButton());
        ASSERT_EQ(MUSIC, 0);
        first.advance(1);
    }
    GameHarness second(o); // a new process on the same device
    HelloWorld* t = openTitle(second);
    // The global was 0 when the first game ended, so the 1 must come from the new launch: the
    // switch is not carried over.
    EXPECT_EQ(MUSIC, 1);
    EXPECT_EQ(kittest::pictureOf(t->soundButton()), "Sound_On_BTN.png");
    EXPECT_TRUE(second.audio().isMusicPlaying());
    // Past the jingle's time at 1.5 s; that it plays shows that sound is on in practice and not
    // just on the button.
    second.advanceTo(2);
    EXPECT_EQ(kittest::timesOf(second, "effect", "file", "Title_Sound.mp3").size(), 1u);
}

TEST(Title, BackKeyGoesToTheHost)
{
    GameHarness h(kittest::startAt("HelloWorld"));
    openTitle(h);
    h.advance(0.5);
    h.trace().clear();
    // A handful of codes other than the back key, pressed first so that a call to the host from
    // any of them would show before the real one.
    for (int code : {0, 5, 7, 59})
        h.key(code);
    EXPECT_TRUE(kittest::hostCalls(h).empty()) << "other keys are ignored";
    h.key(eng::kKeyBack);
    EXPECT_EQ(kittest::hostCalls(h), (std::vector<std::string>{"BackButtonClicked"}));
    EXPECT_TRUE(h.effectFiles().empty());
    // Gives a change of scene time to happen; what to do about the key is left to the host.
    h.advance(1);
    EXPECT_TRUE(kittest::sceneSwitches(h).empty()) << "the title stays";
}

TEST(Title, ATapBesideTheButtonsOnlyLogsItsPoint)
{
    GameHarness h(kittest::startAt("HelloWorld", 1, {1365, 768}));
    HelloWorld* t = openTitle(h);
    h.advanceTo(3.5);
    h.trace().clear();
    h.down(700, 500);
    // The three points differ, so the single expected line, with the last of them, shows that the
    // release is what gets logged.
    h.move(710, 520);
    h.up(720, 540);
    EXPECT_NEAR(t->getTouchPoint().x, 720, 0.5f);
    EXPECT_NEAR(t->getTouchPoint().y, 540, 0.5f);
    std::vector<std::string> lines;
    for (const auto& e : h.events("log"))
        lines.push_back(e.str("text"));
    EXPECT_EQ(lines, (std::vector<std::string>{
                         eng::format("x==>%f,y==>%f", double(t->getTouchPoint().x), double(t->getTouchPoint().y))}));
    EXPECT_TRUE(h.effectFiles().empty());
    EXPECT_TRUE(kittest::hostCalls(h).empty());
    EXPECT_TRUE(musicOps(h).empty());
    // The sound switch was not touched either; together with the empty lists above, no button took
    // the tap.
    EXPECT_EQ(MUSIC, 1);
}

} // namespace
