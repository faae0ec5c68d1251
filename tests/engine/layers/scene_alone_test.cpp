// Nodes and actions stand on nothing of the engine above them: this program
// links the scene and action libraries alone, and a context of its own hands
// the nodes their actions, timers and visible size.
#include "engine/actions/Action.h"
#include "engine/actions/ActionManager.h"
#include "engine/base/Random.h"
#include "engine/base/Ref.h"
#include "engine/files/FileUtils.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/NodeContext.h"
#include "engine/scene/Sprite.h"

#include <gtest/gtest.h>
#include <map>
#include <set>

using namespace eng;

namespace {

// Stands in for the engine around a node: it makes itself the current context and autorelease
// pool, passes actions to a real ActionManager, and merely records timers and removed listeners.
// Nothing advances by itself, so a test steps the actions by hand and then reads the public
// members. Contexts must be destroyed in reverse order of creation, because each puts back the one
// it found.
class BareContext final : public NodeContext {
public:
    BareContext() : m_files({MAREL_TEST_ASSET_DIR}, "./"), m_textures(m_files)
    {
        m_previousPool = AutoreleasePool::current();
        AutoreleasePool::setCurrent(&pool);
        m_previous = current();
        setCurrent(this);
    }
    ~BareContext()
    {
        // Actions, pooled objects and textures are let go while this context and its pool are
        // still current; only then are the previous ones put back.
        actions.removeAll();
        pool.drain();
        m_textures.clear();
        setCurrent(m_previous);
        AutoreleasePool::setCurrent(m_previousPool);
    }
    BareContext(const BareContext&) = delete;
    BareContext& operator=(const BareContext&) = delete;

    AutoreleasePool pool;
    ActionManager actions;
    // Keyed by name alone, so a second node using the same key takes the entry over.
    std::map<std::string, const Node*> timers; ///< key → node
    std::set<const Node*> deaf;                ///< nodes whose listeners went
    Size visible{1024, 768};

    void runAction(Action* action, Node* target) override { actions.addAction(action, target); }
    void stopAction(Action* action) override { actions.removeAction(action); }
    void stopActionByTag(int tag, Node* target) override { actions.removeActionByTag(tag, target); }
    void stopAllActions(Node* target) override { actions.removeAllActionsFromTarget(target); }
    size_t runningActionCount(const Node* target) const override { return actions.numberOfRunningActions(target); }
    void remapActionPositions(Node* target, const std::function<Vec2(Vec2)>& map) override
    {
        actions.forEachAction(target, [&](Action& a) { a.remapPositions(map); });
    }
    // Keeps only who asked: the callback and interval are dropped, so no timer ever fires.
    void schedule(Callback, Node* target, float, bool, const std::string& key) override { timers[key] = target; }
    void unschedule(const std::string& key, const Node* target) override
    {
        // A node can remove only its own entry; a key now held by another node stays.
        if (timers.count(key) && timers[key] == target) timers.erase(key);
    }
    void unscheduleAll(const Node* target) override
    {
        std::erase_if(timers, [&](const auto& t) { return t.second == target; });
    }
    bool isScheduled(const std::string& key, const Node* target) const override
    {
        auto it = timers.find(key);
        return it != timers.end() && it->second == target;
    }
    bool isLeaving(const Node*) const override { return false; }
    void removeListeners(Node* target) override { deaf.insert(target); }
    TextureCache& textures() override { return m_textures; }
    FileUtils& files() override { return m_files; }
    Size visibleSize() const override { return visible; }
    Random& effectsRandom() override { return m_random; }
    uint64_t nextArrival() override { return ++m_arrivals; }
    bool firstReport(const std::string&) override { return true; }

private:
    // Must stay declared before m_textures, which is constructed from it: members are built in
    // declaration order.
    FileUtils m_files;
    TextureCache m_textures;
    // The fixed seed makes the effects' random draws repeatable.
    Random m_random{7};
    uint64_t m_arrivals = 0;
    NodeContext* m_previous = nullptr;
    AutoreleasePool* m_previousPool = nullptr;
};

TEST(SceneAlone, ANodesActionsAndTimersGoToTheContextItStandsOn)
{
    // Declared before the node, so it is destroyed after it and the node has its context to the
    // end.
    BareContext context;
    // The RefPtr holds its own reference, so the node does not depend on the pool.
    RefPtr<Node> node(Node::create());
    node->onEnter(); // as if on the running scene: its actions step
    node->runAction(MoveTo::create(1.0f, {100, 0}));
    node->scheduleOnce([](float) {}, 2.0f, "later");
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    EXPECT_TRUE(node->isScheduled("later"));
    EXPECT_EQ(context.timers.at("later"), node.get());

    // Half of a one-second move from 0 to 100 gives 50; the second half reaches 100, and the
    // finished action is then dropped.
    context.actions.update(0.5f);
    EXPECT_NEAR(node->getPositionX(), 50, 1e-3);
    context.actions.update(0.5f);
    EXPECT_NEAR(node->getPositionX(), 100, 1e-3);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);

    // Cleaning up (as a scene being left is) lets go of everything it had.
    node->runAction(RepeatForever::create(MoveBy::create(1.0f, {1, 0})));
    // RepeatForever never finishes by itself, and the "later" timer is still recorded, so empty
    // counts afterwards can come only from cleanup().
    node->cleanup();
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    EXPECT_TRUE(context.timers.empty());
    EXPECT_TRUE(context.deaf.count(node.get()));
}

TEST(SceneAlone, ScenesAndLayersTakeTheContextsVisibleSize)
{
    BareContext context;
    // Set before creation and different from the default 1024 wide, so a size fixed elsewhere
    // would not pass.
    context.visible = {1365, 768};
    EXPECT_EQ(Scene::create()->getContentSize(), (Size{1365, 768}));
    EXPECT_EQ(Layer::create()->getContentSize(), (Size{1365, 768}));
}

} // namespace
