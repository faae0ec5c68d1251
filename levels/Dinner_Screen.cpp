#include "levels/Dinner_Screen.h"

#include "engine/actions/Action.h"
#include "engine/scene/Sprite.h"

namespace {

using Kind = kit::ServeTasks::Kind;

// The six decoration steps. The tray at the right edge shows three buttons at
// a time (24 units clear of the edge); each opens a row of eight thumbnails
// under the table.
const kit::Chooser::Member kDinnerChoices{
    .tray = "Tool_Panel.png",
    .trayAt = {1024, 300},
    .trayAnchor = {1, 0.5f},
    .buttonFormat = "DS_Desk_%d.png",
    .pageSize = 3,
    .rowPanel = "Scroll_Panel.png",
    .rowPanelAt = {512, 0},
    .rowAt = {512, 80},
    .rowParkedAt = {1536, 80},
    .rowView = {520, 100},
    .rowInner = {1040, 50},
    // The row opens on its right-hand thumbnails and slides to thumbnail 1.
    .rowInnerX = -510,
    .firstColumn = 60,
    .columnStep = 130,
    .thumbY = 50,
    .slideSeconds = 5,
    .closeButton = "Close_BTN.png",
    .closeAt = {820, 125},
    .closeParkedAt = {500000, 500000},
    .categories =
        {
            {{954, 450}, "DS_Table_Cloth_T%d.png", "DS_Table_Cloth_%d.png", "Sparkle_S_1.mp3"},
            {{954, 300}, "DS_Table_Flower_T%d.png", "DS_Table_Flower_%d.png", "Sparkle_S_2.mp3"},
            {{954, 150}, "DS_Table_Candle_T%d.png", "DS_Table_Candle_%d.png", "Sparkle_S_3.mp3"},
            {{954, 450}, "DS_Table_Plate_T%d.png", "DS_Table_Plate_%d.png", "Sparkle_S_4.mp3"},
            {{954, 300}, "DS_Table_Drink_T%d.png", "DS_Table_Drink_%d.png", "Sparkle_S_5.mp3"},
            {{954, 150}, "DS_Table_Food_T%d.png", "DS_Table_Food_%d.png", "Sparkle_S_6.mp3"},
        },
};

// Where the mouths are: the target dots the food and drinks are dragged to.
constexpr eng::Vec2 kMermaidMouth{282, 510};
constexpr eng::Vec2 kPrinceMouth{672, 536};
constexpr int kMermaidTarget = 1, kPrinceTarget = 2;
// Eaters are numbered the other way round from targets: the mermaid is target 1 but eater 2. The
// serving table needs both numbers, so her two tasks carry the pair 1 and 2, the prince's the pair
// 2 and 1.
constexpr int kPrinceEater = 1, kMermaidEater = 2;

// Table items (anchored on their bottom centre).
constexpr eng::Vec2 kPlateAt[] = {{300, 270}, {660, 270}};
// Index 0 is the mermaid's side and index 1 the prince's, as for the plates.
constexpr eng::Vec2 kDrinkAt[] = {{180, 250}, {780, 250}};
// Measured within the plate picture, not the scene, because the food is built as a part of its
// plate.
constexpr eng::Vec2 kFoodOnPlate{72, 20};
constexpr eng::Vec2 kOnItsBase{0.5f, 0};

// The four servings, in order: each food to its eater, then each drink.
const kit::ServeTasks::Member kDinnerServing{
    .firstStep = Dinner_Screen::kFirstServe,
    .eatSeconds = 2,
    .eatAnchor = {0.5f, 0.9f},
    .drinkAnchor = {0.5f, 1},
    .itemAnchor = kOnItsBase,
    .targetsAt = {kMermaidMouth, kPrinceMouth},
    .tasks =
        {
            {Kind::Eat, kPlateAt[0], kMermaidTarget, Dinner_Screen::kMouthEmpty, Dinner_Screen::kMouthFed,
             "Crush_S.mp3", kMermaidEater, "T7_Resume"},
            {Kind::Eat, kPlateAt[1], kPrinceTarget, Dinner_Screen::kMouthEmpty, Dinner_Screen::kMouthFed, "Crush_S.mp3",
             kPrinceEater, "T8_Resume"},
            {Kind::Drink, kDrinkAt[0], kMermaidTarget, Dinner_Screen::kMouthFed, Dinner_Screen::kMouthDone,
             "Shower.mp3", kMermaidEater, "T9_Resume"},
            {Kind::Drink, kDrinkAt[1], kPrinceTarget, Dinner_Screen::kMouthFed, Dinner_Screen::kMouthDone, "Shower.mp3",
             kPrinceEater, "T10_Resume"},
        },
};

// After the last serving the talk begins.
constexpr float kTalkDelaySeconds = 2;
constexpr float kPopupDelaySeconds = 1;

// The two characters on their chairs behind the table.
constexpr eng::Vec2 kLeftChairAt{250, 100}, kRightChairAt{740, 100};
constexpr eng::Vec2 kPrinceAt{670, 350}, kMermaidAt{300, 350};
constexpr int kCharacterZ = 1, kTableZ = 2, kCarriedZ = 10;
constexpr eng::Vec2 kLanternsAt{512, 768}, kHangsFromTop{0.5f, 1};
// Puts the target dots behind the background, where the child can't see them but their position
// and tag still count.
constexpr int kUnderBackgroundZ = -1;
constexpr const char* kDot = "dott_sprite.png";

// Idle motion: the faces sway 2 degrees and back, 2 s each way.
constexpr float kSwaySeconds = 2, kSwayDegrees = 2;

// Lines 1, 3, 5 and 6 are the prince's (right), the rest the mermaid's (left).
const kit::Dialogue kDialogue{
    {
        {"Vocal_L7_1.mp3"},
        {"Vocal_L7_2.mp3"},
        {"Vocal_L7_3.mp3"},
        {"Vocal_L7_4.mp3"},
        {"Vocal_L7_5.mp3"},
        {"Vocal_L7_6.mp3"},
        {"Vocal_L7_7.mp3"},
    },
    0x6a,
    "Talk_Sign_5.png",
    kit::DinnerMermaid::kLips,
    kit::DinnerPrince::kLips,
};

} // namespace

Dinner_Screen::Dinner_Screen() : Choices(*this, kDinnerChoices), Serving(*this, kDinnerServing)
{
    host({&Choices, &Serving});
}

// In the speaker mask 0x6a, binary 1101010, bits 1, 3, 5 and 6 are set: bit n stands for line n
// counted from 1, and a set bit means the right-hand speaker. Adding or moving a line means
// changing the mask too.
const kit::Dialogue* Dinner_Screen::dialogue() const
{
    return &kDialogue;
}

// --- building -------------------------------------------------------------------

void Dinner_Screen::buildCharacters()
{
    // The lanterns hang in front of the sky: the background draws them, and
    // so does a picture of their own over the clouds that drift behind them,
    // continued on a wide screen as the background is.
    eng::Sprite* lanterns = layerPicture("DS_Lanterns.png", kLanternsAt, kCharacterZ);
    lanterns->setAnchorPoint(kHangsFromTop);
    widen(lanterns, "DS_Lanterns.png");
    layerPicture("DS_Chair.png", kLeftChairAt, kCharacterZ)->setAnchorPoint(kOnItsBase);
    eng::Sprite* right = layerPicture("DS_Chair.png", kRightChairAt, kCharacterZ);
    right->setAnchorPoint(kOnItsBase);
    right->setFlippedX(true);
    buildPrince();
    buildMermaid();
    buildTable();

    Choices.buildRows();
    for (size_t i = 0; i < Carried_Food.size(); ++i) {
        Carried_Food[i] = layerPicture("DS_Table_Food_1.png", {kParkX, kParkY}, kCarriedZ);
        Carried_Food[i]->setAnchorPoint(kOnItsBase);
    }
    const eng::Vec2 mouths[] = {kMermaidMouth, kPrinceMouth};
    for (size_t i = 0; i < Target_Dot.size(); ++i) {
        Target_Dot[i] = layerPicture(kDot, mouths[i], kUnderBackgroundZ);
        Target_Dot[i]->setTag(kMouthEmpty);
    }
    Choices.buildTray();

    bindChoices();
    bindServing();
    setSpeakers();
}

void Dinner_Screen::buildPrince()
{
    buildPrinceRig(kPrinceAt, kCharacterZ);
    Prince[DP::Face]->runAction(kit::rock(kSwayDegrees, kSwaySeconds));
}

void Dinner_Screen::buildMermaid()
{
    buildMermaidRig(kMermaidAt, kCharacterZ);
    // The opposite sign makes her face sway against the prince's instead of in step with it.
    Mermaid[DM::Face]->runAction(kit::rock(-kSwayDegrees, kSwaySeconds));
}

void Dinner_Screen::buildTable()
{
    // Table, cloth and items all lie at kTableZ, so the order of creation here is also the drawing
    // order: the cloth over the table, the items over the cloth.
    Table = layerPicture("DS_Table.png", {512, 0}, kTableZ);
    Table->setAnchorPoint(kOnItsBase);
    Table_Cloth = layerPicture("DS_Table_Cloth_1.png", {512, 0}, kTableZ);
    Table_Cloth->setAnchorPoint(kOnItsBase);
    Cloth_Front = partPicture(Table_Cloth, "DS_Table_Cloth_Up.png", {40, 0}, {0, 0});

    // Items wait hidden with their first picture until their category is chosen.
    auto item = [this](const char* file, eng::Vec2 at, int tag) {
        eng::Sprite* s = layerPicture(file, at, kTableZ);
        s->setAnchorPoint(kOnItsBase);
        s->setVisible(false);
        // A negative tag means none is set: the flower and candle are never served, while plates
        // and drinks start as kItemReady.
        if (tag >= 0) s->setTag(tag);
        return s;
    };
    for (size_t i = 0; i < Plate.size(); ++i)
        Plate[i] = item("DS_Table_Plate_1.png", kPlateAt[i], kit::ServeTasks::kItemReady);
    for (size_t i = 0; i < Food.size(); ++i) {
        Food[i] = partPicture(Plate[i], "DS_Table_Food_1.png", kFoodOnPlate, kOnItsBase);
        // Hidden separately from its plate: plates are chosen in step 4 and food only in step 6,
        // so without this the food would appear along with the plate.
        Food[i]->setVisible(false);
    }
    for (size_t i = 0; i < Drink.size(); ++i)
        Drink[i] = item("DS_Table_Drink_1.png", kDrinkAt[i], kit::ServeTasks::kItemReady);
    Flower = item("DS_Table_Flower_1.png", {460, 300}, -1);
    Candle = item("DS_Table_Candle_1.png", {480, 180}, -1);
}

void Dinner_Screen::bindChoices()
{
    // The numbers follow the order of the categories in kDinnerChoices. Where a pair is bound, one
    // choice dresses both places at the table.
    Choices.bind(1, {Table_Cloth});
    Choices.bind(2, {Flower});
    Choices.bind(3, {Candle});
    Choices.bind(4, {Plate[0], Plate[1]});
    Choices.bind(5, {Drink[0], Drink[1]});
    // The food the child carries matches the plates.
    Choices.bind(6, {Food[0], Food[1], Carried_Food[0], Carried_Food[1]});
    // Starting the serving also switches taskStep() from the chooser's count to the serving's,
    // which begins at kFirstServe, 7. The first hint is for task 1, the mermaid's plate.
    Choices.setHooks({.finished = [this] {
        Serving.start();
        Serving.showHint(1);
    }});
}

void Dinner_Screen::bindServing()
{
    // A food task has three sprites: the plate, the copy that is carried and the portion lying on
    // the plate. A glass is itself what is carried, so the drink tasks name it twice and have no
    // portion.
    Serving.bindTask(1, {Plate[0], Carried_Food[0], Food[0]});
    Serving.bindTask(2, {Plate[1], Carried_Food[1], Food[1]});
    Serving.bindTask(3, {Drink[0], Drink[0], nullptr});
    Serving.bindTask(4, {Drink[1], Drink[1], nullptr});
    Serving.bindTarget(kMermaidTarget, Target_Dot[0]);
    Serving.bindTarget(kPrinceTarget, Target_Dot[1]);
    // Bound by eater number, so the prince comes first here although his target is number 2.
    Serving.bindEater(kPrinceEater, Prince[DP::Lips], &kit::DinnerPrince::kLips);
    Serving.bindEater(kMermaidEater, Mermaid[DM::Lips], &kit::DinnerMermaid::kLips);
    Serving.setHooks({.finished = [this] { startDialogue(kTalkDelaySeconds); }});
}

// --- the timeline ---------------------------------------------------------------

void Dinner_Screen::startSchedules()
{
    Choices.showHint();
    startSwimmers();
    startBlinks();
}

void Dinner_Screen::dialogueEnded()
{
    using namespace eng;
    // The holder serves only as a clock here: the sequence waits 1 s and calls back without moving
    // her.
    Mermaid.holder->runAction(
        Sequence::create(DelayTime::create(kPopupDelaySeconds), CallFunc::create([this] { LEVEL_COMPLETE(); })));
}
