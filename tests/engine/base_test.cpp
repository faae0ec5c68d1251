// Small helpers of the engine's base: whole-text numbers, numbered names,
// the game's random source, and the trace file.
#include "engine/base/IntFormat.h"
#include "engine/base/Log.h"
#include "engine/base/Number.h"
#include "engine/base/Random.h"
#include "engine/base/Trace.h"
#include "tests/support/GameHarness.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <gtest/gtest.h>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <vector>

using namespace eng;

namespace {

// Pins the base helpers to exact results: text to numbers, "%d" names, log routing, random draws
// and the trace file. The number tests go from plain tables to edge cases and then, where the
// library offers it, to a bit-for-bit comparison with std::from_chars on random text. The log
// trace, the log sink and the current random source are shared by the whole process and are
// pointed at locals here, so each test puts them back before those locals go.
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

// Edges of the reader, each with what the game has always read for it.
TEST(Numbers, TrickyRealsReadAsTheyAlwaysHave)
{
    struct Case {
        const char* text;
        std::optional<double> asDouble;
        std::optional<float> asFloat;
    };
    const std::nullopt_t no = std::nullopt;
    // Hex literals state the exact bits, so a result one step off fails. For example
    // 9007199254740993 is 2^53 + 1, halfway between two doubles, and goes to the even one, 2^53.
    // The range is judged on the whole value, not the exponent alone: many leading zeros with e55
    // still make 1. A written zero such as 0e999999 is accepted, but a nonzero value that rounds
    // to zero, such as 1e-400, is refused.
    const Case cases[] = {
        {"-0", -0.0, -0.0f},
        {"1.", 1, 1},
        {"-1.", -1, -1},
        {".5", 0.5, 0.5f},
        {"-.5", -0.5, -0.5f},
        {"1.e3", 1000, 1000},
        {"00012.5000", 12.5, 12.5f},
        {"1E5", 1e5, 1e5f},
        {"1e+5", 1e5, 1e5f},
        {"1e-5", 0x1.4f8b588e368f1p-17, 0x1.4f8b58p-17f},
        {"0.1", 0x1.999999999999ap-4, 0x1.99999ap-4f},
        {"0.3", 0x1.3333333333333p-2, 0x1.333334p-2f},
        {"8.589973e9", 0x1.00004b04p+33, 0x1.00004cp+33f},
        {"9007199254740993", 0x1p+53, 0x1p+53f},
        {"123456789012345678901234567890", 0x1.8ee90ff6c373ep+96, 0x1.8ee91p+96f},
        {"0.0000000000000000000000000000000000000000000000000000001e55", 1, 1},
        {"100000000000000000000000000000000000000000000000000e-50", 1, 1},
        {"0e999999", 0, 0},
        {"1.7976931348623157e308", 0x1.fffffffffffffp+1023, no},
        {"1.7976931348623159e308", no, no}, // rounds to infinity
        {"1e309", no, no},
        {"3.4028235e38", 0x1.fffffe54daff8p+127, 0x1.fffffep+127f},
        {"3.4028236e38", 0x1.ffffff514a7bcp+127, no},
        {"2.2250738585072011e-308", 0x0.fffffffffffffp-1022, no},
        {"4.9e-324", 0x0.0000000000001p-1022, no},
        {"2.4703282292062328e-324", 0x0.0000000000001p-1022, no},
        {"2.4703282292062327e-324", no, no}, // rounds to zero
        {"1e-400", no, no},
        {"1.401298464324817e-45", 0x1p-149, 0x1p-149f},
        {"7.006492321624085e-46", 0x1p-150, no}, // half the least float: ties to zero
        {"1e2147483648", no, no},
        {".", no, no},
        {"-", no, no},
        {"-.", no, no},
        {"+.5", no, no},
        {".e3", no, no},
        {"1e", no, no},
        {"1e+", no, no},
        {"1.5e", no, no},
        {"1..2", no, no},
        {"1e5e5", no, no},
        {"0x10", no, no},
        {"1,5", no, no},
        {"1_000", no, no},
        {"\t1", no, no},
        {"Infinity", no, no},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const std::optional<double> d = parseNumber<double>(c.text);
        // Both must be present or both absent before either is dereferenced below.
        ASSERT_EQ(d.has_value(), c.asDouble.has_value());
        if (d) {
            EXPECT_EQ(*d, *c.asDouble);
            // -0.0 == 0.0 is true, so the sign of zero needs its own check.
            EXPECT_EQ(std::signbit(*d), std::signbit(*c.asDouble));
        }
        EXPECT_EQ(parseNumber<float>(c.text), c.asFloat);
    }
}

TEST(Numbers, NonFiniteRealsOnlyWhenAsked)
{
    EXPECT_EQ(parseNumber<double>("inf", true), std::numeric_limits<double>::infinity());
    EXPECT_EQ(parseNumber<double>("-inf", true), -std::numeric_limits<double>::infinity());
    ASSERT_TRUE(parseNumber<double>("nan", true).has_value());
    // NaN is unequal even to itself, so EXPECT_EQ cannot be used here.
    EXPECT_TRUE(std::isnan(*parseNumber<double>("nan", true)));
    EXPECT_EQ(parseNumber<double>("7x", true), std::nullopt);
    // A refused word becomes 0, which is finite, so this fails both for a refusal and for an
    // ordinary number.
    for (const char* word : {"INF", "infinity", "-Infinity", "NaN", "-nan", "nan()", "nan(a_Z9)"})
        EXPECT_FALSE(std::isfinite(parseNumber<double>(word, true).value_or(0))) << word;
    // Infinity comes only from its word: 1e999 overflows and stays refused even with the flag set.
    for (const char* word : {"infin", "in", "nan(", "nan(-)", "nanx", "+inf", "1e999"})
        EXPECT_EQ(parseNumber<double>(word, true), std::nullopt) << word;
}

#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
// Where the standard library reads reals itself, ours must round every one
// the same: shortest and long forms, random digits and exponents, and the
// exact halfway points between neighbouring values (ties go to even) with a
// hair more (they go up).
template <class T> void expectSameAsTheLibrary(const std::string& text)
{
    T want{};
    const char* end = text.data() + text.size();
    const auto [stop, ec] = std::from_chars(text.data(), end, want);
    const std::optional<T> got = parseNumber<T>(text);
    // The library stops at the first character it cannot use and also accepts "inf" and "nan". An
    // unread tail, a range error or a non-finite value must therefore all be a refusal on our
    // side.
    if (ec != std::errc() || stop != end || !std::isfinite(want)) {
        EXPECT_EQ(got, std::nullopt) << text;
    } else {
        ASSERT_TRUE(got.has_value()) << text;
        using Bits = std::conditional_t<sizeof(T) == 8, uint64_t, uint32_t>;
        // Comparing bits catches an error in the last place and a lost minus sign on zero.
        EXPECT_EQ(std::bit_cast<Bits>(*got), std::bit_cast<Bits>(want)) << text << ": " << *got << " for " << want;
    }
}

TEST(Numbers, RealsRoundAsTheStandardLibraryDoes)
{
    // A fixed seed makes the texts the same on each run, so a failure can be repeated.
    std::mt19937_64 rng(20261231);
    char buf[1024];
    auto both = [&](const std::string& s) {
        expectSameAsTheLibrary<double>(s);
        expectSameAsTheLibrary<float>(s);
    };
    // Stops after the first round with a failure instead of printing thousands.
    for (int i = 0; i < 4000 && !HasFailure(); ++i) {
        // Random bits rather than a random value spread the samples over all exponents, subnormals
        // included; infinities and NaNs are skipped.
        const double d = std::bit_cast<double>(rng());
        if (!std::isfinite(d)) continue;
        // 17 significant digits are enough to identify any double.
        std::snprintf(buf, sizeof buf, "%.17g", d);
        both(buf);
        std::snprintf(buf, sizeof buf, "%.*e", int(rng() % 25), d);
        both(buf);
        std::string digits;
        // The point may fall before any digit; when dot equals n the loop never reaches it and the
        // text has no point.
        const int n = 1 + int(rng() % 30), dot = int(rng() % (n + 1));
        for (int k = 0; k < n; ++k) {
            if (k == dot) digits += '.';
            digits += char('0' + rng() % 10);
        }
        // Exponents run from -350 to 349, past both ends of a double's range, so overflow and
        // underflow are tried too.
        both(digits + "e" + std::to_string(int(rng() % 700) - 350));
        // A midpoint needs one bit more than the 53 of a double. Where long double is no wider, it
        // could not be held exactly, so the halfway checks are left out.
        if constexpr (std::numeric_limits<long double>::digits >= 64) {
            // Exactly halfway to the next double (and float), printed in full.
            const long double mid = (static_cast<long double>(d) + std::nextafter(d, INFINITY)) / 2;
            std::snprintf(buf, sizeof buf, "%.780Le", mid);
            std::string halfway = buf;
            expectSameAsTheLibrary<double>(halfway);
            const size_t e = halfway.find('e');
            // A 1 after the last printed digit moves the value just off the tie, so a reader that
            // ignores late digits would round it wrongly.
            expectSameAsTheLibrary<double>(halfway.substr(0, e) + "1" + halfway.substr(e));
            const auto f = std::bit_cast<float>(uint32_t(rng()));
            if (!std::isfinite(f)) continue;
            const long double fmid = (static_cast<long double>(f) + std::nextafter(f, INFINITY)) / 2;
            std::snprintf(buf, sizeof buf, "%.70Le", fmid);
            expectSameAsTheLibrary<float>(buf);
        }
    }
}
#endif

TEST(Numbers, IntegersMustFitTheirType)
{
    EXPECT_EQ(parseNumber<int32_t>("2147483647"), INT32_MAX);
    EXPECT_EQ(parseNumber<int32_t>("-2147483648"), INT32_MIN);
    EXPECT_EQ(parseNumber<int32_t>("2147483648"), std::nullopt);
    EXPECT_EQ(parseNumber<int32_t>("1.0"), std::nullopt);
    EXPECT_EQ(parseNumber<uint32_t>("4294967295"), UINT32_MAX);
    EXPECT_EQ(parseNumber<uint32_t>("4294967296"), std::nullopt);
    // A minus sign is refused for unsigned types rather than wrapped round to 4294967295.
    EXPECT_EQ(parseNumber<uint32_t>("-1"), std::nullopt);
    // Leading zeros are allowed and do not mean octal.
    EXPECT_EQ(parseNumber<uint64_t>("007"), 7u);
}

TEST(IntFormats, TheNumberTakesThePlaceOfItsPercentD)
{
    constexpr IntFormat desk = "CS_Tool_Desk_%d.png";
    // Without a %d the text comes back unchanged, whatever the number.
    constexpr IntFormat fixed = "CS_T1_Dust_2.png";
    constexpr IntFormat percent = "100%%_%d";
    // A null format is false and gives an empty string when called, so it need not be tested
    // first.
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

// A host takes every line (Android sends them to the system log); the trace
// keeps its copy whatever the sink, and an empty sink gives stderr back.
TEST(LogSink, TakesEveryLineAndTheTraceKeepsItsCopy)
{
    std::vector<std::string> taken;
    Trace trace;
    setLogTrace(&trace);
    setLogSink([&](const char* line) { taken.emplace_back(line); });
    log("x==>%f,y==>%f", 512.0, 384.0);
    logLine("Missing picture: a.png");
    setLogSink({});
    // Keeps "after" off stderr; the trace must still receive it, which makes three events against
    // two lines taken by the sink.
    setLogToStderr(false);
    log("after");
    setLogToStderr(true);
    setLogTrace(nullptr);
    EXPECT_EQ(taken, (std::vector<std::string>{"x==>512.000000,y==>384.000000", "Missing picture: a.png"}));
    ASSERT_EQ(trace.events().size(), 3u);
    EXPECT_EQ(trace.events()[0].ev, "log");
    EXPECT_EQ(trace.events()[0].str("text"), "x==>512.000000,y==>384.000000");
    EXPECT_EQ(trace.events()[2].str("text"), "after");
}

TEST(GameRandom, DrawsFromTheInstalledSourceAndItsUnitStaysInRange)
{
    // Equal seeds give equal sequences, so b predicts a. Each turn takes one draw from b, so
    // random32() and randomUnit() must each use exactly one or the two drift apart.
    Random a(7), b(7);
    Random* before = Random::current();
    Random::setCurrent(&a);
    for (int i = 0; i < 1000; ++i) {
        const uint32_t expected = b.next();
        if (i % 2 == 0) {
            EXPECT_EQ(random32(), expected);
        } else {
            const float u = randomUnit();
            // Dividing by 2^32 - 1 makes both ends reachable: a draw of 4294967295 gives exactly
            // 1.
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
    // Read while the trace still has the file open, so the line cannot owe its presence to
    // closeFile().
    ASSERT_TRUE(std::getline(in, line));
    EXPECT_EQ(line, R"({"t":0.00,"ev":"flush","ok":true})");
    EXPECT_TRUE(trace.closeFile());

    Trace full;
    // This Linux device opens normally but fails each write as a full disk would.
    ASSERT_TRUE(full.openFile("/dev/full"));
    full.emit("scene", {{"class", "Spash_Screen"}});
    full.emit("scene", {{"class", "HelloWorld"}});
    // The emits report nothing themselves; the failure is remembered and comes out here.
    EXPECT_FALSE(full.closeFile());
    EXPECT_EQ(full.fileError(), "No space left on device");

    Trace nowhere;
    EXPECT_FALSE(nowhere.openFile(dir.path() + "no/such/t.jsonl"));
    EXPECT_EQ(nowhere.fileError(), "No such file or directory");
}

} // namespace
