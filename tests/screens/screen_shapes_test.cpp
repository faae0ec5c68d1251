// Every walkthrough on a 20:9 phone: its touches are the 4:3 design points,
// put through the running screen's layout (as the headless host does for a
// script), and it plays to the same trace as on a 4:3 screen. On the way
// every control on screen is measured: its tap area is at least kit::kMinTap
// each way or the pitch to its neighbour, no two areas overlap, and a control
// at rest keeps kit::kEdgeClearance from the edges of the screen, on both
// shapes.
//
// MAREL_CONTROLS_DOC=FILE writes the table of controls (picture, tap area,
// millimetres on a 6.1" phone and a 10" tablet) that controls.md shows.
#include "engine/base/Log.h"
#include "engine/render/Texture.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/ScrollView.h"
#include "kit/Layout.h"
#include "kit/TapArea.h"
#include "levels/CleanUp_Screen.h"
#include "tests/support/GameHarness.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

namespace {

using testsupport::GameHarness;

constexpr eng::Size kSquare{1024, 768}, kPhone{2400, 1080};
// Millimetres per design unit: a 6.1" 2400 × 1080 phone (431 ppi, 1.406 px a
// unit) and a 10" 2048 × 1536 tablet (256 ppi, 2 px a unit).
const double kPhoneMm = 1080.0 / 768 * 25.4 / (std::hypot(2400.0, 1080.0) / 6.1);
const double kTabletMm = 1536.0 / 768 * 25.4 / (std::hypot(2048.0, 1536.0) / 10);
constexpr int kMeasureEvery = 6; // frames

struct Walk {
    const char* script;
    const char* start;
    double seconds;
};
const Walk kWalks[] = {
    {nullptr, "HelloWorld", 8}, // no walkthrough: the title's buttons come in by themselves
    {"level_map.txt", "Level_Screen", 27},
    {"level1.txt", "Fish_Screen", 42},
    {"cleanup_screen.txt", "CleanUp_Screen", 30},
    {"birthday_party.txt", "Birthday_Party", 41},
    {"witch_talk.txt", "Witch_Talk", 41},
    {"make_human.txt", "Make_Human", 50},
    {"meet_man.txt", "Meet_Man", 58},
    {"dinner_screen.txt", "Dinner_Screen", 79},
    {"kiss_screen.txt", "Kiss_Screen", 42},
};

/// A control's picture at its largest (at rest, not popping) and its tap
/// area then.
struct Seen {
    float pictureW = 0, pictureH = 0;
    float areaW = 0, areaH = 0;
};
using Controls = std::map<std::string, Seen>; // "Scene / picture"

std::string pictureOf(const eng::Node* n)
{
    auto* s = dynamic_cast<const eng::Sprite*>(n);
    return s && s->getTexture() ? s->getTexture()->key() : "?";
}

/// Where each control stood (its box on the screen) at the last measure: a
/// control standing still since then is at rest.
using LastSeen = std::map<const eng::Node*, eng::Rect>;

bool inScrollView(const eng::Node* n)
{
    for (const eng::Node* p = n->getParent(); p; p = p->getParent())
        if (dynamic_cast<const eng::ScrollView*>(p)) return true;
    return false;
}

/// A control at rest stands at least kit::kEdgeClearance (screen units of the
/// design) inside the part of the screen the scene is laid out on. Thumbnails
/// in a scrolling row are the row's, which stands clear of every edge; what
/// moves in or out (a button rising, the popup dropping) is seen once it stops.
void expectClearOfEdges(const std::string& name, const eng::Rect& world, const kit::Layout& l)
{
    const float fitW = l.fitted.width * l.fitScale, fitH = l.fitted.height * l.fitScale;
    const float clear = kit::kEdgeClearance * l.fitScale - 1e-2f;
    EXPECT_GE(world.getMinX() - l.fitOffset.x, clear) << name << " from the left edge";
    EXPECT_GE(l.fitOffset.x + fitW - world.getMaxX(), clear) << name << " from the right edge";
    EXPECT_GE(world.getMinY() - l.fitOffset.y, clear) << name << " from the bottom edge";
    EXPECT_GE(l.fitOffset.y + fitH - world.getMaxY(), clear) << name << " from the top edge";
}

/// Every visible control on the screen: its area against the floor and
/// against its neighbours', and its place against the edges.
void measure(const eng::Scene* scene, const eng::Size& visible, Controls& out, LastSeen& last)
{
    const eng::Rect screen{0, 0, visible.width, visible.height};
    const kit::Layout* layout = kit::layoutOf(scene);
    LastSeen now;
    std::vector<const eng::Node*> stack{scene};
    while (!stack.empty()) {
        const eng::Node* parent = stack.back();
        stack.pop_back();
        std::vector<const eng::Node*> shown;
        for (const eng::Node* c : parent->getChildren()) {
            stack.push_back(c);
            if (!c->isTapTarget() || !c->isVisibleInTree()) continue;
            const eng::Rect world = parent->getNodeToWorldTransform().applyToRect(c->getBoundingBox());
            if (world.intersectsRect(screen)) shown.push_back(c);
        }
        // At rest: where it stood at the last measure (a pulse or a pop only
        // makes it smaller about its middle).
        auto atRest = [&last, parent](const eng::Node* c) {
            const eng::Rect world = parent->getNodeToWorldTransform().applyToRect(c->getBoundingBox());
            const auto was = last.find(c);
            return was != last.end() && std::abs(was->second.getMidX() - world.getMidX()) < 1e-3f &&
                   std::abs(was->second.getMidY() - world.getMidY()) < 1e-3f;
        };
        // Two controls passing each other on their way in (a button rising
        // past one at rest) share the pitch while they overlap.
        const bool allAtRest = std::all_of(shown.begin(), shown.end(), atRest);
        for (size_t i = 0; i < shown.size(); ++i) {
            const eng::Node* c = shown[i];
            const eng::Rect box = c->getBoundingBox(), area = kit::tapArea(c);
            // The whole picture answers, and the area reaches the floor each
            // way unless a neighbour's area takes the rest: then the two meet.
            const std::string name = scene->displayName() + " / " + pictureOf(c);
            const eng::Rect world = parent->getNodeToWorldTransform().applyToRect(box);
            now[c] = world;
            if (atRest(c) && layout && !inScrollView(c)) expectClearOfEdges(name, world, *layout);
            constexpr float kEps = 1e-2f;
            EXPECT_TRUE(!allAtRest ||
                        (area.getMinX() <= box.getMinX() + kEps && area.getMaxX() >= box.getMaxX() - kEps &&
                         area.getMinY() <= box.getMinY() + kEps && area.getMaxY() >= box.getMaxY() - kEps))
                << name << ": area " << area.getMinX() << ".." << area.getMaxX() << " x " << area.getMinY() << ".."
                << area.getMaxY() << ", picture " << box.getMinX() << ".." << box.getMaxX() << " x " << box.getMinY()
                << ".." << box.getMaxY();
            bool metX = false, metY = false;
            for (const eng::Node* m : parent->getChildren()) {
                if (m == c || !m->isTapTarget() || !m->isVisible()) continue;
                const eng::Rect o = kit::tapArea(m);
                metX |= std::abs(area.getMaxX() - o.getMinX()) < kEps || std::abs(area.getMinX() - o.getMaxX()) < kEps;
                metY |= std::abs(area.getMaxY() - o.getMinY()) < kEps || std::abs(area.getMinY() - o.getMaxY()) < kEps;
            }
            EXPECT_TRUE(area.size.width >= kit::kMinTap - kEps || metX) << name << " " << area.size.width;
            EXPECT_TRUE(area.size.height >= kit::kMinTap - kEps || metY) << name << " " << area.size.height;
            EXPECT_TRUE(area.containsPoint({box.getMidX(), box.getMidY()})) << name;
            for (size_t j = i + 1; j < shown.size(); ++j) {
                const eng::Rect b = kit::tapArea(shown[j]);
                const float w = std::min(area.getMaxX(), b.getMaxX()) - std::max(area.getMinX(), b.getMinX());
                const float h = std::min(area.getMaxY(), b.getMaxY()) - std::max(area.getMinY(), b.getMinY());
                EXPECT_FALSE(w > 1e-3f && h > 1e-3f) << name << " overlaps " << pictureOf(shown[j]);
            }
            Seen& s = out[name];
            const float picture = box.size.width * box.size.height, before = s.pictureW * s.pictureH;
            if (picture > before + 1e-3f) {
                s = {box.size.width, box.size.height, area.size.width, area.size.height};
            } else if (picture > before - 1e-3f) {
                s.areaW = std::min(s.areaW, area.size.width);
                s.areaH = std::min(s.areaH, area.size.height);
            }
        }
    }
    last = std::move(now);
}

struct Played {
    std::vector<std::string> trace; ///< one line an event; touch points in design units
    Controls controls;
};

/// Plays `w` on a window of `size`; touch log lines are put back into design
/// units through the layout of the screen they were logged on.
Played play(const Walk& w, eng::Size size)
{
    GameHarness::Options o;
    o.start = w.start;
    o.window = size;
    o.seed = 7;
    GameHarness h(o);
    Played p;
    if (w.script) {
        EXPECT_EQ(h.queueWalkthrough(w.script), "");
    }
    size_t done = 0;
    LastSeen last;
    for (int frame = 0; h.now() < w.seconds - 1e-9; ++frame) {
        h.step();
        const kit::Layout* layout = kit::layoutOf(h.runningScene());
        const auto& events = h.trace().events();
        for (; done < events.size(); ++done) {
            eng::TraceEvent e = events[done];
            float x = 0, y = 0;
            if (e.ev == "log" && layout && std::sscanf(e.str("text").c_str(), "x==>%f,y==>%f", &x, &y) == 2) {
                const eng::Vec2 d = layout->design({x, y});
                e.fields = {{"text", eng::format("touch at design %.1f,%.1f", d.x, d.y)}};
            }
            p.trace.push_back(e.toJson());
        }
        if (frame % kMeasureEvery == 0 && h.runningScene())
            measure(h.runningScene(), h.engine().director().getVisibleSize(), p.controls, last);
    }
    return p;
}

TEST(ScreenShapes, EveryWalkthroughOnAPhonePlaysAsOn4x3AndEveryControlIsBigAndClearOfTheEdges)
{
    std::map<std::string, std::pair<Seen, Seen>> table; // phone, tablet
    for (const Walk& w : kWalks) {
        SCOPED_TRACE(w.script ? w.script : w.start);
        const Played square = play(w, kSquare), phone = play(w, kPhone);
        ASSERT_EQ(phone.trace.size(), square.trace.size());
        for (size_t i = 0; i < square.trace.size(); ++i)
            ASSERT_EQ(phone.trace[i], square.trace[i]) << "event " << i;
        for (const auto& [name, seen] : phone.controls)
            table[name].first = seen;
        for (const auto& [name, seen] : square.controls)
            table[name].second = seen;
    }
    EXPECT_GE(table.size(), 20u); // the walkthroughs reach every kind of control

    if (const char* doc = std::getenv("MAREL_CONTROLS_DOC")) {
        std::ofstream out(doc);
        out << "| screen / control | picture (units) | tap area on 20:9 (units) | on 6.1\" phone (mm) | "
               "tap area on 4:3 (units) | on 10\" tablet (mm) |\n|---|---|---|---|---|---|\n";
        auto units = [](const Seen& s) {
            return s.pictureW > 0 ? eng::format("%.0f × %.0f", s.areaW, s.areaH) : std::string("–");
        };
        auto mm = [](const Seen& s, double per) {
            return s.pictureW > 0 ? eng::format("%.1f × %.1f", s.areaW * per, s.areaH * per) : std::string("–");
        };
        for (const auto& [name, both] : table) {
            const Seen& ph = both.first;
            const Seen& tb = both.second;
            const Seen& pic = ph.pictureW > 0 ? ph : tb;
            out << "| " << name << " | " << eng::format("%.0f × %.0f", pic.pictureW, pic.pictureH) << " | " << units(ph)
                << " | " << mm(ph, kPhoneMm) << " | " << units(tb) << " | " << mm(tb, kTabletMm) << " |\n";
        }
    }
}

// A phone turned or a window dragged in the middle of a level: the next frame
// shows the level laid out for the new shape, and play goes on where it was.
TEST(ScreenShapes, AResizeLaysTheRunningLevelOutAgainBeforeTheNextFrame)
{
    GameHarness::Options o;
    o.start = "CleanUp_Screen";
    GameHarness h(o);
    h.advance(0.5);
    auto* s = h.screen<CleanUp_Screen>();
    ASSERT_NE(s, nullptr);
    const eng::Vec2 stainOnHer = s->tools().stain(1)->getPosition() - s->holder()->getPosition();
    EXPECT_EQ(s->backgroundSprite()->getChildrenCount(), 0u) << "no side pictures on 4:3";

    h.host().resize(kPhone);
    h.step();
    const kit::Layout& l = s->layout();
    EXPECT_NEAR(l.fitted.width, 1706.67f, 0.01f);
    EXPECT_NEAR(s->backButton()->getPositionX(), l.D({60, 600}).x, 1e-3);
    EXPECT_NEAR(s->holder()->getPositionX(), l.D({512, 330}).x, 1e-3);
    const eng::Vec2 nowOnHer = s->tools().stain(1)->getPosition() - s->holder()->getPosition();
    EXPECT_NEAR(nowOnHer.x, stainOnHer.x, 1e-3) << "the stain stays on her";
    EXPECT_NEAR(nowOnHer.y, stainOnHer.y, 1e-3);
    EXPECT_EQ(s->backgroundSprite()->getChildrenCount(), 2u) << "the scenery goes on to the sides";
    // The first tool is taken where its desk is drawn now.
    const eng::Vec2 desk = s->tools().desk(1)->getPosition();
    h.down(desk.x, desk.y);
    EXPECT_EQ(s->toolDrag(), 1);
    h.up(desk.x, desk.y);
}

} // namespace
