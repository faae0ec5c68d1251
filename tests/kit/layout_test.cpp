// The layout rule on screens of every shape: positions spread, pictures keep
// one scale, groups keep their distances, boxes outside 4:3 .. 21:9; tap
// areas; a screen laid out again when the window changes size.
#include "engine/actions/Action.h"
#include "engine/ui/Button.h"
#include "kit/DesignSpace.h"
#include "kit/Layout.h"
#include "kit/Letterbox.h"
#include "kit/TapArea.h"
#include "tests/support/EngineFixture.h"

#include <gtest/gtest.h>
#include <string>

namespace {

void expectNear(eng::Vec2 a, eng::Vec2 b)
{
    EXPECT_NEAR(a.x, b.x, 1e-3);
    EXPECT_NEAR(a.y, b.y, 1e-3);
}

/// The visible design size the engine gives a window (fixed height).
eng::Size visibleOf(eng::Size window)
{
    return {window.width * 768 / window.height, 768};
}

TEST(Layout, FitsEveryShapeWithOneScaleForPictures)
{
    struct Case {
        eng::Size window;
        float fittedWidth, fitScale, offsetX, offsetY;
        bool boxed;
    };
    const Case cases[] = {
        {{1024, 768}, 1024, 1, 0, 0, false},
        {{2048, 1536}, 1024, 1, 0, 0, false},
        {{2732, 2048}, 2732.f * 768 / 2048, 1, 0, 0, false},
        {{1280, 800}, 1228.8f, 1, 0, 0, false},
        {{1920, 1080}, 1365.333f, 1, 0, 0, false},
        {{2400, 1080}, 1706.667f, 1, 0, 0, false},
        // portrait: the 4:3 design across the width, bars above and below
        {{1080, 2400}, 1024, 0.3375f, 0, (768 - 768 * 0.3375f) / 2, true},
        // wider than 21:9: the 21:9 width in the middle, bars at the sides
        {{3840, 1080}, kit::kWidestWidth, 1, (3840.f * 768 / 1080 - kit::kWidestWidth) / 2, 0, true},
    };
    for (const Case& c : cases) {
        const kit::Layout l = kit::Layout::forVisible(visibleOf(c.window));
        SCOPED_TRACE(std::to_string(int(c.window.width)) + "x" + std::to_string(int(c.window.height)));
        EXPECT_NEAR(l.fitted.width, c.fittedWidth, 1e-2);
        EXPECT_FLOAT_EQ(l.fitted.height, 768);
        EXPECT_NEAR(l.fitScale, c.fitScale, 1e-5);
        EXPECT_NEAR(l.fitOffset.x, c.offsetX, 1e-2);
        EXPECT_NEAR(l.fitOffset.y, c.offsetY, 1e-2);
        EXPECT_EQ(l.boxed(), c.boxed);
        EXPECT_FLOAT_EQ(l.ps, l.sy);                           // one scale for both axes: the height's
        EXPECT_NEAR(l.D({1024, 768}).x, l.fitted.width, 1e-2); // design x 1024 stays the right edge
        EXPECT_FLOAT_EQ(l.D({1024, 768}).y, 768);
    }
    // On 4:3 every point lands where it always did, to the bit.
    const kit::KeepTogether group[] = {{300, 724, 512}};
    const kit::Layout square = kit::Layout::forVisible({1024, 768}, group);
    for (float x : {0.f, 59.5f, 460.1f, 511.f, 1023.9f})
        EXPECT_EQ(square.D({x, 100}), (eng::Vec2{x, 100}));
}

TEST(Layout, GroupsKeepTheirDistancesAndScreenPointsMapBack)
{
    const kit::KeepTogether groups[] = {{300, 724, 512}, {800, 900, 850}};
    const kit::Layout l = kit::Layout::forVisible(visibleOf({2400, 1080}), groups);
    const float sx = l.sx;
    ASSERT_GT(sx, 1.6f);
    // Inside a group the distance to its anchor stays what the design says;
    // the anchor and everything outside spread.
    EXPECT_NEAR(l.D({460, 0}).x - l.D({512, 0}).x, -52, 1e-3);
    EXPECT_NEAR(l.D({512, 0}).x, 512 * sx, 1e-3);
    EXPECT_NEAR(l.D({860, 0}).x - l.D({850, 0}).x, 10, 1e-3);
    EXPECT_NEAR(l.D({100, 0}).x, 100 * sx, 1e-3);
    EXPECT_NEAR(l.D({kit::kParkX, 0}).x, kit::kParkX * sx, 1);
    // Back from the screen: the inverse wherever D reaches, and never going
    // backwards across the gaps D leaves beside a group.
    for (float x = -200; x <= 1300; x += 7.25f)
        EXPECT_NEAR(l.design(l.D({x, 5})).x, x, 1e-2) << x;
    float last = -1e9f;
    for (float at = -300; at <= 2000; at += 3) {
        const float d = l.designX(at);
        EXPECT_GE(d, last - 1e-3) << at;
        last = d;
    }
}

TEST(Layout, ControlsKeepClearOfTheEdgesOnEveryShape)
{
    struct Case {
        eng::Size window;
        eng::Vec2 design, want;
    };
    const eng::Size back{100, 100};
    const kit::Layout square = kit::Layout::forVisible({1024, 768});
    const kit::Layout phone = kit::Layout::forVisible(visibleOf({2400, 1080}));
    const kit::Layout portrait = kit::Layout::forVisible(visibleOf({1080, 2400}));
    // 24 units stay free between the picture and the edge, also on 4:3
    // (where the back button's design point is 10 units from the edge).
    expectNear(square.clearOfEdges(square.D({60, 600}), back), {74, 600});
    expectNear(square.clearOfEdges(square.D({60, 60}), back), {74, 74});
    expectNear(square.clearOfEdges(square.D({512, 384}), back), {512, 384}); // far from every edge
    expectNear(phone.clearOfEdges(phone.D({60, 60}), back), {phone.D({60, 0}).x, 74});
    expectNear(phone.clearOfEdges(phone.D({60, 600}), back), phone.D({60, 600})); // spread far enough
    expectNear(portrait.clearOfEdges(portrait.D({60, 600}), back), {74, 600});
    expectNear(portrait.clearOfEdges(portrait.D({962, 60}), {110, 110}), {1024 - 79, 79});
}

class TapAreaTest : public testsupport::EngineFixture {
protected:
    eng::Sprite* control(const std::string& name, int w, int h, eng::Vec2 at)
    {
        eng::Sprite* s = eng::Sprite::create(picture(name, w, h));
        s->setPosition(at);
        scene->addChild(s);
        kit::makeTapTarget(s);
        return s;
    }
};

TEST_F(TapAreaTest, GrowsToTheFloorAndStopsAtTheMidlineToANeighbour)
{
    eng::Sprite* lone = control("lone.png", 60, 40, {100, 600});
    EXPECT_EQ(kit::tapArea(lone), (eng::Rect{30, 530, 140, 140}));
    eng::Sprite* wide = control("wide.png", 300, 40, {600, 600});
    EXPECT_EQ(kit::tapArea(wide), (eng::Rect{450, 530, 300, 140})); // wide enough already

    // Two controls 100 apart share the pitch: each reaches the midline.
    eng::Sprite* a = control("a.png", 60, 60, {200, 200});
    eng::Sprite* b = control("b.png", 60, 60, {300, 200});
    const eng::Rect ra = kit::tapArea(a), rb = kit::tapArea(b);
    EXPECT_FLOAT_EQ(ra.getMaxX(), 250);
    EXPECT_FLOAT_EQ(rb.getMinX(), 250);
    EXPECT_FLOAT_EQ(ra.size.width, 120); // 70 out to the left, 50 to the midline
    EXPECT_FLOAT_EQ(ra.size.height, 140);
    EXPECT_TRUE(kit::tapped(a, {249, 200}));
    EXPECT_FALSE(kit::tapped(a, {251, 200}));
    EXPECT_TRUE(kit::tapped(b, {251, 200}));

    // A hidden neighbour, or one that is not a control, takes nothing away.
    b->setVisible(false);
    EXPECT_FLOAT_EQ(kit::tapArea(a).size.width, 140);
    b->setVisible(true);
    b->setTapTarget(false);
    EXPECT_FLOAT_EQ(kit::tapArea(a).size.width, 140);
}

TEST_F(TapAreaTest, AButtonTakesTapsInItsGrownArea)
{
    eng::Button* b = eng::Button::create(picture("btn.png", 80, 80), "");
    b->setPosition({500, 400});
    scene->addChild(b);
    int clicks = 0;
    b->addClickEventListener([&](eng::Button*) { ++clicks; });
    frame();
    tap({555, 400}); // outside the picture (which ends at 540)
    EXPECT_EQ(clicks, 0);
    kit::makeTapTarget(b);
    tap({555, 400});
    tap({500, 465});
    EXPECT_EQ(clicks, 2);
    tap({575, 400}); // past the 140-wide area
    EXPECT_EQ(clicks, 2);
}

/// A screen over a few fixture pictures: a background, a picture in a group
/// and one outside it, on the move.
class Screen : public kit::Factories<Screen, kit::DesignLayer> {
public:
    static constexpr kit::KeepTogether kGroup[] = {{300, 724, 512}};
    bool init() override
    {
        if (!eng::Layer::init()) return false;
        measureDesignSpace(kGroup, {10, 20, 30});
        Back = eng::Sprite::create("bg.png");
        Back->setPosition(D(512, 384));
        scaled(Back);
        addChild(Back);
        widen(Back, "bg.png");
        OnHer = eng::Sprite::create("dot.png");
        OnHer->setPosition(D(460, 300));
        addChild(OnHer);
        Mover = eng::Sprite::create("dot.png");
        Mover->setPosition(D(100, 100));
        Mover->runAction(eng::MoveTo::create(1, D(900, 100)));
        addChild(Mover);
        recordTouches();
        return true;
    }
    kit::Letterbox* bars() const
    {
        for (eng::Node* c : getChildren())
            if (auto* l = dynamic_cast<kit::Letterbox*>(c)) return l;
        return nullptr;
    }
    eng::Sprite *Back = nullptr, *OnHer = nullptr, *Mover = nullptr;
};

class RelayoutTest : public testsupport::EngineFixture {
protected:
    Screen* build()
    {
        picture("bg.png", 1024, 768);
        picture("bg_L.png", 388, 768);
        picture("bg_R.png", 388, 768);
        picture("dot.png", 10, 10);
        Screen* s = Screen::create();
        scene->addChild(s);
        frame();
        return s;
    }
    void resize(eng::Size window)
    {
        engine->director().getOpenGLView()->setFrameSize(window);
        frame(); // laid out again before this frame's actions step
    }
};

TEST_F(RelayoutTest, AResizedWindowLaysTheScreenOutAgainWithinAFrame)
{
    Screen* s = build();
    EXPECT_EQ(s->Back->getChildrenCount(), 0u); // 4:3: no side pictures
    EXPECT_EQ(s->bars(), nullptr);

    resize({2400, 1080});
    const kit::Layout& l = s->layout();
    EXPECT_NEAR(l.sx, 1706.667f / 1024, 1e-4);
    expectNear(s->OnHer->getPosition(), l.D({460, 300}));
    expectNear(s->Back->getPosition(), l.D({512, 384}));
    // The sides continue the background; each reaches 4 units over the middle.
    ASSERT_EQ(s->Back->getChildrenCount(), 2u);
    const eng::Rect left = s->Back->getChildren()[0]->getBoundingBox();
    const eng::Rect right = s->Back->getChildren()[1]->getBoundingBox();
    EXPECT_FLOAT_EQ(left.getMinX(), -kit::kSideWidth);
    EXPECT_FLOAT_EQ(left.getMaxX(), 4);
    EXPECT_FLOAT_EQ(right.getMinX(), 1020);
    EXPECT_FLOAT_EQ(right.getMaxX(), 1024 + kit::kSideWidth);
    // The move goes on to where its end lands now.
    advance(1.1);
    EXPECT_NEAR(s->Mover->getPositionX(), l.D({900, 100}).x, 1e-2);

    // Turned to portrait: the 4:3 design, boxed in the screen's colour.
    resize({1080, 2400});
    EXPECT_FLOAT_EQ(s->getSX(), 1);
    expectNear(s->OnHer->getPosition(), {460, 300});
    EXPECT_NEAR(s->getScale(), 0.3375f, 1e-5);
    ASSERT_NE(s->bars(), nullptr);
    EXPECT_TRUE(s->bars()->isVisible());
    EXPECT_EQ(s->bars()->colour(), (eng::Color3B{10, 20, 30}));
    // A touch at the design centre reaches the screen as the design centre.
    touch(eng::EventDispatcher::TouchPhase::Began, s->getNodeToParentTransform().apply({512, 384}));
    EXPECT_NEAR(s->getTouchPoint().x, 512, 1e-2);
    EXPECT_NEAR(s->getTouchPoint().y, 384, 1e-2);

    resize({1024, 768});
    expectNear(s->OnHer->getPosition(), {460, 300});
    EXPECT_FALSE(s->bars()->isVisible());
    EXPECT_FLOAT_EQ(s->getScale(), 1);
}

} // namespace
