// Touch and key delivery: front-most first, swallowing, pausing, buttons.
#include "engine/director/EventDispatcher.h"
#include "engine/ui/Button.h"
#include "tests/support/EngineFixture.h"

using namespace eng;
using Phase = EventDispatcher::TouchPhase;

namespace {

// heard lists the listeners that were offered a touch, in order, whether or not they claimed it;
// ended lists those that were told of its release.
class Input : public testsupport::EngineFixture {
protected:
    /// A node with a listener that records its name when a touch begins.
    Node* listening(Node* parent, int z, const std::string& name, bool claim, bool swallow)
    {
        Node* n = Node::create();
        parent->addChild(n, z);
        auto* l = EventListenerTouchOneByOne::create();
        l->setSwallowTouches(swallow);
        // name and claim are captured by value because the listener outlives this call, and name
        // may refer to a temporary string.
        l->onTouchBegan = [this, name, claim](Touch*, Event*) {
            heard.push_back(name);
            return claim;
        };
        l->onTouchEnded = [this, name](Touch*, Event*) { ended.push_back(name); };
        engine->events().addEventListenerWithSceneGraphPriority(l, n);
        return n;
    }
    std::vector<std::string> heard, ended;
};

TEST_F(Input, FrontMostFirstAndSwallowingStopsTheTouch)
{
    Layer* layer = Layer::create();
    scene->addChild(layer);
    listening(layer, 0, "back", true, false);
    Node* mid = listening(layer, 5, "mid", true, false);
    listening(layer, 5, "front", false, false); // same z, added later: in front of mid
    // The only listener here that swallows. It has to claim the touch as well, since swallowing
    // takes effect for a claimed touch.
    listening(mid, 1, "child-of-mid", true, true);
    tap({10, 10});
    // mid's child draws after mid but before "front" (added later at the same z).
    EXPECT_EQ(heard, (std::vector<std::string>{"front", "child-of-mid"}));
    // "front" declined the touch, so it hears no end. "mid" and "back" would have claimed it but
    // were never asked, because the touch was swallowed before reaching them.
    EXPECT_EQ(ended, (std::vector<std::string>{"child-of-mid"}));
}

TEST_F(Input, ClaimedTouchesGetEndsUnclaimedDoNot)
{
    listening(scene, 0, "a", true, false);
    // In front of "a" but declines, so the touch travels on. Being offered a touch is not enough
    // to be told of its end.
    listening(scene, 1, "b", false, false);
    tap({1, 1});
    EXPECT_EQ(heard, (std::vector<std::string>{"b", "a"}));
    EXPECT_EQ(ended, (std::vector<std::string>{"a"}));
}

TEST_F(Input, PausingANodeIsNotRecursive)
{
    Node* parent = listening(scene, 0, "parent", true, false);
    listening(parent, 0, "child", true, false);
    // Silences the parent's own listener only; the child's keeps working although its parent is
    // paused.
    engine->events().pauseEventListenersForTarget(parent);
    tap({1, 1});
    EXPECT_EQ(heard, (std::vector<std::string>{"child"}));
    heard.clear();
    engine->events().resumeEventListenersForTarget(parent);
    tap({1, 1});
    EXPECT_EQ(heard, (std::vector<std::string>{"child", "parent"}));
}

TEST_F(Input, NodesOutsideTheRunningSceneOrHiddenHearNothing)
{
    Node* hidden = listening(scene, 0, "hidden", true, false);
    hidden->setVisible(false);
    Node* loose = Node::create();
    // The node has no parent to hold it, so this reference keeps it alive while its listener is
    // registered. The release at the end balances it.
    loose->retain();
    auto* l = EventListenerTouchOneByOne::create();
    l->onTouchBegan = [this](Touch*, Event*) {
        heard.push_back("loose");
        return true;
    };
    engine->events().addEventListenerWithSceneGraphPriority(l, loose);
    tap({1, 1});
    EXPECT_TRUE(heard.empty());
    loose->release();
}

TEST_F(Input, KeysReachKeyboardListenersWithTheirCode)
{
    std::vector<int> codes;
    auto* l = EventListenerKeyboard::create();
    l->onKeyReleased = [&](int code, Event*) { codes.push_back(code); };
    engine->events().addEventListenerWithSceneGraphPriority(l, scene);
    engine->director().handleKey(kKeyBack, true);
    engine->director().handleKey(kKeyBack, false);
    engine->director().handleKey(32, false);
    // The back key arrives as code 6. Its press leaves no entry because only onKeyReleased is set,
    // and a code without a special name, 32, passes through unchanged.
    EXPECT_EQ(codes, (std::vector<int>{6, 32}));
}

TEST_F(Input, ButtonClicksOnReleaseInsideAndSwallows)
{
    std::string pic = picture("btn.png", 100, 50);
    // Placed behind the button and claiming whatever reaches it, so heard shows exactly which
    // touches the button let through.
    listening(scene, -1, "scene", true, false);
    Button* b = Button::create(pic, pic);
    b->setPosition(200, 200);
    int clicks = 0;
    b->addClickEventListener([&](Button*) { ++clicks; });
    scene->addChild(b, 1);
    frame();

    tap({200, 200});
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(heard.empty()) << "the button swallowed the touch";

    // Pressed on it, released outside: no click.
    touch(Phase::Began, {200, 200});
    // The highlight comes with the press, before it is known whether the release will count as a
    // click.
    EXPECT_TRUE(b->isHighlighted());
    touch(Phase::Moved, {400, 400});
    touch(Phase::Ended, {400, 400});
    EXPECT_EQ(clicks, 1);

    // A touch beside it goes on to the scene.
    tap({260, 200});
    // The 100 wide button is centred on x = 200 and ends at 250, so 260 misses it. The single
    // entry also shows that the earlier drag never reached the scene, even when it ended outside
    // the button.
    EXPECT_EQ(heard, (std::vector<std::string>{"scene"}));
    EXPECT_EQ(b->getContentSize(), Size(100, 50));
}

TEST_F(Input, TouchLocationsArriveInDesignSpaceOnAWideWindow)
{
    // The height fixes the scale: 1080 / 768 = 1.40625 pixels per design point, and 1920 / 1.40625
    // = 1365.33.
    makeEngine({1920, 1080}); // 16:9: visible width 1365.33 at height 768
    Vec2 seen;
    auto* l = EventListenerTouchOneByOne::create();
    l->onTouchBegan = [&](Touch* t, Event*) {
        seen = t->getLocation();
        return true;
    };
    engine->events().addEventListenerWithSceneGraphPriority(l, scene);
    // The middle of the window: 960 / 1.40625 = 682.67 and 540 / 1.40625 = 384, half of the
    // visible size each way.
    engine->director().handleTouch(Phase::Began, 0, {960, 540});
    EXPECT_NEAR(seen.x, 1365.333f / 2, 0.01);
    EXPECT_NEAR(seen.y, 384, 0.01);
    EXPECT_NEAR(engine->director().getVisibleSize().width, 1365.333f, 0.01);
    EXPECT_EQ(engine->director().getVisibleSize().height, 768);
}

} // namespace
