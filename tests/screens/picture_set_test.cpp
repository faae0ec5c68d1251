// Which picture set a window loads: 2x pictures on windows at least 1152 px
// tall, 1x below, and the layout the same either way.
#include "engine/render/Texture.h"
#include "engine/scene/Sprite.h"
#include "tests/support/GameHarness.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using testsupport::GameHarness;

namespace {

struct Placed {
    std::string picture;
    std::string page; ///< "" when the picture is its own texture
    eng::Vec2 position;
    eng::Size content;
};

void collect(eng::Node* n, std::vector<Placed>& out)
{
    if (auto* s = dynamic_cast<eng::Sprite*>(n); s && s->getTexture()) {
        eng::Texture* t = s->getTexture();
        out.push_back({t->key(), t->page() ? t->page()->key() : "", s->getPosition(), s->getContentSize()});
    }
    for (eng::Node* c : n->getChildren())
        collect(c, out);
}

std::vector<Placed> sceneAt(const std::string& scene, eng::Size window)
{
    GameHarness::Options o;
    o.start = scene;
    o.window = window;
    GameHarness h(o);
    h.advance(1.0);
    std::vector<Placed> out;
    if (h.runningScene()) collect(h.runningScene(), out);
    return out;
}

bool twiceSet(const std::string& page)
{
    return page.size() > 7 && page.compare(page.size() - 7, 7, "@2x.png") == 0;
}

class PictureSet : public ::testing::TestWithParam<const char*> {};

TEST_P(PictureSet, BigWindowsLoadThe2xSetWithTheSameLayout)
{
    const std::vector<Placed> small = sceneAt(GetParam(), {1024, 768});
    const std::vector<Placed> big = sceneAt(GetParam(), {2048, 1536});
    ASSERT_FALSE(small.empty());
    ASSERT_EQ(small.size(), big.size());
    int packed = 0;
    for (size_t i = 0; i < small.size(); ++i) {
        SCOPED_TRACE(small[i].picture);
        EXPECT_EQ(small[i].picture, big[i].picture);
        EXPECT_FLOAT_EQ(small[i].position.x, big[i].position.x);
        EXPECT_FLOAT_EQ(small[i].position.y, big[i].position.y);
        EXPECT_FLOAT_EQ(small[i].content.width, big[i].content.width);
        EXPECT_FLOAT_EQ(small[i].content.height, big[i].content.height);
        EXPECT_FALSE(twiceSet(small[i].page)) << small[i].page;
        // Every picture of the big window comes from a 2x page.
        EXPECT_TRUE(twiceSet(big[i].page)) << big[i].page;
        packed += small[i].page.empty() ? 0 : 1;
    }
    // At 1x most pictures come from atlas pages too.
    EXPECT_GT(packed * 2, int(small.size()));
}

INSTANTIATE_TEST_SUITE_P(Scenes, PictureSet,
                         ::testing::Values("HelloWorld", "Level_Screen", "Fish_Screen", "Meet_Man", "Kiss_Screen"),
                         [](const auto& info) { return std::string(info.param); });

} // namespace
