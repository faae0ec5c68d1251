// Level 7: the table laid in six steps from the scrolling rows (the state
// table, the page of buttons that changes, closing without choosing), the
// four servings (order, the mouths' tags, the moving node's own box, release
// short, input off while eating or drinking), then the whole level from its
// walkthrough script with its seven lines and its popup, sound on and off.
#include "app/Globals.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollView.h"
#include "levels/Dinner_Screen.h"
#include "tests/kit/KitTest.h"
#include "tests/levels/LevelTest.h"

#include <gtest/gtest.h>
#include <memory>

using kittest::kFrame;
using kittest::pictureOf;
using testsupport::GameHarness;

namespace {

using leveltest::expectNear;

using leveltest::kTol;
constexpr double kSlide = 5; // an opening row slides to thumbnail 1
constexpr double kEat = 2;   // input off while eating or drinking

const eng::Vec2 kClose{820, 125};
const eng::Vec2 kMermaidMouth{282, 510}, kPrinceMouth{672, 536};
constexpr eng::Vec2 kNowhere{150, 650}; // far from every button, item and mouth
constexpr eng::Vec2 kBack{74, 600};

// One decoration step: its button, the table nodes it changes, its sound.
struct Step {
    // The category number, which also drives Task_Step: k while the button is offered, 10·k + 1
    // while its row is open, k + 1 after the close. Category 2 gives 2, 21, 3.
    int k;
    eng::Vec2 button;
    // The %d takes the variant number, so format and thumb must each hold exactly one integer
    // slot.
    const char* format; // table picture, with the variant
    const char* thumb;  // its thumbnail
    const char* sound;
    // A function rather than a node list, because the screen is rebuilt by start() and its nodes
    // must be looked up on the current one.
    std::vector<eng::Sprite*> (*changed)(const Dinner_Screen&);
    eng::Vec2 nextHint; // where the hand pulses after closing (steps 1..5)
};
const Step kSteps[] = {
    {1,
     {954, 450},
     "DS_Table_Cloth_%d.png",
     "DS_Table_Cloth_T%d.png",
     "Sparkle_S_1.mp3",
     [](const Dinner_Screen& s) { return std::vector<eng::Sprite*>{s.tableCloth()}; },
     {954, 300}},
    {2,
     {954, 300},
     "DS_Table_Flower_%d.png",
     "DS_Table_Flower_T%d.png",
     "Sparkle_S_2.mp3",
     [](const Dinner_Screen& s) { return std::vector<eng::Sprite*>{s.flower()}; },
     {954, 150}},
    {3,
     {954, 150},
     "DS_Table_Candle_%d.png",
     "DS_Table_Candle_T%d.png",
     "Sparkle_S_3.mp3",
     [](const Dinner_Screen& s) { return std::vector<eng::Sprite*>{s.candle()}; },
     {954, 450}},
    {4,
     {954, 450},
     "DS_Table_Plate_%d.png",
     "DS_Table_Plate_T%d.png",
     "Sparkle_S_4.mp3",
     [](const Dinner_Screen& s) {
         // One choice dresses both places at the table, so both nodes must show the variant.
         return std::vector<eng::Sprite*>{s.plate(1), s.plate(2)};
     },
     {954, 300}},
    {5,
     {954, 300},
     "DS_Table_Drink_%d.png",
     "DS_Table_Drink_T%d.png",
     "Sparkle_S_5.mp3",
     [](const Dinner_Screen& s) {
         return std::vector<eng::Sprite*>{s.drink(1), s.drink(2)};
     },
     {954, 150}},
    {6,
     {954, 150},
     "DS_Table_Food_%d.png",
     "DS_Table_Food_T%d.png",
     "Sparkle_S_6.mp3",
     [](const Dinner_Screen& s) {
         // Four nodes change: the food lying on each plate and the separate carried nodes, which
         // must match it when the finger takes over.
         return std::vector<eng::Sprite*>{s.food(1), s.food(2), s.carriedFood(1), s.carriedFood(2)};
     },
     {0, 0}},
};

// One serving: the item touched, where it sits, whose mouth, the dot's tags.
struct Serve {
    // Doubles as the item index: step - 6 for the plates (7 and 8 give 1 and 2), step - 8 for the
    // drinks (9 and 10 give 1 and 2).
    int32_t step;
    eng::Vec2 home;
    int target;
    eng::Vec2 mouth;
    // The mouth's dot must hold tagBefore to accept the item, and holds tagAfter from the moment
    // it is taken. A mouth goes 1, 2, 3: food first, then drink.
    int tagBefore, tagAfter;
    const char* loop;
    // Food is moved by a separate carried node while its plate stays put; a drink is moved itself
    // and returns to its place.
    bool food;
    bool mermaidEats;
};
// Both plates come before both drinks, so each mouth is visited twice and tagAfter of its food row
// equals tagBefore of its drink row.
const Serve kServes[] = {
    {7, {300, 270}, 1, kMermaidMouth, 1, 2, "Crush_S.mp3", true, true},
    {8, {660, 270}, 2, kPrinceMouth, 1, 2, "Crush_S.mp3", true, false},
    {9, {180, 250}, 1, kMermaidMouth, 2, 3, "Shower.mp3", false, true},
    {10, {780, 250}, 2, kPrinceMouth, 2, 3, "Shower.mp3", false, false},
};

// Starts the level afresh for each test. The touch helpers take design points; layTable() and
// serve() bring the level to a wanted state by the same taps and moves a player makes, apart from
// the direct choice of a variant.
class DinnerScreen : public ::testing::Test {
protected:
    void SetUp() override { start(); }
    // MUSIC is a global that outlives the harness, so it is put back to on for whichever test runs
    // next.
    void TearDown() override { MUSIC = 1; }
    // Can be called again inside a test to get a new screen, for another window size or another
    // case. Pointers taken from the earlier screen are dead afterwards.
    void start(eng::Size window = {1024, 768})
    {
        // The screen belongs to the running harness, so the pointer is dropped before the harness
        // goes.
        s = nullptr;
        // Destroys the old harness first. Assigning the new one directly would construct it while
        // the old one was still alive.
        h.reset();
        h = std::make_unique<GameHarness>(kittest::startAt("Dinner_Screen", 3, window));
        s = kittest::firstFrame<Dinner_Screen>(*h);
        ASSERT_NE(s, nullptr);
    }
    void tap(eng::Vec2 d) { h->tap(s->D(d).x, s->D(d).y); }
    void down(eng::Vec2 d) { h->down(s->D(d).x, s->D(d).y); }
    void move(eng::Vec2 d) { h->move(s->D(d).x, s->D(d).y); }
    void up(eng::Vec2 d) { h->up(s->D(d).x, s->D(d).y); }
    /// The finger on an item a little above its bottom edge.
    static eng::Vec2 onItem(const Serve& v) { return {v.home.x, v.home.y + 20}; }
    /// Where the finger puts the moving node's box on the mouth's dot while
    /// itself staying below the dot: the node stands on its bottom edge.
    static eng::Vec2 belowMouth(const Serve& v) { return {v.mouth.x, v.mouth.y - 70}; }
    /// Lays the table: every step opened and closed, choosing `variant` (0: none).
    void layTable(int variant)
    {
        // Ends at the first serving. The direct call to choose() picks a variant without waiting
        // for the row to slide its thumbnails into reach, and the step after each tap lets a frame
        // run before the next input.
        for (const Step& st : kSteps) {
            tap(st.button);
            h->step();
            if (variant) s->chooser().choose(st.k, variant);
            tap(kClose);
            h->step();
        }
        ASSERT_EQ(s->taskStep(), Dinner_Screen::kFirstServe);
    }
    /// Serves v in one-frame moves: take it, away, then onto the mouth.
    void serve(const Serve& v)
    {
        // The finger stays down at the end, so the caller decides what follows: a lift if the
        // mouth refused, or waiting out the meal if it accepted. The frame run after the last move
        // means the drop happened one kFrame before now().
        down(onItem(v));
        move(kNowhere);
        h->step();
        move(belowMouth(v));
        h->step();
    }

    // Owns the running game; s below only points into it.
    std::unique_ptr<GameHarness> h;
    Dinner_Screen* s = nullptr;
};

TEST_F(DinnerScreen, LayoutAtCreation)
{
    struct Node {
        const char* what;
        const eng::Sprite* node;
        const char* picture;
        eng::Vec2 at; // design point on the layer
        eng::Vec2 anchor;
        int z;
        bool visible;
    };
    const eng::Vec2 base{0.5f, 0}, mid{0.5f, 0.5f};
    for (eng::Size window : {eng::Size{1024, 768}, eng::Size{1366, 768}}) {
        SCOPED_TRACE(window.width);
        start(window);
        const kit::Chooser& c = s->chooser();
        const eng::Vec2 park{LevelFrame::kParkX, LevelFrame::kParkY};
        const Node nodes[] = {
            {"prince", s->princeHolder(), "DS_C1_Body.png", {670, 350}, mid, 1, true},
            {"mermaid", s->mermaidHolder(), "DS_C2_Body.png", {300, 350}, mid, 1, true},
            {"cloth", s->tableCloth(), "DS_Table_Cloth_1.png", {512, 0}, base, 2, true},
            {"plate 1", s->plate(1), "DS_Table_Plate_1.png", {300, 270}, base, 2, false},
            {"plate 2", s->plate(2), "DS_Table_Plate_1.png", {660, 270}, base, 2, false},
            {"drink 1", s->drink(1), "DS_Table_Drink_1.png", {180, 250}, base, 2, false},
            {"drink 2", s->drink(2), "DS_Table_Drink_1.png", {780, 250}, base, 2, false},
            {"flower", s->flower(), "DS_Table_Flower_1.png", {460, 300}, base, 2, false},
            {"candle", s->candle(), "DS_Table_Candle_1.png", {480, 180}, base, 2, false},
            {"carried 1", s->carriedFood(1), "DS_Table_Food_1.png", park, base, 10, true},
            {"carried 2", s->carriedFood(2), "DS_Table_Food_1.png", park, base, 10, true},
            {"mouth 1", s->targetDot(1), "dott_sprite.png", kMermaidMouth, mid, -1, true},
            {"mouth 2", s->targetDot(2), "dott_sprite.png", kPrinceMouth, mid, -1, true},
            {"row panel", c.rowPanel(), "Scroll_Panel.png", park, base, 3, true},
            {"tray", c.tray(), "Tool_Panel.png", {1024, 300}, {1, 0.5f}, 4, true},
            {"close", c.closeButton(), "Close_BTN.png", {500000, 500000}, mid, 10, true},
            {"button 1", c.button(1), "DS_Desk_1.png", {954, 450}, mid, 5, true},
            {"button 2", c.button(2), "DS_Desk_2.png", {954, 300}, mid, 5, true},
            {"button 3", c.button(3), "DS_Desk_3.png", {954, 150}, mid, 5, true},
            {"button 4", c.button(4), "DS_Desk_4.png", park, mid, 5, true},
        };
        for (const Node& n : nodes) {
            SCOPED_TRACE(n.what);
            EXPECT_EQ(pictureOf(n.node), n.picture);
            expectNear(n.node->getPosition(), s->D(n.at), "position", 1);
            EXPECT_EQ(n.node->getAnchorPoint(), n.anchor);
            EXPECT_EQ(n.node->getLocalZOrder(), n.z);
            EXPECT_EQ(n.node->isVisible(), n.visible);
            EXPECT_FLOAT_EQ(n.node->getScaleX(), s->getPS());
            EXPECT_FLOAT_EQ(n.node->getScaleY(), s->getPS());
        }
        EXPECT_EQ(s->princeHolder()->getOpacity(), 0);
        EXPECT_EQ(s->mermaidHolder()->getOpacity(), 0);
        for (int i : {1, 2}) {
            EXPECT_EQ(s->plate(i)->getTag(), kit::ServeTasks::kItemReady);
            EXPECT_EQ(s->drink(i)->getTag(), kit::ServeTasks::kItemReady);
            EXPECT_EQ(s->targetDot(i)->getTag(), Dinner_Screen::kMouthEmpty);
            EXPECT_EQ(s->food(i)->getParent(), s->plate(i));
            EXPECT_EQ(s->food(i)->getPosition(), (eng::Vec2{72, 20}));
            EXPECT_FALSE(s->food(i)->isVisible());
        }
        EXPECT_EQ(c.closeButton()->getTag(), kit::Chooser::kCloseDone);

        // Six rows off screen, each opening on its right-hand thumbnails.
        // A row is drawn like a picture: its sizes at the pictures' one scale.
        const float sx = s->getPS(), sy = s->getPS();
        for (int k = 1; k <= Dinner_Screen::kCategories; ++k) {
            SCOPED_TRACE(k);
            const eng::ScrollView* r = c.row(k);
            expectNear(r->getPosition(), s->D(1536, 80), "row");
            EXPECT_EQ(r->getLocalZOrder(), 50);
            EXPECT_NEAR(r->getContentSize().width, 520 * sx, 0.01);
            EXPECT_NEAR(r->getContentSize().height, 100 * sy, 0.01);
            EXPECT_NEAR(r->getInnerContainerSize().width, 1040 * sx, 0.01);
            EXPECT_NEAR(r->getInnerContainerPosition().x, -510 * sx, 0.01);
            EXPECT_TRUE(r->isBounceEnabled());
            EXPECT_FALSE(r->isScrollBarEnabled());
            for (int v = 1; v <= kit::Chooser::kVariants; ++v) {
                const eng::Button* b = c.thumbnail(k, v);
                EXPECT_EQ(pictureOf(b), eng::format(kSteps[k - 1].thumb, v));
                expectNear(b->getPosition(), {sx * (60 + 130 * float(v - 1)), sy * 50}, "thumbnail");
                EXPECT_FLOAT_EQ(b->getScaleX(), sx);
            }
        }
        EXPECT_EQ(c.thumbColumn(), 60 + 130 * 8) << "one column step per thumbnail number";
        EXPECT_EQ(s->taskStep(), 1);
        EXPECT_EQ(s->toolDrag(), 0);
    }
}

TEST_F(DinnerScreen, BlinksSwayAndTheFirstHint)
{
    // The hand pulses on button 1.
    expectNear(s->hintHand()->getPosition(), s->D(954, 450), "hint");
    h->advanceTo(0.5);
    EXPECT_NEAR(s->hintHand()->getScaleX(), 0.9f * s->getPS(), 0.01);
    // The prince's eyelid closes at 1 s, the mermaid's eyes at 2 s, each for 0.2 s.
    h->advanceTo(1.1);
    EXPECT_TRUE(s->princeEyelid()->isVisible());
    h->advanceTo(1.3);
    EXPECT_FALSE(s->princeEyelid()->isVisible());
    h->advanceTo(2.1);
    EXPECT_EQ(pictureOf(s->mermaidEyes()), "DS_C2_Close.png");
    EXPECT_NEAR(s->princeFace()->getRotation(), 2, 0.1);
    EXPECT_NEAR(s->mermaidFace()->getRotation(), -2, 0.1);
    h->advanceTo(2.3);
    EXPECT_EQ(pictureOf(s->mermaidEyes()), "DS_C2_Eyes.png");
    h->advanceTo(4 + kFrame);
    EXPECT_NEAR(s->princeFace()->getRotation(), 0, 0.1);
}

TEST_F(DinnerScreen, DecorationRunsThroughTheStateTable)
{
    const kit::Chooser& c = s->chooser();
    const eng::Vec2 park = s->parkPosition();
    for (const Step& st : kSteps) {
        SCOPED_TRACE(st.k);
        ASSERT_EQ(s->taskStep(), st.k);
        const int page = (st.k - 1) / 3;
        // The page shows buttons 3·page + 1 .. 3·page + 3; the other page is parked.
        for (int k = 1; k <= 6; ++k)
            EXPECT_EQ(c.button(k)->getPosition() == park, (k - 1) / 3 != page) << k;
        // Only the offered button answers.
        for (const Step& other : kSteps) {
            if (other.k == st.k || (other.k - 1) / 3 != page) continue;
            tap(other.button);
            EXPECT_EQ(s->taskStep(), st.k) << "button " << other.k;
        }

        size_t mark = h->effectFiles().size();
        tap(st.button);
        EXPECT_EQ(s->taskStep(), 10 * st.k + 1);
        EXPECT_EQ(leveltest::effectsSince(*h, mark), std::vector<std::string>{"Tap_1.mp3"});
        EXPECT_EQ(s->hintHand()->getPosition(), park);
        EXPECT_EQ(c.closeButton()->getTag(), kit::Chooser::kCloseLive);
        expectNear(c.closeButton()->getPosition(), s->D(kClose), "close");
        expectNear(c.rowPanel()->getPosition(), s->D(512, 0), "row panel");
        // The other rows wait off to the right until the first close parks all six.
        for (int k = 1; k <= 6; ++k) {
            const eng::Vec2 want = k == st.k ? s->D(512, 80) : st.k == 1 ? s->D(1536, 80) : park;
            expectNear(c.row(k)->getPosition(), want, "row");
        }
        // While the row is open no category button answers, not even its own.
        for (const Step& other : kSteps)
            if ((other.k - 1) / 3 == page) tap(other.button);
        EXPECT_EQ(s->taskStep(), 10 * st.k + 1);
        // Rows of other categories cannot choose.
        for (int k = 1; k <= 6; ++k)
            if (k != st.k) s->chooser().choose(k, 2);

        // The row slides from its right-hand thumbnails to thumbnail 1 over 5 s.
        const double opened = h->now();
        h->advanceTo(opened + kSlide / 2);
        const float x = c.row(st.k)->getInnerContainerPosition().x;
        EXPECT_GT(x, -510 * s->getSX());
        EXPECT_LT(x, -1);
        h->advanceTo(opened + kSlide + kFrame);
        EXPECT_NEAR(c.row(st.k)->getInnerContainerPosition().x, 0, 0.01);

        // Tapping thumbnails 2 then 3: each choice puts its variant on the table at once.
        for (int v : {2, 3}) {
            mark = h->effectFiles().size();
            tap(kittest::tapPoint(c.thumbnail(st.k, v)));
            EXPECT_EQ(leveltest::effectsSince(*h, mark), std::vector<std::string>{st.sound}) << v;
            for (eng::Sprite* n : st.changed(*s)) {
                EXPECT_TRUE(n->isVisible()) << v;
                EXPECT_EQ(pictureOf(n), eng::format(st.format, v));
            }
            h->advance(0.2);
            EXPECT_NEAR(c.thumbnail(st.k, v)->getScaleX(), 0.9f * s->getPS(), 0.02) << "the thumbnail pops";
            h->advance(0.2 + kFrame);
            EXPECT_NEAR(c.thumbnail(st.k, v)->getScaleX(), s->getPS(), 0.01);
        }
        EXPECT_EQ(s->taskStep(), 10 * st.k + 1) << "choices do not close the row";

        mark = h->effectFiles().size();
        tap(kClose);
        EXPECT_EQ(leveltest::effectsSince(*h, mark), std::vector<std::string>{"Tap_6.mp3"});
        EXPECT_EQ(s->taskStep(), st.k + 1);
        EXPECT_EQ(c.closeButton()->getTag(), kit::Chooser::kCloseDone);
        EXPECT_EQ(c.closeButton()->getPosition(), park);
        EXPECT_EQ(c.rowPanel()->getPosition(), park);
        for (int k = 1; k <= 6; ++k)
            EXPECT_EQ(c.row(k)->getPosition(), park) << k;
        // The parked close button no longer closes anything.
        s->chooser().closeClicked();
        EXPECT_EQ(s->taskStep(), st.k + 1);
        h->step();
        if (st.k < 6) {
            expectNear(s->hintHand()->getPosition(), s->D(st.nextHint), "next hint");
            EXPECT_GT(s->hintHand()->getNumberOfRunningActions(), 0u);
        }
    }

    // After the food: the tray and its buttons go, and the hand sweeps from
    // plate 1 to the mermaid's mouth; the carried food matches the plates.
    EXPECT_EQ(s->taskStep(), Dinner_Screen::kFirstServe);
    EXPECT_EQ(c.tray()->getPosition(), park);
    for (int k = 1; k <= 6; ++k)
        EXPECT_EQ(c.button(k)->getPosition(), park) << k;
    EXPECT_EQ(pictureOf(s->carriedFood(1)), "DS_Table_Food_3.png");
    EXPECT_EQ(pictureOf(s->carriedFood(2)), "DS_Table_Food_3.png");
    // It starts on the middle of the plate, where a finger takes it.
    const double swept = h->now();
    const eng::Rect plate = s->plate(1)->getBoundingBox();
    const eng::Vec2 from{plate.getMidX(), plate.getMidY()}, mouth = s->D(282, 510);
    expectNear(s->hintHand()->getPosition(), from, "sweep start", 10);
    h->advanceTo(swept + 0.5);
    expectNear(s->hintHand()->getPosition(), (from + mouth) * 0.5f, "half way to the mouth", 10);
    // No category button answers once the table is laid.
    tap({954, 450});
    EXPECT_EQ(s->taskStep(), Dinner_Screen::kFirstServe);
}

TEST_F(DinnerScreen, BackButtonAnswersInEveryStepWhileFullyOpaque)
{
    struct Case {
        const char* what;
        int opened; // category rows opened and closed first; +10·k+1 open
        bool leaveOpen;
        uint8_t opacity;
        bool leaves;
    };
    // Covers a button offered, a row open, the second page and the serving stage. The last case
    // repeats the first with opacity one below full, which is enough to make the button ignore the
    // tap.
    for (const Case& c : {Case{"step 1", 0, false, 255, true}, Case{"row 1 open", 1, true, 255, true},
                          Case{"step 4", 3, false, 255, true}, Case{"serving", 6, false, 255, true},
                          Case{"dimmed", 0, false, 254, false}}) {
        SCOPED_TRACE(c.what);
        // A fresh level per case, because a successful tap leaves the screen.
        start();
        for (int k = 1; k <= c.opened; ++k) {
            tap(kSteps[k - 1].button);
            // Skips the final close when the case wants its row left open, so "row 1 open" is
            // tested at step 11.
            if (!(c.leaveOpen && k == c.opened)) tap(kClose);
        }
        s->backButton()->setOpacity(c.opacity);
        const size_t mark = h->effectFiles().size();
        tap(kBack);
        h->advance(1);
        const auto switches = kittest::sceneSwitches(*h);
        // Compared as a truth value, so the same line demands the switch in the first four cases
        // and its absence in the dimmed one. The sound below follows the same pattern.
        EXPECT_EQ(switches.back() == "Level_Screen@0.5", c.leaves);
        EXPECT_EQ(leveltest::effectsSince(*h, mark) == std::vector<std::string>{"Tap_3.mp3"}, c.leaves);
    }
}

TEST_F(DinnerScreen, ServingRulesTaskByTask)
{
    layTable(2);
    const eng::Vec2 park = s->parkPosition();
    for (const Serve& v : kServes) {
        SCOPED_TRACE(v.step);
        ASSERT_EQ(s->taskStep(), v.step);
        eng::Sprite* item = v.food ? s->plate(v.step - 6) : s->drink(v.step - 8);
        eng::Sprite* moving = v.food ? s->carriedFood(v.step - 6) : item;
        eng::Sprite* onPlate = v.food ? s->food(v.step - 6) : nullptr;
        eng::Sprite* dot = s->targetDot(v.target);
        eng::Sprite* lips = v.mermaidEats ? s->mermaidLips() : s->princeLips();
        const char* lipsFormat = v.mermaidEats ? "DS_C2_Lips_%d.png" : "DS_C1_Lips_%d.png";

        // The hint runs from this item to its mouth.
        const eng::Rect box = item->getBoundingBox();
        expectNear(s->hintHand()->getPosition(), {box.getMidX(), box.getMidY()}, "hint", 40);
        // Items of later tasks do not answer.
        for (const Serve& later : kServes) {
            if (later.step > v.step) {
                down(onItem(later));
                EXPECT_EQ(s->toolDrag(), 0) << later.step;
                up(onItem(later));
            }
        }

        // Taken and released short: it goes back with a wobble and a soft
        // "not yet" (the praise before has ended), the task can be tried again.
        h->advance(3);
        size_t mark = h->effectFiles().size();
        down(onItem(v));
        EXPECT_EQ(s->toolDrag(), v.step);
        EXPECT_EQ(leveltest::effectsSince(*h, mark), std::vector<std::string>{"Tap_1.mp3"});
        EXPECT_EQ(s->hintHand()->getPosition(), park);
        move(kNowhere);
        expectNear(moving->getPosition(), s->D(kNowhere), "follows the finger");
        if (onPlate) {
            EXPECT_FALSE(onPlate->isVisible());
        }
        VocalSoundFlag = 1;
        up(kNowhere);
        EXPECT_EQ(VocalSoundFlag, 0) << "the voice slot is cleared";
        EXPECT_EQ(s->toolDrag(), 0);
        expectNear(moving->getPosition(), v.food ? park : s->D(v.home), "put back");
        if (onPlate) {
            EXPECT_TRUE(onPlate->isVisible());
        }
        EXPECT_EQ(dot->getTag(), v.tagBefore);
        EXPECT_EQ(leveltest::effectsSince(*h, mark), (std::vector<std::string>{"Tap_1.mp3", "Not_Yet.mp3"}));
        EXPECT_GT(item->getNumberOfRunningActions(), 0u) << "it wobbles";
        h->advance(1);
        EXPECT_EQ(s->hintHand()->getPosition(), park) << "the hint waits a while";
        h->advance(kit::ServeTasks::kHintReturnSeconds - 1 + kFrame);
        const eng::Rect itemBox = item->getBoundingBox();
        expectNear(s->hintHand()->getPosition(), {itemBox.getMidX(), itemBox.getMidY()}, "the hint back", 10);

        // Brought to the other mouth: not its turn; it goes back at once.
        const Serve& other = v.target == 1 ? kServes[1] : kServes[0];
        mark = h->effectFiles().size();
        down(onItem(v));
        move(kNowhere);
        h->step();
        move(belowMouth(other));
        EXPECT_EQ(s->toolDrag(), 0);
        expectNear(moving->getPosition(), v.food ? park : s->D(v.home), "put back from the other mouth");
        EXPECT_EQ(leveltest::effectsSince(*h, mark), (std::vector<std::string>{"Tap_1.mp3", "Not_Yet.mp3"}));
        EXPECT_EQ(s->taskStep(), v.step);
        up(belowMouth(other));
        h->advance(0.5);

        // A mouth that is not ready for this item does not take it.
        dot->setTag(v.tagBefore == 1 ? 2 : 1);
        serve(v);
        EXPECT_EQ(s->taskStep(), v.step);
        up(kNowhere);
        dot->setTag(v.tagBefore);

        // The moving node's own box meets the dot while the finger is below it.
        mark = h->effectFiles().size();
        serve(v);
        const double dropAt = h->now() - kFrame;
        EXPECT_FALSE(dot->getBoundingBox().containsPoint(s->getTouchPoint()));
        EXPECT_EQ(dot->getTag(), v.tagAfter);
        EXPECT_EQ(VocalSoundFlag, 1);
        const auto played = leveltest::effectsSince(*h, mark);
        ASSERT_EQ(played.size(), 2u);
        EXPECT_EQ(played[1], v.loop);
        EXPECT_TRUE(h->events("effect").back().flag("loop"));
        const int64_t loopId = h->events("effect").back().integer("id");
        expectNear(moving->getPosition(), s->D(v.mouth), "held at the mouth");
        EXPECT_EQ(moving->getAnchorPoint(), v.food ? (eng::Vec2{0.5f, 0.9f}) : (eng::Vec2{0.5f, 1}));
        h->advance(0.35);
        EXPECT_EQ(pictureOf(lips), eng::format(lipsFormat, 3)) << "the eater's lips move";

        // Input is off for 2 s: the back button, the lift and new touches are lost.
        h->advanceTo(dropAt + kEat / 2);
        if (v.food) {
            EXPECT_NEAR(moving->getScaleX(), s->getPS() / 2, 0.05);
        }
        const size_t switches = kittest::sceneSwitches(*h).size();
        tap(kBack);
        up(kNowhere);
        EXPECT_EQ(s->toolDrag(), v.step);
        h->advanceTo(dropAt + kEat - 2 * kFrame);
        EXPECT_EQ(s->taskStep(), v.step);
        EXPECT_EQ(kittest::sceneSwitches(*h).size(), switches);

        // The resume: praise, lips back, the item served, the next task.
        mark = h->effectFiles().size();
        h->advanceTo(dropAt + kEat + kFrame);
        EXPECT_EQ(s->taskStep(), v.step + 1);
        EXPECT_EQ(s->toolDrag(), 0);
        EXPECT_EQ(item->getTag(), kit::ServeTasks::kItemServed);
        EXPECT_EQ(pictureOf(lips), eng::format(lipsFormat, 1));
        EXPECT_EQ(lips->getNumberOfRunningActions(), 0u);
        EXPECT_EQ(VocalSoundFlag, 0);
        EXPECT_GE(kittest::stopTime(*h, loopId), dropAt + kEat - kTol);
        const auto praise = leveltest::effectsSince(*h, mark);
        ASSERT_EQ(praise.size(), 1u);
        EXPECT_EQ(praise[0].substr(0, 8), "Vocal_S_");
        if (v.food) {
            EXPECT_FALSE(onPlate->isVisible()) << "eaten";
            EXPECT_TRUE(item->isVisible()) << "the empty plate stays";
            EXPECT_EQ(moving->getPosition(), park);
        } else {
            expectNear(moving->getPosition(), s->D(v.home), "back in its place");
            EXPECT_EQ(moving->getAnchorPoint(), (eng::Vec2{0.5f, 0}));
        }
        // A served item cannot be taken again.
        down(onItem(v));
        EXPECT_EQ(s->toolDrag(), 0);
        up(onItem(v));
    }
    EXPECT_EQ(s->taskStep(), Dinner_Screen::kAllServed);
    EXPECT_EQ(s->hintHand()->getPosition(), park) << "no hint after the last serving";
    EXPECT_EQ(s->targetDot(1)->getTag(), Dinner_Screen::kMouthDone);
    EXPECT_EQ(s->targetDot(2)->getTag(), Dinner_Screen::kMouthDone);
}

TEST_F(DinnerScreen, AnOpenRowPointsOnAndClosesByItselfAfterAChoice)
{
    const kit::Chooser& c = s->chooser();
    tap(kSteps[0].button);
    h->step();
    ASSERT_EQ(s->taskStep(), kit::Chooser::openState(1));
    EXPECT_EQ(s->hintHand()->getPosition(), s->parkPosition());
    // Nothing chosen for 6 s: the hint pulses on thumbnail 1, where it has slid to.
    h->advance(6 + kFrame);
    const eng::Vec2 thumb = kittest::tapPoint(c.thumbnail(1, 1));
    expectNear(s->hintHand()->getPosition(), thumb, "on thumbnail 1", 2);
    h->tap(thumb.x, thumb.y);
    EXPECT_EQ(s->hintHand()->getPosition(), s->parkPosition()) << "a choice";
    const double chosen = h->now();

    // 4 s after the choice the hint shows the close button.
    h->advanceTo(chosen + kit::Chooser::kCloseHintSeconds - 2 * kFrame);
    EXPECT_EQ(s->hintHand()->getPosition(), s->parkPosition());
    h->advanceTo(chosen + kit::Chooser::kCloseHintSeconds + 2 * kFrame);
    expectNear(s->hintHand()->getPosition(), s->D(kClose), "on the close button");

    // A touch anywhere keeps the row open another 8 s; then it closes by
    // itself as the close button would, and the next category is offered.
    h->advanceTo(chosen + 6);
    tap(kNowhere);
    const double touched = h->now();
    h->advanceTo(touched + kit::Chooser::kAutoCloseSeconds - 2 * kFrame);
    EXPECT_EQ(s->taskStep(), kit::Chooser::openState(1));
    const size_t mark = h->effectFiles().size();
    h->advanceTo(touched + kit::Chooser::kAutoCloseSeconds + 2 * kFrame);
    EXPECT_EQ(s->taskStep(), 2);
    EXPECT_EQ(leveltest::effectsSince(*h, mark), std::vector<std::string>{"Tap_6.mp3"});
    expectNear(s->hintHand()->getPosition(), s->D(kSteps[1].button), "on the next button", 20);

    // Without a choice the row waits for the child.
    tap(kSteps[1].button);
    h->advance(30);
    EXPECT_EQ(s->taskStep(), kit::Chooser::openState(2));
}

// A child scrolling the open row back and forth is touching it: the row
// stays open for as long as the finger drags, and closes 8 s after it lifts.
TEST_F(DinnerScreen, ScrollingTheOpenRowKeepsItOpenAsATapDoes)
{
    const kit::Chooser& c = s->chooser();
    tap(kSteps[0].button);
    h->advance(kSlide + kFrame);
    const eng::Vec2 thumb = kittest::tapPoint(c.thumbnail(1, 1));
    h->tap(thumb.x, thumb.y);
    const double chosen = h->now();

    // From 6 s after the choice, 9 s of dragging the row to and fro.
    h->advanceTo(chosen + 6);
    const eng::Vec2 from = kittest::tapPoint(c.thumbnail(1, 2));
    h->down(from.x, from.y);
    for (int frame = 0; frame < 9 * 60; ++frame) {
        const float swing = float(frame % 120 < 60 ? frame % 60 : 60 - frame % 60) * 4;
        h->move(from.x - swing, from.y);
        h->step();
    }
    EXPECT_TRUE(c.row(1)->isDragging()) << "the finger scrolled the row";
    h->up(from.x, from.y);
    const double lifted = h->now();
    EXPECT_EQ(s->taskStep(), kit::Chooser::openState(1)) << "open all the while the finger dragged";
    h->advanceTo(lifted + kit::Chooser::kAutoCloseSeconds - 2 * kFrame);
    EXPECT_EQ(s->taskStep(), kit::Chooser::openState(1));
    h->advanceTo(lifted + kit::Chooser::kAutoCloseSeconds + 2 * kFrame);
    EXPECT_EQ(s->taskStep(), 2) << "closed by itself 8 s after the lift";
}

// The food stands on its plate, above the plate's rim: a finger on the food's
// top takes it as a finger on the plate does.
TEST_F(DinnerScreen, TheFoodIsTakenWhereverTheChildTouchesIt)
{
    layTable(1);
    const Serve& v = kServes[0];
    const eng::Vec2 onFood{v.home.x, v.home.y + 90}; // above the plate, on the food
    ASSERT_FALSE(s->plate(1)->getBoundingBox().containsPoint(s->D(onFood)));
    down(onFood);
    EXPECT_EQ(s->toolDrag(), v.step);
    up(onFood);
    EXPECT_EQ(s->toolDrag(), 0);
    // Beside the food, above the plate: nothing taken.
    down({v.home.x + 65, v.home.y + 90});
    EXPECT_EQ(s->toolDrag(), 0);
}

// Variant 0 makes layTable() open and close each row without a choice, so most of the table stays
// hidden while the steps still advance.
TEST_F(DinnerScreen, ClosedWithoutChoosingTheTableStaysBareAndServingStillWorks)
{
    layTable(0);
    EXPECT_EQ(pictureOf(s->tableCloth()), "DS_Table_Cloth_1.png");
    EXPECT_TRUE(s->tableCloth()->isVisible());
    for (const eng::Sprite* n :
         {s->flower(), s->candle(), s->plate(1), s->plate(2), s->drink(1), s->drink(2), s->food(1), s->food(2)})
        EXPECT_FALSE(n->isVisible());
    EXPECT_EQ(pictureOf(s->carriedFood(1)), "DS_Table_Food_1.png");

    // A short release does not make the unchosen food appear on the plate.
    down(onItem(kServes[0]));
    move(kNowhere);
    up(kNowhere);
    // The put-back shows the plate's food again only if some had been chosen, unlike in the test
    // above.
    EXPECT_FALSE(s->food(1)->isVisible());

    // The hidden items are served all the same, by their boxes and tags.
    for (const Serve& v : kServes) {
        SCOPED_TRACE(v.step);
        serve(v);
        EXPECT_EQ(s->targetDot(v.target)->getTag(), v.tagAfter);
        // No lift is needed between servings, since the end of the meal lets go of the item by
        // itself.
        h->advance(kEat + kFrame);
        EXPECT_EQ(s->taskStep(), v.step + 1);
    }
}

// On a wide screen the lanterns' own picture goes on to the sides as the sky
// under it does, so the clouds pass behind the lanterns there too.
TEST(DinnerScreenWide, TheLanternsGoOnToTheSidesOverTheClouds)
{
    GameHarness h(kittest::startAt("Dinner_Screen", 1, {2400, 1080}));
    auto* s = kittest::firstFrame<Dinner_Screen>(h);
    ASSERT_NE(s, nullptr);
    eng::Sprite* lanterns = leveltest::childShowing(s, "DS_Lanterns.png");
    ASSERT_NE(lanterns, nullptr);
    const eng::Sprite* left = leveltest::childShowing(lanterns, "DS_Lanterns_L.png");
    const eng::Sprite* right = leveltest::childShowing(lanterns, "DS_Lanterns_R.png");
    ASSERT_NE(left, nullptr);
    ASSERT_NE(right, nullptr);
    const eng::Size size = lanterns->getContentSize();
    for (const eng::Sprite* side : {left, right})
        EXPECT_EQ(side->getContentSize().height, size.height) << "as tall as the middle, drawn from its file";
    EXPECT_FLOAT_EQ(left->getBoundingBox().getMaxX(), 0) << "edge to edge with the middle";
    EXPECT_FLOAT_EQ(right->getBoundingBox().getMinX(), size.width);
    EXPECT_FLOAT_EQ(left->getBoundingBox().getMinY(), 0);
    EXPECT_FLOAT_EQ(right->getBoundingBox().getMinY(), 0);
}

} // namespace
