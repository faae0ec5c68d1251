// Small helpers of the engine's base: whole-text numbers, numbered names,
// the game's random source, and the trace file.
#include "engine/base/IntFormat.h"
#include "engine/base/Number.h"
#include "engine/base/Random.h"
#include "engine/base/Trace.h"
#include "tests/support/GameHarness.h"

#include <cmath>
#include <cstdint>
#include <fstream>
#include <gtest/gtest.h>
#include <limits>
#include <optional>

using namespace eng;

namespace {

struct RealCase {
    const char* text;
    std::optional<double> expected; ///< empty: refused
};

TEST(Numbers, RealsAreReadWholeOrNotAtAll)
{
    const RealCase cases[] = {
        {"12", 12}, {"-3.25", -3.25}, {"0.5", 0.5}, {"1e3", 1000}, {"", std::nullopt}, {" 1", {}},    {"1 ", {}},
        {"+1", {}}, {"1.5s", {}},     {"x", {}},    {"inf", {}},   {"nan", {}},        {"1e999", {}}, {"--1", {}},
    };
    for (const RealCase& c : cases) {
        EXPECT_EQ(parseNumber<double>(c.text), c.expected) << '"' << c.text << '"';
    }
}

TEST(Numbers, NonFiniteRealsOnlyWhenAsked)
{
    EXPECT_EQ(parseNumber<double>("inf", true), std::numeric_limits<double>::infinity());
    EXPECT_EQ(parseNumber<double>("-inf", true), -std::numeric_limits<double>::infinity());
    ASSERT_TRUE(parseNumber<double>("nan", true).has_value());
    EXPECT_TRUE(std::isnan(*parseNumber<double>("nan", true)));
    EXPECT_EQ(parseNumber<double>("7x", true), std::nullopt);
}

TEST(Numbers, IntegersMustFitTheirType)
{
    EXPECT_EQ(parseNumber<int32_t>("2147483647"), INT32_MAX);
    EXPECT_EQ(parseNumber<int32_t>("-2147483648"), INT32_MIN);
    EXPECT_EQ(parseNumber<int32_t>("2147483648"), std::nullopt);
    EXPECT_EQ(parseNumber<int32_t>("1.0"), std::nullopt);
    EXPECT_EQ(parseNumber<uint32_t>("4294967295"), UINT32_MAX);
    EXPECT_EQ(parseNumber<uint32_t>("4294967296"), std::nullopt);
    EXPECT_EQ(parseNumber<uint32_t>("-1"), std::nullopt);
    EXPECT_EQ(parseNumber<uint64_t>("007"), 7u);
}

TEST(IntFormats, TheNumberTakesThePlaceOfItsPercentD)
{
    constexpr IntFormat desk = "CS_Tool_Desk_%d.png";
    constexpr IntFormat fixed = "CS_T1_Dust_2.png";
    constexpr IntFormat percent = "100%%_%d";
    constexpr IntFormat none = nullptr;
    EXPECT_EQ(desk(3), "CS_Tool_Desk_3.png");
    EXPECT_EQ(desk(-12), "CS_Tool_Desk_-12.png");
    EXPECT_EQ(fixed(5), "CS_T1_Dust_2.png");
    EXPECT_EQ(percent(4), "100%_4");
    EXPECT_TRUE(desk);
    EXPECT_FALSE(none);
    EXPECT_EQ(none(1), "");
    EXPECT_FALSE(IntFormat{});
}

TEST(GameRandom, DrawsFromTheInstalledSourceAndItsUnitStaysInRange)
{
    Random a(7), b(7);
    Random* before = Random::current();
    Random::setCurrent(&a);
    for (int i = 0; i < 1000; ++i) {
        const uint32_t expected = b.next();
        if (i % 2 == 0) {
            EXPECT_EQ(random32(), expected);
        } else {
            const float u = randomUnit();
            EXPECT_FLOAT_EQ(u, float(double(expected) / 4294967295.0));
            EXPECT_GE(u, 0.0f);
            EXPECT_LE(u, 1.0f);
        }
    }
    Random::setCurrent(before);
}

// Each event is in the file as soon as it is emitted (a process that dies
// keeps it), and a file that stops taking events says why.
TEST(TraceFile, EventsLandAtOnceAndAWriteFailureSticks)
{
    testsupport::TempDir dir;
    const std::string path = dir.path() + "t.jsonl";
    Trace trace;
    ASSERT_TRUE(trace.openFile(path));
    trace.emit("flush", {{"ok", true}});
    std::ifstream in(path);
    std::string line;
    ASSERT_TRUE(std::getline(in, line));
    EXPECT_EQ(line, R"({"t":0.00,"ev":"flush","ok":true})");
    EXPECT_TRUE(trace.closeFile());

    Trace full;
    ASSERT_TRUE(full.openFile("/dev/full"));
    full.emit("scene", {{"class", "Spash_Screen"}});
    full.emit("scene", {{"class", "HelloWorld"}});
    EXPECT_FALSE(full.closeFile());
    EXPECT_EQ(full.fileError(), "No space left on device");

    Trace nowhere;
    EXPECT_FALSE(nowhere.openFile(dir.path() + "no/such/t.jsonl"));
    EXPECT_EQ(nowhere.fileError(), "No such file or directory");
}

} // namespace
