// Every fuzz target over its seed corpus, in the ordinary test build: the
// corpus keeps the parsers' awkward cases (damaged stores, out-of-range
// numbers, overlong lines) checked on every run.
#include "tools/fuzz/FuzzTarget.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <vector>

int marelFuzz_settings(const uint8_t* data, size_t size);
int marelFuzz_script(const uint8_t* data, size_t size);
int marelFuzz_particles(const uint8_t* data, size_t size);

namespace {

struct Target {
    const char* name;
    int (*run)(const uint8_t*, size_t);
};

class SeedCorpus : public ::testing::TestWithParam<Target> {};

TEST_P(SeedCorpus, EveryInputRunsClean)
{
    const Target& t = GetParam();
    const std::filesystem::path dir = std::filesystem::path(MAREL_SOURCE_DIR) / "tools/fuzz/corpus" / t.name;
    int inputs = 0;
    for (const auto& f : std::filesystem::directory_iterator(dir)) {
        SCOPED_TRACE(f.path().string());
        std::ifstream in(f.path(), std::ios::binary);
        const std::vector<char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        EXPECT_EQ(t.run(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), 0);
        ++inputs;
    }
    EXPECT_GE(inputs, 3) << "the seed corpus is in the repository";
    // The empty input, which every fuzzer tries first.
    EXPECT_EQ(t.run(reinterpret_cast<const uint8_t*>(""), 0), 0);
}

const Target kTargets[] = {
    {"settings", &marelFuzz_settings},
    {"script", &marelFuzz_script},
    {"particles", &marelFuzz_particles},
};

INSTANTIATE_TEST_SUITE_P(Parsers, SeedCorpus, ::testing::ValuesIn(kTargets),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
