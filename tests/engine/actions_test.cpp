// Action timing rules the levels lean on, on the virtual 1/60 s clock.
#include "engine/actions/Action.h"
#include "engine/render/Texture.h"
#include "tests/support/EngineFixture.h"

#include <cmath>

using namespace eng;

namespace {

// Gives the tests nodes that already hang in the fixture's scene, because actions stand still on a
// node outside the running scene.
class Actions : public testsupport::EngineFixture {
protected:
    Node* node()
    {
        Node* n = Node::create();
        scene->addChild(n);
        return n;
    }
};

TEST_F(Actions, SequenceRunsStepsBackToBackAndCallsAtTheSum)
{
    Node* n = node();
    // Stays negative if the callback never runs, so the check on the elapsed time fails in that
    // case too.
    double calledAt = -1;
    n->runAction(Sequence::create(MoveTo::create(1.0f, {100, 0}), DelayTime::create(0.5f),
                                  MoveTo::create(0.5f, {100, 50}), CallFunc::create([&] { calledAt = clock; })));
    const double start = clock;
    advance(1.0);
    EXPECT_NEAR(n->getPositionX(), 100, 1e-3);
    advance(0.5);
    EXPECT_NEAR(n->getPositionY(), 0, 1e-3) << "still in the delay";
    advance(0.5);
    EXPECT_NEAR(n->getPositionY(), 50, 1e-3);
    // The steps add up to 1.0 + 0.5 + 0.5 = 2.0 s. Time moves in whole ticks, so the call may land
    // up to one tick away from that sum.
    EXPECT_NEAR(calledAt - start, 2.0, kTick + 1e-9);
    EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
}

TEST_F(Actions, RepeatRunsExactlyNTimes)
{
    Node* n = node();
    int calls = 0;
    n->runAction(Repeat::create(Sequence::create(DelayTime::create(0.25f), CallFunc::create([&] { ++calls; })), 3));
    // Passes end at 0.25 and 0.5 s, hence two calls. The further 2 s would have room for eight
    // more, so stopping at three shows that the count is what ends it.
    advance(0.5);
    EXPECT_EQ(calls, 2);
    advance(2.0);
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
}

TEST_F(Actions, RepeatForeverKeepsItsRhythmOverMinutes)
{
    Node* n = node();
    int calls = 0;
    n->runAction(RepeatForever::create(Sequence::create(DelayTime::create(0.7f), CallFunc::create([&] { ++calls; }))));
    // One pass is 42 ticks. If rounding stretched each to 43, only 586 would fit in the 25200
    // ticks, far outside the tolerance of one.
    advance(7 * 60.0);
    // 420 s / 0.7 s = 600 passes; drift would lose or gain some.
    EXPECT_NEAR(calls, 600, 1);
}

TEST_F(Actions, ToActionsReadTheirStartWhenTheyStart)
{
    Node* n = node();
    n->setPosition(10, 10);
    n->setScale(2);
    auto* move = MoveTo::create(1.0f, {20, 10});
    n->runAction(Sequence::create(DelayTime::create(1.0f), move));
    // Runs beside the first sequence and shifts the node at 0.5 s, while that one is still in its
    // delay and the move has not started.
    n->runAction(Sequence::create(DelayTime::create(0.5f), CallFunc::create([n] { n->setPosition(0, 10); })));
    // The move is now 0.5 s in: from 0 to 20 that gives 10. A start taken when the action was
    // created would give 15 instead.
    advance(1.5);
    // Started at x 0 (not 10), half-way to 20.
    EXPECT_NEAR(n->getPositionX(), 10, 0.5);
    advance(0.5);
    EXPECT_NEAR(n->getPositionX(), 20, 1e-3);
}

TEST_F(Actions, ZeroLengthMoveFinishesInTheFrameItStarts)
{
    Node* n = node();
    // With no duration there is no elapsed fraction to work from, so a single frame has to set the
    // end position and also drop the action.
    n->runAction(MoveTo::create(0, {300, 200}));
    frame();
    EXPECT_EQ(n->getPosition(), Vec2(300, 200));
    EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
}

TEST_F(Actions, EasingEndsWhereThePlainActionEnds)
{
    EXPECT_FLOAT_EQ(easeBackInOut(0), 0);
    EXPECT_NEAR(easeBackInOut(1), 1, 1e-6);
    EXPECT_NEAR(easeBackInOut(0.5f), 0.5f, 1e-6);
    EXPECT_LT(easeBackInOut(0.1f), 0) << "backs up first";
    EXPECT_GT(easeBackInOut(0.9f), 1) << "overshoots at the end";

    Node* n = node();
    n->setPosition(512, 1152);
    // The fall covers 768 units downwards, so negative progress lifts the node: at -0.05 it stands
    // at 1152 + 38.4 = 1190.4.
    n->runAction(EaseBackInOut::create(MoveTo::create(2.0f, {512, 384})));
    float highest = 0;
    // Sixty frames are the first half of the 2 s move, where the backing up happens; the
    // advance(1.0) below plays the other half.
    for (int i = 0; i < 60; ++i) {
        frame();
        highest = std::max(highest, n->getPositionY());
    }
    EXPECT_GT(highest, 1152) << "the drop first rises a little";
    advance(1.0);
    EXPECT_NEAR(n->getPositionY(), 384, 1e-2);
}

TEST_F(Actions, StoppingAllActionsStopsThemAtOnce)
{
    Node* n = node();
    bool called = false;
    n->runAction(MoveBy::create(1.0f, {100, 0}));
    n->runAction(Sequence::create(DelayTime::create(0.5f), CallFunc::create([&] { called = true; })));
    // Stops with the move a quarter done and the callback still pending, so both a running and a
    // waiting action have to be dropped.
    advance(0.25);
    float x = n->getPositionX();
    n->stopAllActions();
    advance(1.0);
    EXPECT_EQ(n->getPositionX(), x);
    EXPECT_FALSE(called);
}

TEST_F(Actions, RemoveSelfDestroysTheNodeOnlyAfterTheStep)
{
    Node* n = node();
    bool alive = true;
    // The destructor reports through a pointer to the local `alive`, which must therefore outlive
    // the node.
    struct Flag : Node {
        bool* alive = nullptr;
        ~Flag() override { *alive = false; }
    };
    auto* f = new Flag();
    f->alive = &alive;
    // Gives up the creator's reference, leaving the node to be kept by its parent, so that
    // removeFromParent() can really lead to its destruction.
    f->autorelease();
    n->addChild(f);
    f->runAction(Sequence::create(DelayTime::create(0.1f), CallFunc::create([f] {
                                      f->removeFromParent(); // the callback removes its own node
                                      f->setTag(5);          // and may still touch it
                                  })));
    // The callback fires at 0.1 s; the rest of the time lets the step finish and the node be
    // released before the check.
    advance(0.2);
    EXPECT_FALSE(alive);
    EXPECT_EQ(n->getChildrenCount(), 0u);
}

TEST_F(Actions, AnimateCyclesPicturesAndLeavesTheLastShownWhenStopped)
{
    std::string a = picture("lips_1.png", 10, 10), b = picture("lips_2.png", 12, 10), c = picture("lips_3.png", 14, 10);
    Sprite* s = Sprite::create(a);
    scene->addChild(s);
    s->runAction(RepeatForever::create(Animate::create({b, c}, 0.3f, 1)));
    // The first frame already replaces picture a with b. It also puts the later checks one tick
    // past each 0.3 s change instead of right on it.
    frame();
    EXPECT_EQ(s->getTexture()->key(), b);
    advance(0.3);
    EXPECT_EQ(s->getTexture()->key(), c);
    advance(0.3);
    EXPECT_EQ(s->getTexture()->key(), b);
    s->stopAllActions();
    advance(1.0);
    EXPECT_EQ(s->getTexture()->key(), b);
}

TEST_F(Actions, RotateToTakesTheShortWayAndSkewByIsRelative)
{
    Node* n = node();
    n->setRotation(350);
    n->runAction(RotateTo::create(1.0f, 10));
    // From 350 to 10 the short way is 20 degrees up through 360, so half-way reads 0. The long way
    // down would read 180 here.
    advance(0.5);
    EXPECT_NEAR(std::fmod(n->getRotation() + 360, 360), 0, 0.5);
    n->setSkewX(3);
    // Added to the present skew: x goes from 3 to 3 + 2 = 5, and y from 0 to 4.
    n->runAction(SkewBy::create(1.0f, 2, 4));
    advance(1.0);
    EXPECT_NEAR(n->getSkewX(), 5, 1e-3);
    EXPECT_NEAR(n->getSkewY(), 4, 1e-3);
}

TEST_F(Actions, FadesGoToTheEnds)
{
    Node* n = node();
    n->setOpacity(100);
    n->runAction(FadeIn::create(0.5f));
    advance(0.5);
    EXPECT_EQ(n->getOpacity(), 255);
    n->runAction(FadeOut::create(0.5f));
    // Half of the fade from 255 leaves about 127.5, and opacity is a whole number, hence the
    // tolerance.
    advance(0.25);
    EXPECT_NEAR(n->getOpacity(), 128, 3);
    advance(0.25);
    EXPECT_EQ(n->getOpacity(), 0);
}

TEST_F(Actions, ActionsOfNodesOutsideTheRunningSceneWait)
{
    Node* n = Node::create();
    // The node has no parent to keep it yet, so the test holds a reference until the scene has
    // taken it over.
    n->retain();
    n->runAction(MoveBy::create(1.0f, {100, 0}));
    advance(2.0);
    EXPECT_EQ(n->getPositionX(), 0);
    scene->addChild(n);
    n->release();
    // The 2 s spent outside the scene must not count: the move still needs its full second from
    // here.
    advance(1.0);
    EXPECT_NEAR(n->getPositionX(), 100, 1e-3);
}

} // namespace
