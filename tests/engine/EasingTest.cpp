/*
 * Checks the easing curves in three ways: properties that must hold for each entry of kAllEases,
 * exact values from a table, and the name lookup in both directions. The parameterised suite gets
 * its curve from GetParam, and the generated test names come from the curves' own names, so a
 * failure says which curve broke. kAllEases also drives the check of the two-sided curves, so an
 * entry added there is covered by those tests without further edits.
 */
#include "platform/engine/Easing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace ringside {
namespace {

// GoogleTest needs each suffix to be unique and free of spaces and punctuation, so a curve's name
// has to meet that too.
std::string CaseName(const testing::TestParamInfo<Ease>& info) {
    return std::string(ToName(info.param));
}

class EveryCurve : public testing::TestWithParam<Ease> {};

TEST_P(EveryCurve, EndsExactlyAndClampsOutsideTheRange) {
    const Ease ease = GetParam();
    EXPECT_EQ(Evaluate(ease, 0.0f), 0.0f);
    EXPECT_EQ(Evaluate(ease, 1.0f), 1.0f);
    EXPECT_EQ(Evaluate(ease, -0.5f), 0.0f);
    EXPECT_EQ(Evaluate(ease, 1.5f), 1.0f);
    // NaN fails both t < 0 and t > 1, so a plain clamp would pass it on into the formula; it has
    // to come out as the start value.
    EXPECT_EQ(Evaluate(ease, std::nanf("")), 0.0f);
}

// The exact endpoints are forced, so check that the formula itself meets them and has no jump at
// the seam of the two-sided curves.
TEST_P(EveryCurve, IsContinuousAtTheEndsAndTheMiddle) {
    const Ease ease = GetParam();
    // The tolerance leaves room for steep starts: a circular curve, sqrt(1 - (t - 1)^2), is
    // already at about 0.0045 when t is 1e-5.
    EXPECT_NEAR(Evaluate(ease, 1e-5f), 0.0f, 0.01f);
    EXPECT_NEAR(Evaluate(ease, 1.0f - 1e-5f), 1.0f, 0.01f);
    EXPECT_NEAR(Evaluate(ease, 0.5f - 1e-5f), Evaluate(ease, 0.5f + 1e-5f), 0.01f);
}

TEST_P(EveryCurve, NameRoundTrips) {
    const Ease ease = GetParam();
    EXPECT_EQ(EaseFromName(ToName(ease)), ease);
}

INSTANTIATE_TEST_SUITE_P(Easing, EveryCurve, testing::ValuesIn(kAllEases), CaseName);

TEST(Easing, KnownValues) {
    struct Case {
        Ease ease;
        float t;
        float expected;
    };
    // Worked by hand: InOutCubic at 0.75 is 1 - (2 - 1.5)^3 / 2 = 0.9375, and InBounce at 0.5
    // mirrors OutBounce, 1 - 0.765625 = 0.234375.
    const Case cases[] = {
        {Ease::Linear, 0.25f, 0.25f},
        {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InCubic, 0.5f, 0.125f},
        {Ease::OutCubic, 0.5f, 0.875f},
        {Ease::InOutQuad, 0.25f, 0.125f},
        {Ease::InOutCubic, 0.75f, 0.9375f},
        {Ease::InQuart, 0.5f, 0.0625f},
        {Ease::InQuint, 0.5f, 0.03125f},
        {Ease::InSine, 0.5f, 1.0f - std::sqrt(0.5f)},
        {Ease::InExpo, 0.5f, 0.03125f},
        {Ease::OutCirc, 0.5f, std::sqrt(0.75f)},
        // Back overshoot 1.70158: 2.70158 t^3 - 1.70158 t^2.
        {Ease::InBack, 0.5f, -0.0876975f},
        {Ease::OutBack, 0.5f, 1.0876975f},
        // Two-sided Back uses 1.70158 * 1.525.
        {Ease::InOutBack, 0.25f, -0.0996818f},
        // Elastic period 0.3: the wave crosses its rest value every 0.15 after a quarter period.
        {Ease::OutElastic, 0.075f, 1.0f},
        {Ease::OutElastic, 0.225f, 1.0f},
        {Ease::InElastic, 0.925f, 0.0f},
        // The two-sided curve stretches the period to 0.45 as usual.
        {Ease::InOutElastic, 0.55625f, 1.0f},
        {Ease::OutBounce, 1.0f / 2.75f, 1.0f},
        {Ease::OutBounce, 0.5f, 0.765625f},
        {Ease::InBounce, 0.5f, 0.234375f},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(Evaluate(c.ease, c.t), c.expected, 1e-5f) << ToName(c.ease) << " at " << c.t;
    }
}

TEST(Easing, TwoSidedCurvesPassTheMiddle) {
    for (const Ease ease : kAllEases) {
        // The curves are picked by the prefix of their name, so a two-sided curve named otherwise
        // would not be checked here.
        if (ToName(ease).starts_with("InOut")) {
            EXPECT_NEAR(Evaluate(ease, 0.5f), 0.5f, 1e-6f) << ToName(ease);
        }
    }
}

TEST(Easing, UnknownNamesAreRejected) {
    EXPECT_EQ(EaseFromName(""), std::nullopt);
    // The lookup is exact: a change of case, an added space or a trailing letter each gives no
    // curve instead of a near match.
    EXPECT_EQ(EaseFromName("outcubic"), std::nullopt);
    EXPECT_EQ(EaseFromName("Out Cubic"), std::nullopt);
    EXPECT_EQ(EaseFromName("OutCubicX"), std::nullopt);
    EXPECT_EQ(EaseFromName("OutCubic"), Ease::OutCubic);
}

} // namespace
} // namespace ringside
