#pragma once
// Helpers the level suites share: finding a character's parts in the scene,
// boxes on screen, near-equal points, effects since a mark, and the changes
// of a level's step counter over a run.
#include "app/Globals.h"
#include "kit/DesignSpace.h"
#include "kit/tools/ToolTasks.h"
#include "tests/kit/KitTest.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace eng {
/// A window size shows as "WxH" in test names and messages.
inline void PrintTo(const Size& s, std::ostream* os)
{
    *os << s.width << "x" << s.height;
}
} // namespace eng

namespace leveltest {

/// A frame and a little: a step due at t happens within one frame of t.
inline constexpr double kTol = kittest::kFrame + 1e-6;

/// A line of a level's talk: when it is shown and for how long, whether the
/// right-hand speaker says it (the sign on the right), and its caption.
struct Line {
    double at, seconds;
    bool right;
    const char* text;
};

/// The child of `parent` that shows `picture`; null when there is none.
inline eng::Sprite* childShowing(const eng::Node* parent, const std::string& picture)
{
    if (!parent) return nullptr;
    for (eng::Node* c : parent->getChildren())
        if (auto* s = dynamic_cast<eng::Sprite*>(c); s && kittest::pictureOf(s) == picture) return s;
    return nullptr;
}

/// The screen box of every visible picture under `holder` (the holder itself
/// and hidden parts not counted).
inline eng::Rect screenBox(const eng::Node* holder)
{
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    std::function<void(const eng::Node*)> visit = [&](const eng::Node* n) {
        for (const eng::Node* c : n->getChildren()) {
            if (!c->isVisible()) continue;
            const eng::Rect b = c->getBoundingBox();
            for (eng::Vec2 p : {eng::Vec2{b.getMinX(), b.getMinY()}, eng::Vec2{b.getMaxX(), b.getMinY()},
                                eng::Vec2{b.getMinX(), b.getMaxY()}, eng::Vec2{b.getMaxX(), b.getMaxY()}}) {
                const eng::Vec2 w = n->convertToWorldSpace(p);
                x0 = std::min(x0, w.x), x1 = std::max(x1, w.x);
                y0 = std::min(y0, w.y), y1 = std::max(y1, w.y);
            }
            visit(c);
        }
    };
    visit(holder);
    return {x0, y0, x1 - x0, y1 - y0};
}

/// A picture of a character as the scene should hold it: its parent (a row
/// above, or -1 for the layer), where it sits in its parent's units, anchor,
/// z-order, whether it is mirrored and shown.
struct Part {
    int parent;
    const char* picture;
    eng::Vec2 at, anchor;
    int z;
    bool mirrored;
    bool shown = true;
};

/// The young mermaid as she waits to swim in to someone on the right (levels
/// 3 and 4), her holder first: rows for the caller's table from row `first`
/// on; with `bottle`, the (hidden) liquid in her left hand.
inline std::vector<Part> visitingMermaid(int first, bool bottle)
{
    constexpr eng::Vec2 kMid{0.5f, 0.5f}, kCorner{0, 0};
    // Parents are rows of this list (-1: the layer).
    std::vector<Part> rows = {
        {-1, "BP_C2_Body.png", {-300, 384}, kMid, 1, false},
        {0, "BP_C1_LSolder.png", {105, 203}, {0.25f, 0.9f}, 0, true},
        {1, "BP_C1_LHand.png", {63, 12}, {0.27f, 0.9f}, 0, true},
        {2, "MH_Liquid.png", {95, -10}, {0.5f, 1}, 0, false, false},
        {2, "BP_C1_LFinger.png", {80, 13}, {0.25f, 0.9f}, 0, true},
        {0, "BP_C2_Body.png", {59.5f, 150}, kMid, 1, false},
        {5, "BP_C1_Face.png", {54, 260}, {0.4f, 0.1f}, 1, true},
        {6, "BP_C1_Eyes.png", {0, 0}, kCorner, 0, true},
        {6, "BP_C1_Lips_1.png", {0, 0}, kCorner, 0, true},
        {5, "BP_C2_Tail.png", {63, 54}, {0.73f, 0.9f}, 0, false},
        {5, "BP_C2_Dress.png", {58, 85}, {0.5f, 1}, 0, false},
        {5, "BP_C1_RSolder.png", {15, 205}, {0.8f, 0.9f}, 0, true},
        {11, "BP_C1_RHand.png", {23, 16}, {0.8f, 0.9f}, 0, true},
        {12, "BP_C1_RFinger.png", {11, 12}, {0.9f, 0.9f}, 0, true},
        {6, "BP_C2_Hair.png", {54, 136}, {0.5f, 0.9f}, 0, false},
        {6, "BP_C2_Ear.png", {23, 53}, kMid, 0, false},
    };
    constexpr int kBottle = 3;
    if (!bottle) {
        rows.erase(rows.begin() + kBottle);
        for (Part& p : rows)
            if (p.parent > kBottle) --p.parent;
    }
    for (Part& p : rows)
        if (p.parent >= 0) p.parent += first;
    return rows;
}

/// Finds every row of `parts` in the scene, each a child of its parent
/// showing its picture, and checks it: anchor, z, mirroring, visibility; a
/// part on a part sits at its own position at scale 1 and full opacity, a
/// holder on the layer is scaled (sx, sy) and transparent (where it stands is
/// the caller's to check). Siblings are in table order and nothing else
/// hangs on a part. Returns the nodes found, in table order.
inline std::vector<eng::Sprite*> checkParts(const kit::DesignLayer& layer, std::span<const Part> parts)
{
    std::vector<eng::Sprite*> found;
    for (size_t i = 0; i < parts.size(); ++i) {
        const Part& p = parts[i];
        SCOPED_TRACE(eng::format("part %zu, %s", i, p.picture));
        const eng::Node* parent = p.parent < 0 ? static_cast<const eng::Node*>(&layer) : found.at(size_t(p.parent));
        eng::Sprite* n = childShowing(parent, p.picture);
        if (!n) {
            ADD_FAILURE() << "missing";
            return found;
        }
        found.push_back(n);
        EXPECT_EQ(n->getAnchorPoint(), p.anchor);
        EXPECT_EQ(n->getLocalZOrder(), p.z);
        EXPECT_EQ(n->isFlippedX(), p.mirrored);
        EXPECT_EQ(n->isVisible(), p.shown);
        if (p.parent < 0) {
            EXPECT_FLOAT_EQ(n->getScaleX(), layer.getPS());
            EXPECT_FLOAT_EQ(n->getScaleY(), layer.getPS());
            EXPECT_EQ(n->getOpacity(), 0) << "only the holder's children show";
        } else {
            EXPECT_EQ(n->getPosition(), p.at);
            EXPECT_EQ(n->getScaleX(), 1) << "parts inherit their holder's scale";
            EXPECT_EQ(n->getOpacity(), 255);
        }
    }
    for (size_t i = 0; i < found.size(); ++i) {
        std::vector<const eng::Node*> made;
        for (size_t j = 0; j < found.size(); ++j)
            if (parts[j].parent == int(i)) made.push_back(found[j]);
        const auto& kids = found[i]->getChildren();
        EXPECT_EQ(std::vector<const eng::Node*>(kids.begin(), kids.end()), made) << parts[i].picture;
    }
    return found;
}

inline void expectNear(eng::Vec2 got, eng::Vec2 want, const char* what, float tol = 0.01f)
{
    EXPECT_NEAR(got.x, want.x, tol) << what;
    EXPECT_NEAR(got.y, want.y, tol) << what;
}

/// The effect files played since `mark` (a count of effectFiles() taken before).
inline std::vector<std::string> effectsSince(const testsupport::GameHarness& h, size_t mark)
{
    auto all = h.effectFiles();
    return {all.begin() + long(std::min(mark, all.size())), all.end()};
}

/// Queues walkthrough `script` on `h` (started at the level) with the sound
/// flag MUSIC at `music`, and returns the level after the first frame; null
/// (and a failure) when the script cannot be read.
template <class T> T* startWalkthrough(testsupport::GameHarness& h, const char* script, int32_t music)
{
    MUSIC = music;
    const std::string error = h.queueWalkthrough(script);
    if (!error.empty()) {
        ADD_FAILURE() << error;
        return nullptr;
    }
    return kittest::firstFrame<T>(h);
}

/// A change of a level's counter: when, and its new value.
struct Change {
    double at;
    int32_t value;
};
/// Steps `h` frame by frame until `until`, noting every change of `value()`;
/// `eachFrame` (if any) runs after every frame.
inline std::vector<Change> changesUntil(testsupport::GameHarness& h, double until,
                                        const std::function<int32_t()>& value,
                                        const std::function<void()>& eachFrame = {})
{
    std::vector<Change> out;
    int32_t last = value();
    while (h.now() < until) {
        h.step();
        if (eachFrame) eachFrame();
        if (value() != last) {
            last = value();
            out.push_back({h.now(), last});
        }
    }
    return out;
}

/// The counter went up one at a time from `from`, the k-th step at `at[k]`
/// (within `tol`).
inline void expectCountsUp(const std::vector<Change>& changes, int32_t from, std::span<const double> at, double tol)
{
    ASSERT_EQ(changes.size(), at.size());
    for (size_t k = 0; k < changes.size(); ++k) {
        EXPECT_EQ(changes[k].value, from + int32_t(k) + 1) << "step " << k + 1;
        EXPECT_NEAR(changes[k].at, at[k], tol) << "step " << k + 1;
    }
}

/// The suite of a level with a tray of tools on the right edge: starts level
/// `T` (by its scene name), touches in design units, the desks, and the
/// checks every task repeats.
template <class T> class ToolLevelTest : public ::testing::Test {
protected:
    explicit ToolLevelTest(const char* scene) : m_scene(scene) {}

    void start(eng::Size window = {1024, 768})
    {
        s = nullptr;
        h.reset();
        h = std::make_unique<testsupport::GameHarness>(kittest::startAt(m_scene, 1, window));
        s = kittest::firstFrame<T>(*h);
        ASSERT_NE(s, nullptr);
    }
    const kit::ToolTasks& tools() const { return s->tools(); }

    // Touches at design points.
    void down(eng::Vec2 d) { h->down(s->D(d).x, s->D(d).y); }
    void move(eng::Vec2 d) { h->move(s->D(d).x, s->D(d).y); }
    void up(eng::Vec2 d) { h->up(s->D(d).x, s->D(d).y); }
    eng::Vec2 desk(int n) const { return {956, kit::ToolTasks::deskY(n)}; }
    void take(int n) { down(desk(n)); }
    /// `count` moves around design point `d`, 2 to either side.
    void strokes(eng::Vec2 d, int count)
    {
        for (int k = 0; k < count; ++k)
            move({d.x + (k % 2 ? 2.0f : -2.0f), d.y});
    }
    void expectParked(int n) const
    {
        EXPECT_EQ(tools().toolUp(n)->getPosition(), s->parkPosition()) << "tool " << n;
        EXPECT_EQ(tools().hitDot(n)->getPosition(), s->parkPosition()) << "dot " << n;
    }
    /// The hint hand runs from desk n to `target` (checked at its start,
    /// allowing for a few frames of its 2 s slide, and at the end of the
    /// slide, where a rubbing hint may already be a stroke to the side).
    void expectHint(int n, eng::Vec2 target)
    {
        SCOPED_TRACE(eng::format("hint %d", n));
        const eng::Vec2 from = s->D(desk(n)), to = s->D(target);
        const float fewFrames = std::max(std::abs(to.x - from.x), std::abs(to.y - from.y)) / 2 * 3 / 60 + 0.01f;
        expectNear(s->hintHand()->getPosition(), from, "hand at the desk", fewFrames);
        h->advance(2.0);
        expectNear(s->hintHand()->getPosition(), to, "hand at the target", 9 * s->getSX());
    }

    std::unique_ptr<testsupport::GameHarness> h;
    T* s = nullptr;

private:
    const char* m_scene;
};

} // namespace leveltest
