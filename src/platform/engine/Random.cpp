#include "platform/engine/Random.h"

namespace ringside {

std::uint64_t Random::state_ = 0x9E3779B97F4A7C15ull;

void Random::SetSeed(std::uint64_t seed) {
    state_ = seed;
}

// splitmix64: tiny, fast, and the same stream on every standard library (std distributions are not).
std::uint64_t Random::Next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

int Random::Range(int a, int b) {
    if (b <= a) {
        return a;
    }
    const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(b) - a);
    // Multiply-shift maps 32 random bits onto the span without a modulo bias worth noticing.
    const std::uint64_t r = (Next() >> 32) * span >> 32;
    return static_cast<int>(static_cast<std::int64_t>(a) + static_cast<std::int64_t>(r));
}

float Random::Value() {
    // 24 bits over 2^24 - 1 so that both 0 and 1 can come out.
    const std::uint32_t bits = static_cast<std::uint32_t>(Next() >> 40);
    return static_cast<float>(bits) / 16777215.0f;
}

float Random::Range(float a, float b) {
    const float t = Value();
    if (t >= 1.0f) {
        return b;
    }
    return a + (b - a) * t;
}

} // namespace ringside
