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
        // The count drops in the destructor, so it reaches zero only when the nodes are really
        // deleted, not merely detached from the scene.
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
            // Hands the reference from new to the pool. Once the pool lets go at the end of a
            // frame, the reference taken by addChild is what keeps the node alive.
            c->autorelease();
            s->addChild(c);
            // This action never ends by itself, so only the teardown of the scene can stop it.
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
    // Twice the fade's length, so the switch is complete and the old scene released before the
    // counts are read.
    advance(1.0);
    EXPECT_EQ(alive, 0);
    EXPECT_EQ(engine->scheduler().timerCount(), 0u);
    EXPECT_EQ(engine->events().listenerCount(), 0u);
    EXPECT_FALSE(engine->textures().contains("old.png")) << "unused pictures are freed after the switch";
}

TEST_F(Switches, PicturesNobodyHoldsGoWhenTheSwitchIsAskedForAndTheShownOnesStay)
{
    Scene* first = Scene::create();
    Sprite* shown = Sprite::create(picture("shown.png", 8, 8));
    Sprite* swapped = Sprite::create(picture("swapped.png", 8, 8));
    first->addChild(shown);
    first->addChild(swapped);
    engine->director().replaceScene(first);
    frame();
    first->removeChild(swapped); // a choice swapped out: only the cache holds its picture
    frame();
    ASSERT_TRUE(engine->textures().contains("swapped.png"));

    engine->director().replaceScene(Scene::create(), 1.0f);
    // No frame has run since the switch was asked for, so the picture must have been freed inside
    // replaceScene itself.
    EXPECT_FALSE(engine->textures().contains("swapped.png"));
    EXPECT_TRUE(engine->textures().contains("shown.png")) << "the outgoing scene is drawn until the fade's middle";
    advance(1.5);
    EXPECT_FALSE(engine->textures().contains("shown.png"));
}

// From the moment a switch is asked for, the scene being left runs none of
// its timers or sequence callbacks (with a fade or without, asked for from
// input or from one of its own timers); its visual actions still finish, and
// the incoming scene's timers and callbacks run as usual.
TEST_F(Switches, TheSceneBeingLeftFallsSilentButFinishesItsVisuals)
{
    struct Case {
        const char* name;
        float fade;
        bool fromOwnTimer; // else asked for between frames (a tap)
    };
    const Case cases[] = {{"fade, from a tap", 0.5f, false},
                          {"fade, from its own timer", 0.5f, true},
                          {"cut, from a tap", 0, false},
                          {"cut, from its own timer", 0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        makeEngine({1024, 768});
        std::vector<std::string> ran;
        auto* old = Node::create();
        scene->addChild(old);
        auto* inner = Node::create();
        old->addChild(inner);
        // Due a frame after the switch is asked for.
        old->scheduleOnce([&](float) { ran.push_back("once"); }, 1.0f + float(kTick) * 1.5f, "once");
        // Fires several times before the switch, which is why leave() empties the record first.
        // What is in it afterwards happened after the request.
        inner->schedule([&](float) { ran.push_back("repeat"); }, 0.25f, "repeat");
        // Due 0.05 s after the switch is asked for: well inside the 0.5 s fade, while the old
        // scene is still the one drawn.
        inner->runAction(Sequence::create(DelayTime::create(1.05f), CallFunc::create([&] { ran.push_back("call"); })));
        // The extra reference lets the scale be read once the old scene has been destroyed.
        RefPtr<Node> pop(Node::create()); // looked at after its scene is gone
        scene->addChild(pop.get());

        Scene* next = nullptr;
        // The lambda holds references to this pass's locals, so it may run only within the same
        // pass; both branches below see to that.
        auto leave = [&, fade = c.fade] {
            ran.clear();                                 // the repeating timer has fired until now
            // Takes 0.2 s, less than the 0.25 s to the middle of the fade, so it can finish while
            // its scene is still shown. With a cut there is no such time, and the scale is not
            // checked.
            pop->runAction(ScaleTo::create(0.2f, 0.5f)); // a button's press pop
            next = Scene::create();
            auto* fresh = Node::create();
            next->addChild(fresh);
            fresh->scheduleOnce([&](float) { ran.push_back("next-once"); }, 0.1f, "once");
            // Due at 0.05 s, ahead of the 0.1 s timer above. That gives the order in the expected
            // list: next-call, then next-once.
            fresh->runAction(
                Sequence::create(DelayTime::create(0.05f), CallFunc::create([&] { ran.push_back("next-call"); })));
            engine->director().replaceScene(next, fade);
        };
        // Here the switch is requested from inside a scheduler callback of the scene being left,
        // so the scheduler has to cope with its timers falling silent while it is running them.
        if (c.fromOwnTimer) {
            old->scheduleOnce([&](float) { leave(); }, 1.0f, "leave");
            advance(1.0);
        } else {
            advance(1.0);
            leave();
        }
        advance(1.0);
        EXPECT_EQ(ran, (std::vector<std::string>{"next-call", "next-once"}));
        EXPECT_EQ(engine->director().getRunningScene(), next);
        if (c.fade > 0) {
            EXPECT_FLOAT_EQ(pop->getScale(), 0.5f) << "a visual action of the old scene finished";
        }
    }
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
    // The first request wins: the second one, made before any frame has run, neither replaces the
    // target nor restarts the fade.
    engine->director().replaceScene(next, 0.5f);
    engine->director().replaceScene(other, 0.5f); // a double tap's second switch
    const double start = clock;
    frame();
    EXPECT_EQ(engine->director().getRunningScene(), next);
    EXPECT_TRUE(engine->director().isTransitioning());
    tap({1, 1});
    EXPECT_EQ(touches, 0);
    // The two-second cap keeps a fade that never ends from hanging the test; the time check below
    // then fails instead.
    while (engine->director().isTransitioning() && clock - start < 2)
        frame();
    // The fade can only be seen to end on a frame boundary, so it may be off by up to one tick,
    // plus a little for rounding.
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
    // Stays at -1 if the timer never fires, which the closing check then reports as a wrong time.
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
    // An interval of 0 means once per frame, so one second of running gives 60 calls.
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
    // The single reference belongs to the pool, as nothing else has retained the node.
    EXPECT_EQ(n->referenceCount(), 1u);
    EXPECT_TRUE(engine->pool().contains(n));
    frame();
    // Only the address is compared. The node has been deleted by now, so n must not be
    // dereferenced here.
    EXPECT_FALSE(engine->pool().contains(n)); // released (and gone)
}

} // namespace
