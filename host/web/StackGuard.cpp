// The stack protector's two symbols, which emscripten's C library leaves out
// (it builds none of musl's start-up code, where they live). With them our
// code can be built with -fstack-protector-strong: a local array written past
// its end in the module's memory stack stops the game with a message instead
// of quietly overwriting its neighbours.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sys/random.h>

extern "C" {

/// The canary; replaced by a random one before the game starts.
uintptr_t __stack_chk_guard = 0x2f8be7d1u; // NOLINT(bugprone-reserved-identifier)

[[noreturn]] void __stack_chk_fail(void) // NOLINT(bugprone-reserved-identifier)
{
    std::fputs("marel: stack buffer overrun detected; stopping\n", stderr);
    std::abort();
}
}

namespace {

/// Runs among the module's first constructors, with no array of its own, so
/// no protected frame spans the change of canary.
__attribute__((constructor(101), no_stack_protector)) void seedStackGuard()
{
    uintptr_t value = 0;
    if (getentropy(&value, sizeof value) == 0 && value != 0) __stack_chk_guard = value;
}

} // namespace
