// Geometry, pictures and drawing rules of nodes and sprites.
#include "engine/render/TextureCache.h"
#include "engine/render/null/NullRenderer.h"
#include "tests/support/EngineFixture.h"

using namespace eng;

namespace {

// Checks transforms, picture sizes, draw order and entering the tree, on an engine supplied by the
// inherited fixture. Tests of geometry read boxes, points and sizes straight from sprites that may
// never join the scene. Tests of drawing put nodes under the scene and run a frame, then either
// read the renderer's quad count or look at what a local override of draw recorded. quads() runs
// its frame before reading the counter, so each call answers for the tree as it stands then.
class Nodes : public testsupport::EngineFixture {
protected:
    int quads()
    {
        frame();
        return engine->renderer().quadsLastFrame();
    }
};

struct BoxCase {
    const char* what;
    Vec2 anchor;
    float sx, sy, rotation;
    bool flip;
    Rect expected;
};

TEST_F(Nodes, BoundingBoxInParentSpace)
{
    // Expected boxes are the picture's corners taken relative to the anchor, scaled, turned, then
    // moved to (100, 100). Scaled by 2 and 0.5, 100 x 50 becomes 200 x 25, so the origin is 100 -
    // 100 = 0 and 100 - 12.5 = 87.5. For the top-left anchor the corners span x 0..100 and y
    // -50..0; a clockwise quarter turn maps (x, y) to (y, -x), giving x -50..0 and y -100..0,
    // hence {50, 0, 50, 100}.
    const BoxCase cases[] = {
        {"centre anchor", {0.5f, 0.5f}, 1, 1, 0, false, {50, 75, 100, 50}},
        {"corner anchor", {0, 0}, 1, 1, 0, false, {100, 100, 100, 50}},
        {"scaled about the anchor", {0.5f, 0.5f}, 2, 0.5f, 0, false, {0, 87.5f, 200, 25}},
        {"quarter turn", {0.5f, 0.5f}, 1, 1, 90, false, {75, 50, 50, 100}},
        {"flip does not move the box", {0, 0}, 1, 1, 0, true, {100, 100, 100, 50}},
        {"anchor top-left, clockwise turn", {0, 1}, 1, 1, 90, false, {50, 0, 50, 100}},
    };
    std::string pic = picture("box.png", 100, 50);
    for (const BoxCase& c : cases) {
        Sprite* s = Sprite::create(pic);
        s->setAnchorPoint(c.anchor);
        s->setPosition(100, 100);
        s->setScale(c.sx, c.sy);
        s->setRotation(c.rotation);
        s->setFlippedX(c.flip);
        Rect r = s->getBoundingBox();
        // Compared with a tolerance because the sine and cosine of a quarter turn are not exact in
        // floating point.
        EXPECT_NEAR(r.origin.x, c.expected.origin.x, 1e-3) << c.what;
        EXPECT_NEAR(r.origin.y, c.expected.origin.y, 1e-3) << c.what;
        EXPECT_NEAR(r.size.width, c.expected.size.width, 1e-3) << c.what;
        EXPECT_NEAR(r.size.height, c.expected.size.height, 1e-3) << c.what;
    }
}

TEST_F(Nodes, PositiveRotationTurnsClockwise)
{
    Node* n = Node::create();
    n->setRotation(90);
    Vec2 p = n->getNodeToParentTransform().apply({0, 10}); // straight up ...
    EXPECT_NEAR(p.x, 10, 1e-4);                            // ... turns to the right
    EXPECT_NEAR(p.y, 0, 1e-4);
    (void)n;
}

TEST_F(Nodes, ChildrenLiveInTheParentsContentSpace)
{
    Sprite* body = Sprite::create(picture("body.png", 119, 300));
    body->setPosition(500, 300);
    body->setScale(2);
    scene->addChild(body);
    Sprite* face = Sprite::create(picture("face.png", 60, 60));
    // Measured from the body's lower-left corner in unscaled units. The face's own centre, (30,
    // 30) of 60 x 60, sits on this point, which is why that is the point converted below.
    face->setPosition(54, 260);
    body->addChild(face);
    // The body's lower-left corner is at (500 - 119, 300 - 300); the face
    // centre lands at that corner + 2·(54, 260).
    Vec2 w = face->convertToWorldSpace({30, 30});
    EXPECT_NEAR(w.x, 500 - 119 + 108, 1e-3);
    EXPECT_NEAR(w.y, 0 + 520, 1e-3);
}

TEST_F(Nodes, ContentSizeComesFromThePngHeader)
{
    Sprite* s = Sprite::create(picture("wide.png", 321, 123));
    EXPECT_EQ(s->getContentSize(), Size(321, 123));
    // The size has to follow the new picture; a stale one would leave the anchor offset and the
    // bounding box wrong.
    s->setTexture(picture("tall.png", 7, 99));
    EXPECT_EQ(s->getContentSize(), Size(7, 99));
}

TEST_F(Nodes, MissingPictureGivesAPlaceholderAndOneLogLine)
{
    Sprite* a = Sprite::create("nowhere.png");
    Sprite* b = Sprite::create("nowhere.png");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->getContentSize(), Size(TextureCache::kPlaceholderSize, TextureCache::kPlaceholderSize));
    EXPECT_TRUE(b->getTexture()->picture().isPlaceholder());
    int lines = 0;
    for (const auto& e : engine->trace().events())
        if (e.ev == "log" && e.str("text").find("nowhere.png") != std::string::npos) ++lines;
    // Two sprites asked for the same name, so a second line would mean the failed lookup was
    // repeated or reported per request.
    EXPECT_EQ(lines, 1);
    // Garbage with a .png name is no picture either.
    std::FILE* f = std::fopen((dir->path() + "junk.png").c_str(), "w");
    std::fputs("not a picture", f);
    std::fclose(f);
    EXPECT_TRUE(Sprite::create("junk.png")->getTexture()->picture().isPlaceholder());
}

TEST_F(Nodes, OpacityDoesNotCascadeVisibilityDoes)
{
    std::string pic = picture("p.png", 10, 10);
    Sprite* holder = Sprite::create(pic);
    scene->addChild(holder);
    holder->addChild(Sprite::create(pic));
    holder->addChild(Sprite::create(pic));
    // The holder's own quad plus one for each child.
    EXPECT_EQ(quads(), 3);
    holder->setOpacity(0);
    EXPECT_EQ(quads(), 2) << "a transparent holder leaves its children visible";
    // Opacity is restored first, so the zero below can come from visibility alone.
    holder->setOpacity(255);
    holder->setVisible(false);
    EXPECT_EQ(quads(), 0) << "a hidden holder hides its subtree";
}

TEST_F(Nodes, DrawOrderByZThenArrivalWithNegativeZUnderTheParent)
{
    struct Probe : Sprite {
        // draw() dereferences this unchecked, so make() sets it before the node can reach a frame.
        std::vector<std::string>* log = nullptr;
        void draw(Renderer& /*r*/, const AffineTransform& /*m*/) override { log->push_back(getName()); }
    };
    std::vector<std::string> order;
    auto make = [&](const std::string& name) {
        auto* p = new Probe();
        p->log = &order;
        p->setName(name);
        // Gives the constructor's reference to the pool; from then on the node lives only if a
        // parent retains it before the pool drains.
        p->autorelease();
        return p;
    };
    Probe* parent = make("parent");
    scene->addChild(parent);
    // Added out of z order on purpose. The two children at z 1 tie, so only their arrival decides
    // between them.
    parent->addChild(make("z1-first"), 1);
    parent->addChild(make("z-1"), -1);
    parent->addChild(make("z0"), 0);
    parent->addChild(make("z1-second"), 1);
    frame();
    EXPECT_EQ(order, (std::vector<std::string>{"z-1", "parent", "z0", "z1-first", "z1-second"}));

    // The order follows every later change: a new z, a removal, an addition.
    Node* under = parent->getChildByName("z-1");
    // Moves from under the parent to the very end, past both children at z 1.
    under->setLocalZOrder(2);
    parent->removeChild(parent->getChildByName("z0"), true);
    // The latest arrival still goes ahead of the z 1 pair, because z is compared before arrival.
    parent->addChild(make("z0-late"), 0);
    // Drops the first frame's names, which would otherwise precede the new ones.
    order.clear();
    frame();
    EXPECT_EQ(order, (std::vector<std::string>{"parent", "z0-late", "z1-first", "z1-second", "z-1"}));
}

TEST_F(Nodes, FlipMirrorsOnlyTheOwnPicture)
{
    struct Capture : Renderer {
        std::vector<float> u0;
        void beginFrame(Size, Size) override { u0.clear(); }
        // Keeps only the first corner's horizontal texture coordinate: 0 for a plain picture, 1
        // for a mirrored one.
        void drawQuad(Texture*, const QuadVertex (&v)[4], BlendFunc) override { u0.push_back(v[0].u); }
        void fillScreen(Color4B) override {}
        void endFrame() override {}
    } cap;
    std::string pic = picture("f.png", 10, 10);
    Sprite* s = Sprite::create(pic);
    s->setFlippedX(true);
    s->addChild(Sprite::create(pic));
    // Visited directly with the capturing renderer, so no scene or frame is needed. The parent's
    // quad comes before that of its child at z 0, which fixes the indices below.
    s->visit(cap, AffineTransform::identity());
    ASSERT_EQ(cap.u0.size(), 2u);
    EXPECT_EQ(cap.u0[0], 1.0f) << "own picture mirrored";
    EXPECT_EQ(cap.u0[1], 0.0f) << "child not mirrored";
}

} // namespace

namespace {
/// A node that, on entering, takes its next sibling out of the tree, and
/// counts how many of its kind are alive and have entered.
struct Remover : Node {
    // Shared by all instances, so a test must reset both counters before creating any.
    static inline int alive = 0;
    static inline int entered = 0;
    Node* victim = nullptr;
    Remover() { ++alive; }
    ~Remover() override { --alive; }
    void onEnter() override
    {
        // The base class goes first, so this node has entered before it changes its parent's list
        // of children.
        Node::onEnter();
        ++entered;
        // Runs while the parent is still going through its children, the case the test is about.
        // Null on the node that is itself the victim.
        if (victim) victim->removeFromParent();
    }
};
} // namespace

TEST_F(Nodes, AChildMayRemoveASiblingWhileTheTreeEnters)
{
    Remover::alive = Remover::entered = 0;
    Node* holder = Node::create();
    auto* first = createNode<Remover>();
    auto* second = createNode<Remover>();
    first->victim = second;
    holder->addChild(first);
    holder->addChild(second);
    // The holder is not in the scene yet, so without this the drain below would destroy it.
    holder->retain();
    // With the pool's references gone, taking a child off the holder drops its last lasting owner,
    // so the alive count can show its death.
    engine->pool().drain(); // the children now live on the holder alone
    // The scene is already running, so both children would enter during this call.
    scene->addChild(holder);
    holder->release();

    EXPECT_EQ(holder->getChildren(), std::vector<Node*>{first});
    EXPECT_EQ(Remover::entered, 1) << "a child taken out before its turn does not enter";
    EXPECT_EQ(Remover::alive, 1) << "the removed child dies once the entering is over";
    EXPECT_EQ(first->getParent(), holder);
}

TEST_F(Nodes, ArrivalOrderIsCountedPerEngineContext)
{
    Node* a = Node::create();
    scene->addChild(a);
    // Kept as a plain number, so the comparison does not touch the node after its engine has been
    // replaced.
    const uint64_t firstRun = a->orderOfArrival();
    makeEngine({1024, 768});
    Node* b = Node::create();
    scene->addChild(b);
    EXPECT_EQ(b->orderOfArrival(), firstRun) << "a fresh context counts from the start again";
}
