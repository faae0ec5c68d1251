#pragma once
#include <cstdint>
#include <random>

namespace eng {

/// Uniform 32-bit random numbers. Seeded from the OS unless a seed is given
/// (tests and the headless CLI's --seed make runs repeatable).
class Random {
public:
    Random();
    explicit Random(uint32_t seed) : m_gen(seed) {}
    void seed(uint32_t s) { m_gen.seed(s); }
    /// Uniform over 0 .. 4294967295.
    uint32_t next() { return static_cast<uint32_t>(m_gen()); }

    /// The game's source, the one `random32()` draws from. The engine context
    /// installs its own for as long as it lives; null when there is none.
    static Random* current();
    static void setCurrent(Random* source);

private:
    std::mt19937 m_gen;
};

/// 32-bit random number from the current game source (see `Random::current`).
uint32_t random32();
/// A number from 0 to 1, both included, from the same source.
float randomUnit();

} // namespace eng
