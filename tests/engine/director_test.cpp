// Scene switches: timing, input during fades, and what the old scene leaves.
#include "engine/actions/Action.h"
#include "engine/director/Scheduler.h"
#include "engine/render/TextureCache.h"
#include "tests/support/EngineFixture.h"

using namespace eng;

namespace {

class Switches : public testsupport::EngineFixture {
protected:
    /// A scene full of things that must all go with it.
    Scene* busyScene(int* alive)
    {
        struct Counted : Sprite {
            int* alive = nullptr;
            ~Counted() override { --*alive; }
        };
        Scene* s = Scene::create();
        for (int i = 0; i < 5; ++i) {
            auto* c = new Counted();
            c->alive = alive;
            ++*alive;
            c->setTexture(picture("old.png", 8, 8));
            c->autorelease();
            s->addChild(c);
            c->runAction(RepeatForever::create(MoveBy::create(1.0f, {1, 0})));
            c->schedule([](float) {}, 0.5f, "tick");
            auto* l = EventListenerTouchOneByOne::create();
            l->onTouchBegan = [](Touch*, Event*) { return true; };
            engine->events().addEventListenerWithSceneGraphPriority(l, c);
        }
        return s;
    }
};

TEST_F(Switches, TheOldSceneGoesWithAllItsNodesActionsTimersAndListeners)
{
    int alive = 0;
    engine->director().replaceScene(busyScene(&alive));
    frame();
    ASSERT_EQ(alive, 5);
    EXPECT_EQ(engine->scheduler().timerCount(), 5u);
    EXPECT_TRUE(engine->textures().contains("old.png"));

    engine->director().replaceScene(Scene::create(), 0.5f);
    advance(1.0);
    EXPECT_EQ(alive, 0);
    EXPECT_EQ(engine->scheduler().timerCount(), 0u);
    EXPECT_EQ(engine->events().listenerCount(), 0u);
    EXPECT_FALSE(engine->textures().contains("old.png")) << "unused pictures are freed after the switch";
}

TEST_F(Switches, FadeBlocksInputAndIgnoresASecondSwitch)
{
    Scene* next = Scene::create();
    Scene* other = Scene::create();
    int touches = 0;
    auto* l = EventListenerTouchOneByOne::create();
    l->onTouchBegan = [&](Touch*, Event*) {
        ++touches;
        return true;
    };
    engine->events().addEventListenerWithSceneGraphPriority(l, next);
    engine->director().replaceScene(next, 0.5f);
    engine->director().replaceScene(other, 0.5f); // a double tap's second switch
    const double start = clock;
    frame();
    EXPECT_EQ(engine->director().getRunningScene(), next);
    EXPECT_TRUE(engine->director().isTransitioning());
    tap({1, 1});
    EXPECT_EQ(touches, 0);
    while (engine->director().isTransitioning() && clock - start < 2) frame();
    EXPECT_NEAR(clock - start, 0.5, kTick + 1e-9);
    tap({1, 1});
    EXPECT_EQ(touches, 1);
    int switches = 0;
    for (const auto& e : engine->trace().events())
        if (e.ev == "scene") ++switches;
    EXPECT_EQ(switches, 2) << "the first scene and one switch";
}

TEST_F(Switches, TheIncomingSceneRunsFromTheStartOfTheFade)
{
    Scene* next = Scene::create();
    double firedAt = -1;
    next->scheduleOnce([&](float) { firedAt = clock; }, 0.25f, "early");
    engine->director().replaceScene(next, 1.0f);
    const double start = clock;
    advance(0.5);
    EXPECT_NEAR(firedAt - start, 0.25, kTick + 1e-9);
}

TEST_F(Switches, StoppedFrameLoopUpdatesNothing)
{
    Node* n = Node::create();
    scene->addChild(n);
    int ticks = 0;
    n->schedule([&](float) { ++ticks; }, 0, "frame");
    engine->director().stopAnimation();
    advance(1.0);
    EXPECT_EQ(ticks, 0);
    engine->director().startAnimation();
    advance(1.0);
    EXPECT_EQ(ticks, 60);
}

TEST_F(Switches, AutoreleasedObjectsLiveUntilTheFrameEnds)
{
    Node* n = Node::create();
    EXPECT_EQ(n->referenceCount(), 1u);
    EXPECT_TRUE(engine->pool().contains(n));
    frame();
    EXPECT_FALSE(engine->pool().contains(n)); // released (and gone)
}

} // namespace
