// The design-space base on a bare engine: scale factors, touch point and its
// log line, the back-key hook, and the factories.
#include "kit/DesignSpace.h"
#include "tests/support/EngineFixture.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using Phase = eng::EventDispatcher::TouchPhase;

/// A layer on the base that records what reaches its hooks.
class Probe : public kit::Factories<Probe, kit::DesignLayer> {
public:
    static inline bool failInit = false;

    bool init() override
    {
        if (failInit || !eng::Layer::init()) return false;
        measureDesignSpace();
        recordTouches();
        listenForBackKey();
        return true;
    }
    std::vector<std::string> seen;

protected:
    void touchBegan(eng::Touch*) override
    {
        seen.push_back(eng::format("began %.0f,%.0f", touchPoint.x, touchPoint.y));
    }
    void touchMoved(eng::Touch*) override
    {
        seen.push_back(eng::format("moved %.0f,%.0f", touchPoint.x, touchPoint.y));
    }
    void touchEnded(eng::Touch*) override
    {
        seen.push_back(eng::format("ended %.0f,%.0f", touchPoint.x, touchPoint.y));
    }
    void backKey() override { seen.push_back("back"); }
};

/// A scene that is its own screen.
class SceneProbe : public kit::Factories<SceneProbe, kit::DesignSpace<eng::Scene>> {
public:
    bool init() override
    {
        if (!eng::Scene::init()) return false;
        measureDesignSpace();
        return true;
    }
};

class DesignSpaceTest : public testsupport::EngineFixture {
protected:
    void TearDown() override
    {
        Probe::failInit = false;
        EngineFixture::TearDown();
    }
    std::vector<std::string> logLines() const
    {
        std::vector<std::string> out;
        for (const auto& e : engine->trace().events())
            if (e.ev == "log") out.push_back(e.str("text"));
        return out;
    }
};

TEST_F(DesignSpaceTest, ScaleFactorsFollowTheVisibleSize)
{
    struct Case {
        eng::Size window;
        float sx, sy;
    };
    // Fixed height: the visible width is 768 × the window's aspect.
    for (const Case& c : {Case{{1024, 768}, 1, 1}, Case{{1365, 768}, 1365.0f / 1024, 1}, Case{{2048, 1536}, 1, 1},
                          Case{{1920, 1080}, 1365.333f / 1024, 1}}) {
        makeEngine(c.window);
        Probe* p = Probe::create();
        ASSERT_NE(p, nullptr);
        EXPECT_NEAR(p->getSX(), c.sx, 1e-3) << c.window.width;
        EXPECT_FLOAT_EQ(p->getSY(), c.sy);
        EXPECT_NEAR(p->D(512, 384).x, 512 * c.sx, 1e-2);
        EXPECT_EQ(p->parkPosition(), p->D(kit::kParkX, kit::kParkY));
        SceneProbe* s = SceneProbe::createScene(); // a scene screen is its own scene
        ASSERT_NE(s, nullptr);
        EXPECT_FLOAT_EQ(s->getSX(), p->getSX());
    }
}

TEST_F(DesignSpaceTest, TouchesReachTheHooksInNodeSpaceAndTheLiftIsLogged)
{
    engine->trace().setKeepInMemory(true);
    Probe* p = Probe::create();
    p->setPosition(100, 50); // the point is stored in the layer's own space
    scene->addChild(p);
    touch(Phase::Began, {300, 200});
    touch(Phase::Moved, {320, 210});
    EXPECT_TRUE(logLines().empty()); // nothing is logged before the finger lifts
    touch(Phase::Ended, {330, 220});
    EXPECT_EQ(p->seen, (std::vector<std::string>{"began 200,150", "moved 220,160", "ended 230,170"}));
    EXPECT_EQ(p->getTouchPoint(), (eng::Vec2{230, 170}));
    EXPECT_EQ(logLines(), std::vector<std::string>{"x==>230.000000,y==>170.000000"});
}

TEST_F(DesignSpaceTest, OnlyTheBackKeyReachesItsHook)
{
    Probe* p = Probe::create();
    scene->addChild(p);
    for (int code : {5, 7, eng::kKeyBack, 0}) {
        engine->director().handleKey(code, true);
        engine->director().handleKey(code, false);
    }
    EXPECT_EQ(p->seen, std::vector<std::string>{"back"});
}

TEST_F(DesignSpaceTest, FactoriesGiveNullWhenInitFailsAndASceneHoldingTheLayerOtherwise)
{
    eng::Scene* ok = Probe::createScene();
    ASSERT_NE(ok, nullptr);
    ASSERT_EQ(ok->getChildrenCount(), 1u);
    EXPECT_NE(dynamic_cast<Probe*>(ok->getChildren().front()), nullptr);

    Probe::failInit = true;
    EXPECT_EQ(Probe::create(), nullptr);
    eng::Scene* empty = Probe::createScene(); // still a scene, with nothing on it
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->getChildrenCount(), 0u);
}

} // namespace
