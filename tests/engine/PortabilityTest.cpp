#include "platform/engine/Portability.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <fmt/format.h>
#include <random>

namespace ringside {
namespace {

struct Case {
    const char* Text;
    std::optional<double> Expected;
};

// Both parsers agree with each other and with the expected value on every form the grammar allows or
// refuses, at the ends of the double range too.
TEST(ParseDouble, AcceptsOnlyWholeFiniteDecimals) {
    const Case cases[] = {
        {"0.1", 0.1},
        {"-0", -0.0},
        {"00012", 12.0},
        {"1.", 1.0},
        {".5", 0.5},
        {"-.5e-3", -0.0005},
        {"2E+3", 2000.0},
        {"1.7976931348623157e308", 1.7976931348623157e308},
        {"4.9406564584124654e-324", 4.9406564584124654e-324}, // the smallest subnormal
        {"1e-310", 1e-310},
        {"1.7976931348623159e308", std::nullopt}, // overflows
        {"1e-400", std::nullopt},                 // rounds to zero
        {"", std::nullopt},
        {".", std::nullopt},
        {"-", std::nullopt},
        {" 1", std::nullopt},
        {"1 ", std::nullopt},
        {"+1", std::nullopt},
        {"1e", std::nullopt},
        {"1e+", std::nullopt},
        {"1e5x", std::nullopt},
        {"1,5", std::nullopt},
        {"0x10", std::nullopt},
        {"inf", std::nullopt},
        {"nan", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Text);
        const std::optional<double> parsed = ParseDouble(c.Text);
        const std::optional<double> fallback = ParseDoubleWithStrtod(c.Text);
        ASSERT_EQ(parsed.has_value(), c.Expected.has_value());
        ASSERT_EQ(fallback.has_value(), c.Expected.has_value());
        if (c.Expected) {
            EXPECT_EQ(std::memcmp(&*parsed, &*c.Expected, sizeof(double)), 0) << *parsed;
            EXPECT_EQ(std::memcmp(&*fallback, &*c.Expected, sizeof(double)), 0) << *fallback;
        }
    }
}

// The preferences write floats as their shortest decimal and widen them through the parser: every
// float must come back bit for bit on both paths.
TEST(ParseDouble, ShortestFloatTextsRoundTrip) {
    std::mt19937 random(7);
    for (int i = 0; i < 20000; ++i) {
        const std::uint32_t bits = random();
        float value = 0.0f;
        std::memcpy(&value, &bits, sizeof value);
        if (!std::isfinite(value)) {
            continue;
        }
        const std::string text = fmt::format("{}", value);
        const std::optional<double> parsed = ParseDouble(text);
        const std::optional<double> fallback = ParseDoubleWithStrtod(text);
        ASSERT_TRUE(parsed && fallback) << text;
        ASSERT_EQ(static_cast<float>(*parsed), value) << text;
        ASSERT_EQ(std::memcmp(&*parsed, &*fallback, sizeof(double)), 0) << text;
    }
}

} // namespace
} // namespace ringside
