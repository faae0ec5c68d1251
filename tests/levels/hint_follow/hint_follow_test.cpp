// A finger that does exactly what the hint hand shows gets every task of the
// activity levels done: the hand's motion is watched over one loop, played
// back as a script of touches (down where it starts, a move a frame, up where
// it ends; a tap where it pulses), and again each time the hint comes back,
// until the task is done.
#include "kit/LevelFrame.h"
#include "levels/CleanUp_Screen.h"
#include "levels/Dinner_Screen.h"
#include "levels/Make_Human.h"
#include "levels/Meet_Man.h"
#include "tests/kit/KitTest.h"

#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>
#include <vector>

namespace {

using testsupport::GameHarness;

// A hand that leaps further than this in one frame has jumped back to the
// start of its loop (a slide moves a few units a frame, a scrub fewer).
constexpr float kLeap = 60;
// A hand that stays put this long while it shows is pulsing on a spot.
constexpr double kStill = 0.5;
// At most this long for one task, however many times its hint comes back.
constexpr double kTaskSeconds = 120;

struct Level {
    const char* name;
    const char* scene;
    std::function<int32_t(GameHarness&)> step;
    std::vector<int32_t> steps; ///< the step counter as each task is offered, then after the last
};

template <class T> std::function<int32_t(GameHarness&)> stepOf()
{
    return [](GameHarness& h) {
        const T* s = h.screen<T>();
        return s ? s->taskStep() : -1;
    };
}

const Level kLevels[] = {
    {"CleanUp", "CleanUp_Screen", stepOf<CleanUp_Screen>(), {1, 2, 3, 4, 5, 6}},
    {"MakeHuman", "Make_Human", stepOf<Make_Human>(), {1, 2, 3, 4, 5, 6}},
    {"MeetMan", "Meet_Man", stepOf<Meet_Man>(), {1, 2, 3, 4}},
    // Six decorations, then four servings.
    {"Dinner", "Dinner_Screen", stepOf<Dinner_Screen>(), {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}},
};

void PrintTo(const Level& lv, std::ostream* os)
{
    *os << lv.scene;
}

class FollowTheHand : public ::testing::TestWithParam<Level> {
protected:
    LevelFrame* level() { return h->screen<LevelFrame>(); }
    eng::Vec2 hand() { return level()->hintHand()->getPosition(); }
    bool handShows() { return hand() != level()->parkPosition(); }
    eng::Vec2 design(eng::Vec2 p) { return {p.x / level()->getSX(), p.y / level()->getSY()}; }

    /// One loop of the hint in design points, a frame apart (one point: a
    /// pulse); empty when no hint shows before `until` or the task is `done`
    /// first (the level's own sequence finished it).
    std::vector<eng::Vec2> watch(double until, const std::function<bool()>& done)
    {
        while (!handShows() && h->now() < until && !done())
            h->step();
        if (!handShows() || done()) return {};
        // Wait for the start of a loop; a hand that does not move pulses.
        eng::Vec2 prev = hand();
        double still = 0;
        for (;;) {
            if (h->now() >= until || done()) return {};
            h->step();
            const eng::Vec2 p = hand();
            if (p == prev) {
                still += kittest::kFrame;
                if (still >= kStill) return {design(p)};
            } else {
                still = 0;
            }
            if (std::abs(p.x - prev.x) > kLeap * level()->getSX() || std::abs(p.y - prev.y) > kLeap * level()->getSY())
                break;
            prev = p;
        }
        std::vector<eng::Vec2> path{design(hand())};
        for (;;) {
            h->step();
            const eng::Vec2 p = design(hand());
            const eng::Vec2 last = path.back();
            if (std::abs(p.x - last.x) > kLeap || std::abs(p.y - last.y) > kLeap) return path;
            path.push_back(p);
        }
    }

    /// The path played as a finger on the screen.
    void play(const std::vector<eng::Vec2>& path)
    {
        const float sx = level()->getSX(), sy = level()->getSY();
        const eng::Vec2 first = path.front(), last = path.back();
        if (path.size() == 1) {
            h->tap(first.x * sx, first.y * sy);
            h->step();
            return;
        }
        h->down(first.x * sx, first.y * sy);
        for (size_t k = 1; k < path.size(); ++k) {
            h->step();
            h->move(path[k].x * sx, path[k].y * sy);
        }
        h->step();
        h->up(last.x * sx, last.y * sy);
        h->step();
    }

    std::unique_ptr<GameHarness> h;
};

TEST_P(FollowTheHand, EveryTaskIsDoneByDoingWhatTheHandShows)
{
    const Level& lv = GetParam();
    for (eng::Size window : {eng::Size{1024, 768}, eng::Size{1365, 768}}) {
        SCOPED_TRACE(window.width);
        h.reset();
        h = std::make_unique<GameHarness>(kittest::startAt(lv.scene, 1, window));
        ASSERT_NE(kittest::firstFrame<LevelFrame>(*h), nullptr);
        for (size_t k = 0; k + 1 < lv.steps.size(); ++k) {
            SCOPED_TRACE(testing::Message() << "task " << k + 1);
            ASSERT_EQ(lv.step(*h), lv.steps[k]);
            const double until = h->now() + kTaskSeconds;
            int follows = 0;
            auto done = [&] { return lv.step(*h) == lv.steps[k + 1]; };
            while (!done() && h->now() < until) {
                const std::vector<eng::Vec2> path = watch(until, done);
                if (done()) break;
                ASSERT_FALSE(path.empty()) << "no hint while the task waits, at " << h->now();
                play(path);
                ++follows;
            }
            EXPECT_EQ(lv.step(*h), lv.steps[k + 1]) << "after " << follows << " times along the hand";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, FollowTheHand, ::testing::ValuesIn(kLevels),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
