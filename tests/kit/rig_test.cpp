// Character rigs: the one builder, and every character's table as data.
#include "engine/base/Log.h"
#include "kit/LandRigs.h"
#include "kit/Rig.h"
#include "kit/SeaRigs.h"
#include "tests/support/EngineFixture.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>

namespace {

// The barest layer a rig can be built on: it has a measured design space and no children, so
// whatever hangs on it came from buildRig.
class Stage : public kit::Factories<Stage, kit::DesignLayer> {
public:
    bool init() override
    {
        if (!eng::Layer::init()) return false;
        // Has to run before the rig is built, since the holder's position and scale are taken from
        // this layer's D and getPS.
        measureDesignSpace();
        return true;
    }
};

class RigTest : public testsupport::EngineFixture {};

// One small table holds every kind of row: on the holder, on another row, left out, below a
// left-out row, behind its parent, and with a parent index that cannot be used.
TEST_F(RigTest, BuildsEachRowOnItsParentInTableOrder)
{
    makeEngine({1365, 768});
    Stage* stage = Stage::create();
    scene->addChild(stage);
    // RigPart keeps a bare character pointer, so these strings are named locals that outlive the
    // table pointing into them.
    const std::string holder = picture("holder.png", 120, 300), arm = picture("arm.png", 40, 80),
                      hand = picture("hand.png", 20, 20);
    // The order in a row is parent, picture, point, anchor, z, mirrored. The parent is an index
    // into this same table, or kOnHolder.
    const kit::RigPart rows[] = {
        {kit::kOnHolder, arm.c_str(), {10, 200}, {0.25f, 0.9f}, 0, true}, // 0
        {0, hand.c_str(), {30, 5}, {0.8f, 0.9f}, 2},                      // 1: on the arm
        {kit::kOnHolder, nullptr, {0, 0}},                                // 2: left out
        {2, hand.c_str(), {1, 1}},                                        // 3: its parent is left out
        {kit::kOnHolder, holder.c_str(), {60, 150}, {0.5f, 0.5f}, 1},     // 4
        {0, arm.c_str(), {5, 5}, {0, 0}, -1},                             // 5: behind the arm's picture
        {7, arm.c_str(), {5, 5}},                                         // 6: a later row cannot be a parent
    };
    std::vector<std::string> logged;
    // The sink writes into a local vector by reference, so it is taken out again right after the
    // build, before anything can return from the test.
    eng::setLogSink([&logged](const char* line) { logged.emplace_back(line); });
    // Row 3 names row 2, which comes earlier but has no picture, so it drops out silently. Row 6
    // names 7 in a table whose last index is 6, and that is the one case that logs.
    const kit::Rig rig = kit::buildRig(*stage, holder.c_str(), {212, 384}, 3, rows);
    eng::setLogSink({});
    // A table that names a later row as a parent is wrong, and says so; a row
    // whose parent is left out on purpose is left out without a word.
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_NE(logged[0].find("row 6"), std::string::npos) << logged[0];
    EXPECT_NE(logged[0].find("arm.png"), std::string::npos) << logged[0];

    ASSERT_NE(rig.holder, nullptr);
    EXPECT_EQ(rig.holder->getParent(), stage);
    EXPECT_EQ(rig.holder->getLocalZOrder(), 3);
    // The holder is the only part placed in design space and scaled by getPS. The rows inherit
    // both from it.
    EXPECT_EQ(rig.holder->getPosition(), stage->D(212, 384));
    EXPECT_FLOAT_EQ(rig.holder->getScaleX(), stage->getPS());
    EXPECT_EQ(rig.holder->getOpacity(), 0);

    // Left-out rows keep an empty slot, so a table's row number is also the index into the rig.
    // Without the slots, row 4 would be found at index 2.
    ASSERT_EQ(rig.parts.size(), std::size(rows));
    for (int r : {2, 3, 6})
        EXPECT_EQ(rig[r], nullptr) << r;
    struct Want {
        int row;
        eng::Node* parent;
    };
    // Covers the four rows that are built. Rows 1 and 5 must hang on the sprite of row 0 and not
    // on the holder.
    for (const Want& w : {Want{0, rig.holder}, Want{1, rig[0]}, Want{4, rig.holder}, Want{5, rig[0]}}) {
        const kit::RigPart& p = rows[w.row];
        eng::Sprite* s = rig[w.row];
        ASSERT_NE(s, nullptr) << w.row;
        EXPECT_EQ(s->getParent(), w.parent) << w.row;
        EXPECT_EQ(s->getPosition(), p.at.point) << w.row; // the parent's own units, not design space
        EXPECT_EQ(s->getAnchorPoint(), p.anchor) << w.row;
        EXPECT_EQ(s->getLocalZOrder(), p.z) << w.row;
        EXPECT_EQ(s->isFlippedX(), p.mirrored) << w.row;
        // A scale on a part as well would multiply with the holder's.
        EXPECT_FLOAT_EQ(s->getScaleX(), 1) << w.row;
    }
    // Order of addition decides draw order among equal z.
    EXPECT_EQ(rig.holder->getChildren(), (std::vector<eng::Node*>{rig[0], rig[4]}));
    // Row 1 has z 2 and row 5 has z -1, yet row 1 comes first: no frame has run since the build,
    // so the list is still in the order of addition.
    EXPECT_EQ(rig[0]->getChildren(), (std::vector<eng::Node*>{rig[1], rig[5]}));
}

using Mermaid = kit::YoungMermaid;

// Turns a left-out picture into an empty string, because a std::string must not be made from a
// null pointer.
std::string pictureOf(const kit::RigPart& p)
{
    return p.picture ? p.picture : "";
}

// Compares pictures by their text, since comparing the pointers would only tell whether both rows
// use the same literal. Points and anchors must match exactly, with no tolerance.
bool sameRow(const kit::RigPart& x, const kit::RigPart& y)
{
    return x.parent == y.parent && pictureOf(x) == pictureOf(y) && x.at == y.at && x.anchor == y.anchor && x.z == y.z &&
           x.mirrored == y.mirrored;
}

// Takes the party table as the reference. In copies of the other two it overwrites just the one
// field that may differ, then requires every row to be equal, so any other difference fails with
// its row number.
TEST(YoungMermaidTable, TheThreeLevelsDifferOnlyByHairAndBottle)
{
    const auto fish = Mermaid::parts(Mermaid::kWithFish);
    const auto party = Mermaid::parts(Mermaid::kAtTheParty);
    const auto witch = Mermaid::parts(Mermaid::kAtTheWitch);
    ASSERT_EQ(fish.size(), size_t(Mermaid::Rows));
    for (size_t r = 0; r < fish.size(); ++r) {
        kit::RigPart withFish = fish[r], atWitch = witch[r];
        if (r == Mermaid::Hair) withFish.at.point.y = party[r].at.point.y;
        if (r == Mermaid::Bottle) atWitch.picture = party[r].picture;
        EXPECT_TRUE(sameRow(withFish, party[r])) << r;
        EXPECT_TRUE(sameRow(atWitch, party[r])) << r;
    }
    // The loop has painted over these fields, so it cannot notice a change in them. Their real
    // values are pinned here: the hair 2 units higher with the fish, and a bottle only at the
    // witch's.
    EXPECT_EQ(fish[Mermaid::Hair].at.point.y, 138);
    EXPECT_EQ(party[Mermaid::Hair].at.point.y, 136);
    EXPECT_EQ(fish[Mermaid::Bottle].picture, nullptr);
    EXPECT_EQ(party[Mermaid::Bottle].picture, nullptr);
    EXPECT_STREQ(witch[Mermaid::Bottle].picture, "MH_Liquid.png");
}

using CloseUp = kit::CloseUpMermaid;

// Each level leaves out exactly the rows that belong to the other: cleaning has no legs or leg
// dust, becoming human has no face or tail dust. All remaining rows must be the same in every
// field.
TEST(CloseUpMermaidTable, TheTwoLevelsShareEveryRowButTheirOwnStainsAndLegs)
{
    const auto cleaning = CloseUp::parts(CloseUp::kCleaning);
    const auto human = CloseUp::parts(CloseUp::kBecomingHuman);
    ASSERT_EQ(cleaning.size(), size_t(CloseUp::Rows));
    for (size_t r = 0; r < cleaning.size(); ++r) {
        const bool cleaningOnly = r == CloseUp::FaceDust || r == CloseUp::TailDust;
        const bool humanOnly = r == CloseUp::Legs || r == CloseUp::LegDust;
        // Compares two truth values, so it fails both when a row is missing that should be there
        // and when one is there that should not be.
        EXPECT_EQ(cleaning[r].picture == nullptr, humanOnly) << r;
        EXPECT_EQ(human[r].picture == nullptr, cleaningOnly) << r;
        if (!cleaningOnly && !humanOnly) {
            EXPECT_TRUE(sameRow(cleaning[r], human[r])) << r;
        }
    }
}

// Checks the real tables for what buildRig relies on, so a wrong index or a misspelt file name
// fails here and not as a missing limb on screen.
TEST(RigTables, EveryRowHangsOnAnEarlierOneAndItsPictureIsBuilt)
{
    struct Table {
        const char* holder;
        std::vector<kit::RigPart> rows;
    };
    const Table tables[] = {
        {Mermaid::kHolderPicture, Mermaid::parts(Mermaid::kAtTheWitch)},
        {Mermaid::kHolderPicture, Mermaid::parts(Mermaid::kWithFish)},
        {CloseUp::kHolderPicture, CloseUp::parts(CloseUp::kCleaning)},
        {CloseUp::kHolderPicture, CloseUp::parts(CloseUp::kBecomingHuman)},
        {kit::NimoFish::kHolderPicture, kit::NimoFish::parts(kit::NimoFish::Facing::Left)},
        {kit::NimoFish::kHolderPicture, kit::NimoFish::parts(kit::NimoFish::Facing::Right)},
        {kit::ElderSister::kHolderPicture, kit::ElderSister::parts()},
        {kit::SeaWitch::kHolderPicture, kit::SeaWitch::parts()},
        {kit::ShorePrince::kHolderPicture, kit::ShorePrince::parts()},
        {kit::ShoreMermaid::kHolderPicture, kit::ShoreMermaid::parts()},
        {kit::DinnerPrince::kHolderPicture, kit::DinnerPrince::parts()},
        {kit::DinnerMermaid::kHolderPicture, kit::DinnerMermaid::parts()},
        {kit::KissPrince::kHolderPicture, kit::KissPrince::parts()},
        {kit::KissMermaid::kHolderPicture, kit::KissMermaid::parts()},
    };
    for (const Table& t : tables) {
        EXPECT_TRUE(std::filesystem::exists(testsupport::assetDir() + "/" + t.holder)) << t.holder;
        for (size_t r = 0; r < t.rows.size(); ++r) {
            const kit::RigPart& p = t.rows[r];
            // A parent must come earlier in the table, because its sprite has to exist when the
            // child is added. Row 0 can therefore hang only on the holder.
            EXPECT_TRUE(p.parent == kit::kOnHolder || (p.parent >= 0 && size_t(p.parent) < r)) << r;
            // A row that is there hangs on a row that is there too.
            if (p.picture && p.parent != kit::kOnHolder) {
                EXPECT_NE(t.rows[size_t(p.parent)].picture, nullptr) << r;
            }
            if (p.picture) {
                EXPECT_TRUE(std::filesystem::exists(testsupport::assetDir() + "/" + p.picture)) << p.picture;
            }
        }
    }
}

// Builds a rig from one table and moves it to the pose of a second with the same rows in the same
// order. Sprites are kept, so parent and z stay as they were built.
TEST_F(RigTest, ReposeMovesEveryBuiltRowAndKeepsItsParentAndZ)
{
    makeEngine({1024, 768});
    Stage* stage = Stage::create();
    scene->addChild(stage);
    const std::string body = picture("body.png", 100, 60), fin = picture("fin.png", 20, 10);
    const kit::RigPart left[] = {
        {kit::kOnHolder, body.c_str(), kit::kParentCentre, {0.5f, 0.5f}, 1},
        {0, fin.c_str(), {90, 30}, {0, 0.5f}, 2},
        {kit::kOnHolder, nullptr, {0, 0}},
    };
    // The mirror image of the table above: the body is 100 wide, so the fin's x goes from 90 to
    // 100 - 90 = 10 and its anchor from 0 to 1. The last row has new values but no sprite, so
    // repose has to pass over its empty slot.
    const kit::RigPart right[] = {
        {kit::kOnHolder, body.c_str(), kit::kParentCentre, {0.5f, 0.5f}, 1, true},
        {0, fin.c_str(), {10, 30}, {1, 0.5f}, 2, true},
        {kit::kOnHolder, nullptr, {5, 5}, {0, 0}, 0, true},
    };
    const kit::Rig rig = kit::buildRig(*stage, body.c_str(), {512, 384}, 1, left);
    // The centre is the middle of the parent's picture, whatever its size.
    EXPECT_EQ(rig[0]->getPosition(), eng::Vec2(50, 30));

    kit::repose(rig, right, true);
    EXPECT_TRUE(rig.holder->isFlippedX());
    EXPECT_EQ(rig[0]->getPosition(), eng::Vec2(50, 30));
    EXPECT_TRUE(rig[0]->isFlippedX());
    EXPECT_EQ(rig[1]->getPosition(), eng::Vec2(10, 30));
    EXPECT_EQ(rig[1]->getAnchorPoint(), eng::Vec2(1, 0.5f));
    EXPECT_TRUE(rig[1]->isFlippedX());
    EXPECT_EQ(rig[1]->getParent(), rig[0]);
    EXPECT_EQ(rig[1]->getLocalZOrder(), 2);
    EXPECT_EQ(rig[2], nullptr); // a row left out stays out
}

// Repose does not change a row's parent or z, so two tables that are poses of one rig have to
// agree on them. Positions are left out of the comparison, since they are meant to differ.
TEST(NimoFishTable, TurningRoundMirrorsEveryRowAndKeepsItsParentPictureAndZ)
{
    using Fish = kit::NimoFish;
    const auto left = Fish::parts(Fish::Facing::Left), right = Fish::parts(Fish::Facing::Right);
    ASSERT_EQ(left.size(), size_t(Fish::Rows));
    ASSERT_EQ(right.size(), left.size());
    for (size_t r = 0; r < left.size(); ++r) {
        EXPECT_EQ(left[r].parent, right[r].parent) << r;
        EXPECT_EQ(pictureOf(left[r]), pictureOf(right[r])) << r;
        EXPECT_EQ(left[r].z, right[r].z) << r;
        EXPECT_FALSE(left[r].mirrored) << r;
        EXPECT_TRUE(right[r].mirrored) << r;
    }
    // The tail swaps sides: anchored on its left edge, then on its right.
    EXPECT_EQ(left[Fish::Tail].anchor.x, 0);
    EXPECT_EQ(right[Fish::Tail].anchor.x, 1);
}

// Bottle and finger are both children of the hand. Among children of equal z the later row is
// drawn on top, so the bottle's row must come before the finger's.
TEST(YoungMermaidTable, TheBottleSitsBetweenHandAndFinger)
{
    const auto rows = Mermaid::parts(Mermaid::kAtTheWitch);
    // The bottle sits between her hand and her finger, so the finger closes over it.
    EXPECT_EQ(rows[Mermaid::Bottle].parent, Mermaid::LHand);
    EXPECT_EQ(rows[Mermaid::LFinger].parent, Mermaid::LHand);
    EXPECT_LT(int(Mermaid::Bottle), int(Mermaid::LFinger));
}

} // namespace
