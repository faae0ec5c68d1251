#pragma once
// One fuzz target per parser. Built with libFuzzer (`make fuzz`) each is the
// fuzzer's entry point; in the test build the same body is a plain function
// that a test runs over the seed corpus.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#ifdef MAREL_LIBFUZZER
#define MAREL_FUZZ_TARGET(name) extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
#else
#define MAREL_FUZZ_TARGET(name) int marelFuzz_##name(const uint8_t* data, size_t size)
#endif

// A broken promise of a parser: abort, so that both libFuzzer and the test
// see it as a crash with the input that caused it.
#define MAREL_FUZZ_CHECK(cond)                                                                                         \
    do {                                                                                                               \
        if (!(cond)) std::abort();                                                                                     \
    } while (0)
