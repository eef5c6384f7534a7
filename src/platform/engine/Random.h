#pragma once

#include <cstdint>

namespace ringside {

// The game's one seedable random source. Engine-internal randomness (particles, audio variation,
// ad delays) must use generators of its own so both backends see the same game stream.
class Random {
public:
    static void SetSeed(std::uint64_t seed);

    // Integer in [a, b): the upper bound is never drawn; b <= a returns a.
    static int Range(int a, int b);
    // Float in [a, b]: both ends may be drawn.
    static float Range(float a, float b);
    // Float in [0, 1].
    static float Value();
    // Where the stream stands (for state hashes of recorded runs).
    static std::uint64_t State() { return state_; }

private:
    static std::uint64_t Next();
    static std::uint64_t state_;
};

} // namespace ringside
