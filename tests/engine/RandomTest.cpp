/*
 * Checks that seeded draws keep their bounds, with the upper end left out for ints but allowed for
 * floats, and that reseeding with the same value repeats the draw.
 */
#include "platform/engine/Random.h"

#include <gtest/gtest.h>

namespace ringside {
namespace {

TEST(Random, RangesFollowTheirBoundRules) {
    Random::SetSeed(42);
    bool sawLow = false;
    bool sawHighMinusOne = false;
    for (int i = 0; i < 20000; ++i) {
        const int v = Random::Range(0, 7);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 7);
        sawLow |= v == 0;
        sawHighMinusOne |= v == 6;
        const float f = Random::Range(0.9f, 1.1f);
        ASSERT_GE(f, 0.9f);
        ASSERT_LE(f, 1.1f);
    }
    EXPECT_TRUE(sawLow && sawHighMinusOne);
    // An empty or reversed int range gives back its first argument, so (5, 2) yields 5.
    EXPECT_EQ(Random::Range(5, 5), 5);
    EXPECT_EQ(Random::Range(5, 2), 5);
    EXPECT_EQ(Random::Range(-3, -2), -3);
    EXPECT_EQ(Random::Range(2.0f, 2.0f), 2.0f);
    Random::SetSeed(9);
    const int first = Random::Range(0, 1000000);
    Random::SetSeed(9);
    EXPECT_EQ(Random::Range(0, 1000000), first);
}

} // namespace
} // namespace ringside
