// A touch nothing takes still answers: a character sways, blinks and giggles
// (at most every 2 s, never over a voice), the background bubbles or sparkles;
// none of it changes the story's timeline, and a held tool gets none.
#include "app/Globals.h"
#include "engine/director/Director.h"
#include "engine/scene/ParticleSystem.h"
#include "levels/CleanUp_Screen.h"
#include "levels/Fish_Screen.h"
#include "levels/Meet_Man.h"
#include "tests/kit/KitTest.h"
#include "tests/levels/LevelTest.h"

#include <gtest/gtest.h>
#include <string>

using testsupport::GameHarness;

namespace {

/// Bursts from `file` on the level, known by their description.
size_t bursts(const LevelFrame* s, const char* file)
{
    const eng::ParticleConfig& want = eng::ParticleSystem::create(file)->config();
    size_t n = 0;
    for (const eng::Node* c : s->getChildren()) {
        auto* p = dynamic_cast<const eng::ParticleSystem*>(c);
        if (!p || c->getLocalZOrder() != 100) continue;
        const eng::ParticleConfig& got = p->config();
        n += got.maxParticles == want.maxParticles && got.duration == want.duration &&
             got.textureFile == want.textureFile;
    }
    return n;
}

size_t giggles(const GameHarness& h)
{
    return kittest::timesOf(h, "effect", "file", "Giggle.mp3").size();
}

TEST(TouchAnswers, ACharacterSwaysAndGigglesAtMostEveryTwoSecondsAndNeverOverAVoice)
{
    MUSIC = 1;
    GameHarness h(kittest::startAt("Fish_Screen"));
    auto* s = kittest::firstFrame<Fish_Screen>(h);
    ASSERT_NE(s, nullptr);
    h.advance(2.5); // before the first line, at 4 s
    const eng::Vec2 fish = kittest::tapPoint(s->fishHolder());
    const float turn = s->fishHolder()->getRotation();
    h.tap(fish.x, fish.y);
    EXPECT_EQ(giggles(h), 1u);
    h.advance(0.1);
    EXPECT_NE(s->fishHolder()->getRotation(), turn) << "it sways";
    h.advance(0.4);
    EXPECT_NEAR(s->fishHolder()->getRotation(), turn, 1e-3) << "and is as it was";
    h.tap(fish.x, fish.y);
    EXPECT_EQ(giggles(h), 1u) << "once every 2 s";

    // During a line: the sway, but no giggle over the voice; the talk keeps its times.
    h.advanceTo(4.6);
    h.tap(fish.x, fish.y);
    h.advanceTo(8);
    EXPECT_EQ(giggles(h), 1u);
    EXPECT_EQ(kittest::timesOf(h, "effect", "file", "Vocal_L1_2.mp3").size(), 1u);
    EXPECT_NEAR(kittest::timesOf(h, "effect", "file", "Vocal_L1_2.mp3").at(0), 7, leveltest::kTol);

    // The sea answers with bubbles where the finger is; they go once spent.
    h.tap(512, 700);
    EXPECT_EQ(bursts(s, "Touch_Bubbles.plist"), 1u);
    h.advance(2.1);
    EXPECT_EQ(bursts(s, "Touch_Bubbles.plist"), 0u);
}

// The fish closes its eyelid, the mermaid swaps to her closed eyes: at once,
// for one blink, and each one's own blink cycle keeps its times.
TEST(TouchAnswers, ATouchedCharacterBlinksAndItsBlinkCycleKeepsItsTimes)
{
    GameHarness h(kittest::startAt("Fish_Screen"));
    auto* s = kittest::firstFrame<Fish_Screen>(h);
    ASSERT_NE(s, nullptr);
    // The fish's cycle: closed at 2 s for 0.2 s, then again at 5.2 s.
    h.advanceTo(2.5);
    ASSERT_FALSE(s->fishEyelid()->isVisible());
    const eng::Vec2 fish = kittest::tapPoint(s->fishHolder());
    h.tap(fish.x, fish.y);
    EXPECT_TRUE(s->fishEyelid()->isVisible()) << "the eyelid at once";
    h.advanceTo(2.65);
    EXPECT_TRUE(s->fishEyelid()->isVisible());
    h.advanceTo(2.75);
    EXPECT_FALSE(s->fishEyelid()->isVisible()) << "open again after a blink";
    EXPECT_EQ(kittest::pictureOf(s->mermaidEyes()), "BP_C1_Eyes.png") << "only the one touched";
    h.advanceTo(5.1);
    EXPECT_FALSE(s->fishEyelid()->isVisible());
    h.advanceTo(5.25);
    EXPECT_TRUE(s->fishEyelid()->isVisible()) << "the cycle's own close, on time";

    // The mermaid (her cycle closes at 1, 4.2 and 7.4 s).
    h.advanceTo(6);
    const eng::Vec2 her = kittest::tapPoint(s->mermaidEyes());
    h.tap(her.x, her.y);
    EXPECT_EQ(kittest::pictureOf(s->mermaidEyes()), "BP_C1_Close.png");
    EXPECT_FALSE(s->fishEyelid()->isVisible());
    h.advanceTo(6.25);
    EXPECT_EQ(kittest::pictureOf(s->mermaidEyes()), "BP_C1_Eyes.png");
    h.advanceTo(7.45);
    EXPECT_EQ(kittest::pictureOf(s->mermaidEyes()), "BP_C1_Close.png");
}

TEST(TouchAnswers, LandSparklesAndNothingForATouchATrayOrAToolTakes)
{
    {
        GameHarness h(kittest::startAt("Meet_Man"));
        auto* s = kittest::firstFrame<Meet_Man>(h);
        ASSERT_NE(s, nullptr);
        h.tap(900, 600);
        EXPECT_EQ(bursts(s, "Touch_Sparkles.plist"), 1u) << "on land";
    }
    GameHarness h(kittest::startAt("CleanUp_Screen"));
    auto* s = kittest::firstFrame<CleanUp_Screen>(h);
    ASSERT_NE(s, nullptr);
    const float sx = s->getSX(), sy = s->getSY();
    h.tap(956 * sx, 380 * sy);  // a later tool's desk: it says "not yet", the scene nothing more
    h.down(956 * sx, 480 * sy); // the tool taken
    ASSERT_EQ(s->toolDrag(), 1);
    // A second finger while the tool is held, on the background: no answer.
    h.engine().director().handleTouch(eng::EventDispatcher::TouchPhase::Began, 1, {100, 100});
    h.engine().director().handleTouch(eng::EventDispatcher::TouchPhase::Ended, 1, {100, 100});
    EXPECT_EQ(bursts(s, "Touch_Bubbles.plist"), 0u);
    EXPECT_EQ(giggles(h), 0u);
    h.up(956 * sx, 480 * sy);
}

} // namespace
