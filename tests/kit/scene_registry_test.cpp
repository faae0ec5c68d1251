// The scene registry: scenes by name carry that name into the trace; roles
// and levels resolve through it; what it does not know is a log line, never
// a crash. Then the game's own registry as the host fills it.
#include "host/Game.h"
#include "kit/SceneRegistry.h"
#include "tests/support/EngineFixture.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

class SceneRegistryTest : public testsupport::EngineFixture {
protected:
    void SetUp() override
    {
        EngineFixture::SetUp();
        engine->trace().setKeepInMemory(true);
        const auto bare = [this] {
            ++made;
            return eng::Scene::create();
        };
        registry.fill({{"Title", bare},
                       {"Map", bare},
                       {"One", bare},
                       {"Two", bare},
                       {"Broken", [] { return static_cast<eng::Scene*>(nullptr); }}},
                      "Title", "Map", {"One", "Two"});
    }
    std::vector<std::string> logLines() const
    {
        std::vector<std::string> out;
        for (const auto& e : engine->trace().events())
            if (e.ev == "log") out.push_back(e.str("text"));
        return out;
    }

    kit::SceneRegistry registry;
    int made = 0;
};

TEST_F(SceneRegistryTest, RolesAndLevelsGiveScenesNamedForTheTrace)
{
    struct Case {
        eng::Scene* scene;
        const char* name;
    };
    for (const Case& c :
         {Case{registry.title(), "Title"}, Case{registry.levelMap(), "Map"}, Case{registry.level(1), "One"},
          Case{registry.level(2), "Two"}, Case{registry.create("Two"), "Two"}}) {
        ASSERT_NE(c.scene, nullptr) << c.name;
        EXPECT_EQ(c.scene->displayName(), c.name);
    }
    EXPECT_EQ(made, 5);
    EXPECT_EQ(registry.levelCount(), 2);

    // The switch is traced under the registry's name.
    kit::switchTo(registry.level(2), 0.5f);
    frame();
    const auto& events = engine->trace().events();
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back().ev, "scene");
    EXPECT_EQ(events.back().str("class"), "Two");
}

TEST_F(SceneRegistryTest, UnknownNamesAndLevelsAreNullWithALogLine)
{
    EXPECT_EQ(registry.create("Nowhere"), nullptr);
    EXPECT_EQ(registry.level(0), nullptr);
    EXPECT_EQ(registry.level(3), nullptr);
    EXPECT_EQ(registry.create("Broken"), nullptr); // a factory that fails
    EXPECT_EQ(logLines(), (std::vector<std::string>{"No scene named \"Nowhere\"", "No level 0", "No level 3"}));
    EXPECT_FALSE(registry.has("Nowhere"));
    EXPECT_TRUE(registry.has("Broken"));

    eng::Scene* running = engine->director().getRunningScene();
    kit::switchTo(nullptr, 1); // nothing to switch to: the scene stays
    advance(1.5);
    EXPECT_EQ(engine->director().getRunningScene(), running);
}

TEST(GameScenes, TheHostFillsEveryRoleAndEveryLevelInMapOrder)
{
    testsupport::GameHarness h;
    const kit::SceneRegistry& r = kit::scenes();
    ASSERT_EQ(r.levelCount(), 8);
    const char* const levels[] = {"Fish_Screen", "CleanUp_Screen", "Birthday_Party", "Witch_Talk",
                                  "Make_Human",  "Meet_Man",       "Dinner_Screen",  "Kiss_Screen"};
    for (int n = 1; n <= 8; ++n)
        EXPECT_EQ(r.level(n)->displayName(), levels[n - 1]) << n;
    EXPECT_EQ(r.title()->displayName(), "HelloWorld");
    EXPECT_EQ(r.levelMap()->displayName(), "Level_Screen");
    // Every scene the command line can start is in the registry under the same name.
    ASSERT_EQ(r.entries().size(), game::sceneTable().size());
    for (const auto& e : game::sceneTable()) {
        eng::Scene* s = r.create(e.name);
        ASSERT_NE(s, nullptr) << e.name;
        EXPECT_EQ(s->displayName(), e.name);
    }
}

} // namespace
