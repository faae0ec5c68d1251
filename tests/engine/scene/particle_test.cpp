// Particle systems from plist descriptions: emission, determinism, the end
// of a finite system, bad files, and real pixels.
#include "engine/base/Log.h"
#include "engine/scene/ParticleSystem.h"
#include "tests/engine/render/OffscreenFixture.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>

using namespace eng;
using namespace rtest;

namespace {

using Keys = std::map<std::string, std::string>;

/// Records the centre of every quad drawn.
struct NullRendererProbe : Renderer {
    std::vector<Vec2> positions;
    void beginFrame(Size, Size) override {}
    void drawQuad(Texture*, const QuadVertex (&v)[4], BlendFunc) override
    {
        // Vertices 0 and 3 are taken as opposite corners, so their midpoint is the centre however
        // the quad is turned: (-6, -6) and (6, 6) give (0, 0). Texture and blending are ignored.
        positions.push_back((v[0].pos + v[3].pos) * 0.5f);
    }
    void fillScreen(Color4B) override {}
    void endFrame() override {}
};

/// A plist in the particle designer's layout; values are written as <real>.
std::string plist(const Keys& keys)
{
    // Keys and values go in unescaped, so they must not hold characters that XML reserves. The map
    // is sorted, which makes the text the same for equal input.
    std::string s = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>\n";
    for (const auto& [k, v] : keys) {
        const std::string type = k == "textureFileName" ? "string" : "real";
        s.append("<key>").append(k).append("</key><").append(type).append(">");
        s.append(v).append("</").append(type).append(">\n");
    }
    return s + "</dict></plist>\n";
}

// Returned by value, so each test changes its own copy. The set describes an endless system with a
// cap of 30 and a life of one second; some keys, such as finishColorGreen, are left out, and the
// description must load without them.
Keys baseKeys()
{
    return {{"maxParticles", "30"},
            {"duration", "-1"},
            {"emitterType", "0"},
            {"particleLifespan", "1"},
            {"speed", "40"},
            {"speedVariance", "10"},
            {"angle", "90"},
            {"angleVariance", "20"},
            {"gravityx", "0"},
            {"gravityy", "-20"},
            {"startParticleSize", "12"},
            {"finishParticleSize", "4"},
            {"startColorRed", "1"},
            {"startColorGreen", "1"},
            {"startColorBlue", "1"},
            {"startColorAlpha", "1"},
            {"finishColorRed", "1"},
            {"finishColorAlpha", "0.2"},
            {"blendFuncSource", "770"},
            {"blendFuncDestination", "1"}};
}

class Particles : public ::testing::Test {
protected:
    void SetUp() override { start(3); }
    void start(uint32_t seed)
    {
        // The old engine goes first. Assigning straight away would construct the new one while the
        // old one was still alive.
        engine.reset();
        EngineConfig cfg;
        cfg.assetDirs = {dir.path()};
        cfg.writablePath = dir.path();
        cfg.seed = seed;
        engine = std::make_unique<Engine>(std::move(cfg));
        scene = Scene::create();
        engine->director().runWithScene(scene);
        // This step runs before a test has added anything, so it takes no part in the frame counts
        // the tests rely on.
        frame();
    }
    // The name is appended directly, so the folder path has to end in a separator. The file is
    // closed when the statement ends, ready for create() to read.
    void write(const std::string& name, const std::string& text) { std::ofstream(dir.path() + name) << text; }
    void frame(int n = 1)
    {
        // A fixed step of 1/60 s keeps the runs independent of the real clock: frame(30) is half a
        // second of particle time.
        for (int i = 0; i < n; ++i)
            engine->director().mainLoop(1.0f / 60);
    }
    TempDir dir;
    std::unique_ptr<Engine> engine;
    Scene* scene = nullptr;
};

TEST_F(Particles, EmitsAtMaxOverLifespanAndKeepsTheCap)
{
    write("p.plist", plist(baseKeys()));
    ParticleSystem* p = ParticleSystem::create("p.plist");
    ASSERT_TRUE(p->isValid());
    // The description holds no rate; it is derived as maxParticles over particleLifespan, here 30
    // / 1.
    EXPECT_FLOAT_EQ(p->config().emissionRate, 30.0f);
    EXPECT_EQ(p->config().blend, BlendFunc::ADDITIVE);
    scene->addChild(p);
    frame(30); // half a second at 30 per second
    EXPECT_NEAR(double(p->getParticleCount()), 15.0, 2.0);
    // Two more seconds are twice the lifespan, so births and deaths are in balance and the count
    // stays near its cap of 30. The lower bound of 25 leaves room for particles that have just
    // died.
    frame(120);
    EXPECT_LE(p->getParticleCount(), 30u);
    EXPECT_GE(p->getParticleCount(), 25u);
    EXPECT_TRUE(p->isActive());
}

TEST_F(Particles, SameSeedSameRun)
{
    write("p.plist", plist(baseKeys()));
    // Each run builds a new engine from the seed, so nothing random carries over. The 45 frames
    // are 0.75 s, about 22 particles, all still within their one-second life.
    auto run = [&](uint32_t seed) {
        start(seed);
        ParticleSystem* p = ParticleSystem::create("p.plist");
        scene->addChild(p);
        frame(45);
        NullRendererProbe probe;
        p->draw(probe, AffineTransform::identity());
        return probe.positions;
    };
    auto a = run(11), b = run(11), c = run(12);
    // Two empty lists would compare equal and prove nothing, so this has to be checked first.
    ASSERT_FALSE(a.empty());
    EXPECT_EQ(a, b);
    // Without this, a system that ignored the seed altogether would pass as well.
    EXPECT_NE(a, c);
}

TEST_F(Particles, FiniteSystemStopsAndCanRemoveItself)
{
    Keys k = baseKeys();
    k["duration"] = "0.5";
    // The rate becomes 10 / 0.25 = 40 per second. Emission ends at 0.5 s and the last particle
    // dies by 0.75 s, so frame 20 (0.33 s) falls within the burst and frame 60 (1 s) after its
    // end.
    k["particleLifespan"] = "0.25";
    k["maxParticles"] = "10";
    write("burst.plist", plist(k));
    ParticleSystem* kept = ParticleSystem::create("burst.plist");
    ParticleSystem* gone = ParticleSystem::create("burst.plist");
    gone->setAutoRemoveOnFinish(true);
    scene->addChild(kept);
    scene->addChild(gone);
    frame(20);
    EXPECT_TRUE(kept->isActive());
    EXPECT_GT(kept->getParticleCount(), 0u);
    frame(40); // past 0.5 s of emission plus the last particle's life
    EXPECT_FALSE(kept->isActive());
    EXPECT_EQ(kept->getParticleCount(), 0u);
    EXPECT_EQ(kept->getParent(), scene);
    // Only the child count is read here. The pointer `gone` must not be used any more, as the
    // system may not outlive its removal.
    EXPECT_EQ(scene->getChildrenCount(), 1u); // `gone` removed itself
    // A finished system left in the scene can be started again. Ten frames at 40 per second give
    // about six particles, well before the new burst ends.
    kept->resetSystem();
    frame(10);
    EXPECT_GT(kept->getParticleCount(), 0u);
}

TEST_F(Particles, RadiusModeCirclesBetweenTheRadii)
{
    Keys k = baseKeys();
    k["emitterType"] = "1";
    k["maxRadius"] = "50";
    k["minRadius"] = "10";
    k["rotatePerSecond"] = "180";
    k["angleVariance"] = "0";
    write("ring.plist", plist(k));
    ParticleSystem* p = ParticleSystem::create("ring.plist");
    scene->addChild(p);
    frame(40);
    NullRendererProbe probe;
    // With the identity transform the quads come out in the system's own coordinates, so the
    // length of a centre is its distance from the emitter. Half a unit of slack on either radius
    // absorbs rounding.
    p->draw(probe, AffineTransform::identity());
    ASSERT_FALSE(probe.positions.empty());
    for (Vec2 c : probe.positions) {
        EXPECT_LE(c.length(), 50.5f);
        EXPECT_GE(c.length(), 9.5f);
    }
}

struct BadCase {
    const char* name;
    const char* file; ///< written when `content` is not null
    const char* content;
};

class BadParticleFiles : public Particles, public ::testing::WithParamInterface<BadCase> {};

// The names end up in the test names, where GoogleTest accepts only letters, digits and
// underscores. The last case is well-formed and is refused for its value, not for its syntax.
const BadCase kBad[] = {
    {"missing_file", "absent.plist", nullptr},
    {"not_xml", "junk.plist", "this is not a plist <<<"},
    {"no_dict", "nodict.plist", "<plist version=\"1.0\"><array/></plist>"},
    {"no_particles", "zero.plist", "<plist><dict><key>maxParticles</key><real>0</real></dict></plist>"},
};

TEST_P(BadParticleFiles, LogOneLineAndShowNothing)
{
    const BadCase& c = GetParam();
    if (c.content) write(c.file, c.content);
    setLogToStderr(false);
    // Cleared so that lines from starting the engine do not count towards this file's.
    engine->trace().clear();
    setLogTrace(&engine->trace());
    ParticleSystem* p = ParticleSystem::create(c.file);
    setLogTrace(nullptr);
    setLogToStderr(true);
    ASSERT_NE(p, nullptr);
    EXPECT_FALSE(p->isValid());
    // A refused system is still an ordinary node: it can be added and stepped, and simply never
    // emits.
    scene->addChild(p);
    frame(30);
    EXPECT_EQ(p->getParticleCount(), 0u);
    int lines = 0;
    for (const auto& e : engine->trace().events())
        if (e.ev == "log" && e.str("text").find(c.file) != std::string::npos) ++lines;
    EXPECT_EQ(lines, 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, BadParticleFiles, ::testing::ValuesIn(kBad),
                         [](const auto& info) { return std::string(info.param.name); });

// Numbers a description should never hold: clamped to what can be shown,
// in one log line naming the file, or the file refused when it cannot be
// drawn at all. Either way the game goes on.
struct OddNumber {
    const char* name;
    const char* key;
    const char* value;
    bool drawn;       ///< clamped and shown, else refused
    const char* said; ///< in the one log line naming the file
};

class OddNumbers : public Particles, public ::testing::WithParamInterface<OddNumber> {};

// 3e38 still fits a float, whose limit is about 3.4e38, but is far beyond an int; 1e39 needs a
// double. The expected texts repeat the number as the file writes it, while the limit is printed
// in short form, as in -1e+06.
const OddNumber kOdd[] = {
    {"two_billion_particles", "maxParticles", "2000000000", true, "maxParticles 2000000000 to 10000"},
    {"particles_beyond_float", "maxParticles", "3e38", true, "maxParticles 3e38 to 10000"},
    {"speed_beyond_float", "speed", "1e39", true, "speed 1e39 to 100000"},
    {"endless_life", "particleLifespan", "inf", true, "particleLifespan inf to 3600"},
    {"falling_for_ever", "gravityy", "-inf", true, "gravityy -inf to -1e+06"},
    {"colour_above_one", "startColorRed", "7", true, "startColorRed 7 to 1"},
    {"radius_mode_beyond_float", "emitterType", "3e38", true, "emitterType 3e38 to 1"},
    {"negative_particles", "maxParticles", "-5", false, "maxParticles -5 is not a positive count"},
    {"fraction_of_a_particle", "maxParticles", "0.5", false, "maxParticles 0.5 is not a positive count"},
    {"not_a_number", "angle", "nan", false, "angle is not a number"},
    {"negative_blend", "blendFuncSource", "-1", false, "blendFuncSource -1 is not a blend factor"},
    {"blend_beyond_float", "blendFuncDestination", "3e38", false, "blendFuncDestination 3e38 is not a blend factor"},
};

TEST_P(OddNumbers, AreClampedOrRefusedInOneLine)
{
    const OddNumber& c = GetParam();
    Keys keys = baseKeys();
    // Each key in the table already exists in the base set, so exactly one number of an otherwise
    // good description is replaced.
    keys[c.key] = c.value;
    write("odd.plist", plist(keys));
    setLogToStderr(false);
    engine->trace().clear();
    setLogTrace(&engine->trace());
    ParticleSystem* p = ParticleSystem::create("odd.plist");
    setLogTrace(nullptr);
    setLogToStderr(true);
    ASSERT_NE(p, nullptr);
    std::vector<std::string> lines;
    for (const auto& e : engine->trace().events())
        if (e.ev == "log") lines.push_back(e.str("text"));
    // All log lines are counted here, not just those naming the file, so one clamped value may
    // cause no second message of any kind.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("odd.plist"), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find(c.said), std::string::npos) << lines[0];
    EXPECT_EQ(p->isValid(), c.drawn);
    EXPECT_LE(p->getTotalParticles(), 10000);

    scene->addChild(p);
    frame(30);
    NullRendererProbe probe;
    p->draw(probe, AffineTransform::identity());
    if (!c.drawn) {
        EXPECT_TRUE(probe.positions.empty());
    }
    // An accepted system may have drawn nothing yet: a life clamped to 3600 s gives a rate of 30 /
    // 3600, one particle in two minutes. What is drawn must have finite coordinates.
    for (Vec2 q : probe.positions)
        ASSERT_TRUE(std::isfinite(q.x) && std::isfinite(q.y));
}

INSTANTIATE_TEST_SUITE_P(Cases, OddNumbers, ::testing::ValuesIn(kOdd),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ShippedParticles, EveryDescriptionLoadsWithNothingClamped)
{
    int seen = 0;
    for (const auto& f : std::filesystem::directory_iterator(MAREL_TEST_ASSET_DIR)) {
        if (f.path().extension() != ".plist") continue;
        ++seen;
        ParticleConfig c;
        std::string error;
        std::vector<std::string> clamped;
        EXPECT_TRUE(ParticleConfig::load(f.path().string(), c, error, clamped)) << f.path() << ": " << error;
        // Loading alone is not enough: a clamped value would mean that a description asks for
        // something other than what is shown.
        EXPECT_EQ(clamped, std::vector<std::string>{}) << f.path();
    }
    // Guards against a wrong or empty folder, where the loop would pass without having checked a
    // file.
    EXPECT_GT(seen, 0);
}

using ParticleRender = OffscreenFixture;

TEST_F(ParticleRender, ParticlesReachThePixelsInOneDrawCall)
{
    solid("spark.png", 8, 8, {255, 255, 0, 255});
    Keys k = baseKeys();
    k["textureFileName"] = "spark.png";
    // Without speed or gravity a particle stays where it is born, at most 6 from the source. Half
    // of its largest size adds another 6, so everything lies within 12 of (32, 24), and pixel (2,
    // 2) must remain black.
    k["speed"] = "0";
    k["speedVariance"] = "0";
    k["gravityy"] = "0";
    k["sourcePositionVariancex"] = "6";
    k["sourcePositionVariancey"] = "6";
    k["blendFuncDestination"] = "771";
    std::ofstream(dir.path() + "spark.plist") << plist(k);
    ParticleSystem* p = ParticleSystem::create("spark.plist");
    p->setPosition(32, 24);
    scene->addChild(p);
    frame(30);
    EXPECT_GT(engine->renderer().quadsLastFrame(), 5);
    // The particles share one texture and one blend mode, so about 15 quads have to be batched
    // into a single call.
    EXPECT_EQ(engine->renderer().drawCallsLastFrame(), 1);
    int yellow = 0;
    for (int y = 14; y < 34; ++y) {
        for (int x = 22; x < 42; ++x)
            if (at(x, y).r > 100 && at(x, y).g > 100 && at(x, y).b < 60) ++yellow;
    }
    EXPECT_GT(yellow, 20);
    EXPECT_TRUE(near(at(2, 2), kBlack));
}

} // namespace
