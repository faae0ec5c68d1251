// Timers: once vs every, cancel, no drift, death with the node.
#include "engine/director/Scheduler.h"
#include "tests/support/EngineFixture.h"

#include <vector>

using namespace eng;

namespace {

// The timing tests stamp each firing with `clock` from inside the callback and subtract the value
// taken at scheduling, so the results don't depend on how long the fixture has already run.
class Timers : public testsupport::EngineFixture {};

TEST_F(Timers, OnceFiresOnceEveryFiresAfterEachInterval)
{
    Node* n = Node::create();
    scene->addChild(n);
    std::vector<double> once, every;
    const double start = clock;
    n->scheduleOnce([&](float) { once.push_back(clock - start); }, 4.0f, "once");
    n->schedule([&](float) { every.push_back(clock - start); }, 1.5f, "every");
    advance(10.0);
    ASSERT_EQ(once.size(), 1u);
    // A timer can fire only on a frame, so it may come up to one tick late; the tiny extra absorbs
    // rounding.
    EXPECT_NEAR(once[0], 4.0, kTick + 1e-9);
    // 10 / 1.5 is 6.67, so six firings fit, the last due at 9.0 s.
    ASSERT_EQ(every.size(), 6u);
    for (size_t i = 0; i < every.size(); ++i)
        EXPECT_NEAR(every[i], 1.5 * double(i + 1), kTick + 1e-9);
}

TEST_F(Timers, NoDriftOverMinutes)
{
    // Intervals that are not whole frames: a timer that starts afresh at each
    // firing instead of carrying the rest of the frame over drifts late.
    for (const float interval : {0.125f, 1.01f, 4.0f / 3.0f + 0.005f, 2.345f}) {
        SCOPED_TRACE(interval);
        Node* n = Node::create();
        scene->addChild(n);
        std::vector<double> fired;
        const double start = clock;
        n->schedule([&](float) { fired.push_back(clock - start); }, interval, "beat");
        advance(600.0);
        n->removeFromParent();
        // The float as stored, widened. A decimal 1.01 differs slightly from 1.01f, and that gap
        // would grow with every firing.
        const double step = double(interval);
        // One firing fewer is accepted, because the last may fall due right at the end of the run:
        // 600 / 0.125 gives 4800, and 4799 passes.
        ASSERT_GE(fired.size(), size_t(600.0 / step) - 1);
        for (size_t k = 0; k < fired.size(); ++k) {
            // Due times are multiples counted from the start, not from the previous firing, so
            // small delays that add up break the upper bound.
            const double due = step * double(k + 1);
            ASSERT_GE(fired[k], due - 1e-4) << "firing " << k + 1;
            ASSERT_LE(fired[k], due + kTick + 1e-4) << "firing " << k + 1;
        }
    }
}

TEST_F(Timers, CancelAndReplace)
{
    Node* n = Node::create();
    scene->addChild(n);
    int a = 0, b = 0;
    n->schedule([&](float) { ++a; }, 0.5f, "k");
    advance(1.0);
    n->schedule([&](float) { ++b; }, 0.5f, "k"); // same key replaces
    advance(1.0);
    n->unschedule("k");
    advance(1.0);
    // `a` counts the firings at 0.5 and 1.0 s and then stops, replaced by `b`, which gets two of
    // its own. The third second adds to neither.
    EXPECT_EQ(a, 2);
    EXPECT_EQ(b, 2);
    EXPECT_FALSE(n->isScheduled("k"));
}

TEST_F(Timers, ChainedOnceTimersKeepExactSpacing)
{
    // A blink: close, open 0.2 s later, close 3 s after that, ...
    Node* n = Node::create();
    scene->addChild(n);
    std::vector<double> closes;
    const double start = clock;
    // Both are declared before either is assigned, since each lambda captures the other by
    // reference.
    std::function<void(float)> close, open;
    close = [&](float) {
        closes.push_back(clock - start);
        n->scheduleOnce(open, 0.2f, "open");
    };
    open = [&](float) { n->scheduleOnce(close, 3.0f, "close"); };
    n->scheduleOnce(close, 1.0f, "close");
    advance(20.0);
    ASSERT_GE(closes.size(), 6u);
    // One cycle is 0.2 + 3.0 s, so closes fall at 1.0, 4.2, 7.4 and so on; the sixth is due at
    // 17.0, inside the 20 s run.
    for (size_t i = 0; i < closes.size(); ++i)
        EXPECT_NEAR(closes[i], 1.0 + 3.2 * double(i), kTick + 1e-6);
}

TEST_F(Timers, DieWithTheirNode)
{
    Node* n = Node::create();
    scene->addChild(n);
    int fired = 0;
    n->schedule([&](float) { ++fired; }, 0.1f, "tick");
    advance(0.5);
    int before = fired;
    n->removeFromParent();
    advance(1.0);
    EXPECT_EQ(fired, before);
    // The timer must be gone from the scheduler, not merely silent.
    EXPECT_EQ(engine->scheduler().timerCount(), 0u);
}

} // namespace
