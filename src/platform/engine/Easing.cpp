/*
 * Turns a tween's elapsed fraction into eased progress and converts curves to and from their
 * names. Evaluate settles NaN and both endpoints itself and passes Curve only values strictly
 * inside (0, 1), so the formulas there need not land exactly on 0 and 1. The name lookups share
 * one table indexed by the enum's value.
 */
#include "platform/engine/Easing.h"

#include <cmath>
#include <numbers>

namespace ringside {

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kBackOvershoot = 1.70158;
constexpr double kInOutBackOvershoot = kBackOvershoot * 1.525;
// Periods as fractions of the duration; the two-sided curve stretches its period by 1.5 as usual,
// so that each half still swings like the one-sided curves.
constexpr double kElasticPeriod = 0.3;
constexpr double kInOutElasticPeriod = kElasticPeriod * 1.5;

// Must stay in the order of the Ease enumerators, since both lookups treat a position here as the
// enum value.
constexpr std::array<std::string_view, kEaseCount> kNames = {
    "Linear",    "InSine",     "OutSine",     "InOutSine", "InQuad",    "OutQuad",    "InOutQuad",
    "InCubic",   "OutCubic",   "InOutCubic",  "InQuart",   "OutQuart",  "InOutQuart", "InQuint",
    "OutQuint",  "InOutQuint", "InExpo",      "OutExpo",   "InOutExpo", "InCirc",     "OutCirc",
    "InOutCirc", "InBack",     "OutBack",     "InOutBack", "InElastic", "OutElastic", "InOutElastic",
    "InBounce",  "OutBounce",  "InOutBounce",
};

// Four parabolas of equal steepness, each meeting the next at height 1. As n equals d squared, the
// first reaches 1 at t = 1/2.75; the later ones bottom out at 0.75, 0.9375 and 0.984375, so each
// rebound is shallower.
double OutBounce(double t) {
    constexpr double n = 7.5625;
    constexpr double d = 2.75;
    if (t < 1.0 / d) {
        return n * t * t;
    }
    if (t < 2.0 / d) {
        t -= 1.5 / d;
        return n * t * t + 0.75;
    }
    if (t < 2.5 / d) {
        t -= 2.25 / d;
        return n * t * t + 0.9375;
    }
    t -= 2.625 / d;
    return n * t * t + 0.984375;
}

// Curves are written for t strictly inside (0, 1); the endpoints are handled by Evaluate.
double Curve(Ease ease, double t) {
    const double u = 1.0 - t; // distance to the end
    switch (ease) {
    case Ease::Linear:
        return t;
    case Ease::InSine:
        return 1.0 - std::cos(t * kPi / 2.0);
    case Ease::OutSine:
        return std::sin(t * kPi / 2.0);
    case Ease::InOutSine:
        return -(std::cos(kPi * t) - 1.0) / 2.0;
    case Ease::InQuad:
        return t * t;
    case Ease::OutQuad:
        return 1.0 - u * u;
    case Ease::InOutQuad:
        // The in-out power curves mirror their first half: t = 0.25 gives 0.125 and t = 0.75 gives
        // 0.875. The factor 2 makes both halves meet at 0.5; higher powers need 4, 8 and 16 for
        // the same reason.
        return t < 0.5 ? 2.0 * t * t : 1.0 - 2.0 * u * u;
    case Ease::InCubic:
        return t * t * t;
    case Ease::OutCubic:
        return 1.0 - u * u * u;
    case Ease::InOutCubic:
        return t < 0.5 ? 4.0 * t * t * t : 1.0 - 4.0 * u * u * u;
    case Ease::InQuart:
        return t * t * t * t;
    case Ease::OutQuart:
        return 1.0 - u * u * u * u;
    case Ease::InOutQuart:
        return t < 0.5 ? 8.0 * t * t * t * t : 1.0 - 8.0 * u * u * u * u;
    case Ease::InQuint:
        return t * t * t * t * t;
    case Ease::OutQuint:
        return 1.0 - u * u * u * u * u;
    case Ease::InOutQuint:
        return t < 0.5 ? 16.0 * t * t * t * t * t : 1.0 - 16.0 * u * u * u * u * u;
    case Ease::InExpo:
        // Tends to 2^-10, about 0.001, as t nears 0, which is why Evaluate returns the endpoints
        // itself.
        return std::exp2(10.0 * t - 10.0);
    case Ease::OutExpo:
        return 1.0 - std::exp2(-10.0 * t);
    case Ease::InOutExpo:
        return t < 0.5 ? std::exp2(20.0 * t - 10.0) / 2.0 : (2.0 - std::exp2(-20.0 * t + 10.0)) / 2.0;
    case Ease::InCirc:
        return 1.0 - std::sqrt(1.0 - t * t);
    case Ease::OutCirc:
        return std::sqrt(1.0 - u * u);
    case Ease::InOutCirc:
        // Choosing the half first keeps 4t² or 4u² at most 1, so the square root never gets a
        // negative argument.
        return t < 0.5 ? (1.0 - std::sqrt(1.0 - 4.0 * t * t)) / 2.0
                       : (std::sqrt(1.0 - 4.0 * u * u) + 1.0) / 2.0;
    case Ease::InBack:
        // Goes below 0 early on: t = 0.5 gives about -0.088. OutBack mirrors this and passes 1 by
        // the same amount.
        return (kBackOvershoot + 1.0) * t * t * t - kBackOvershoot * t * t;
    case Ease::OutBack:
        return 1.0 - (kBackOvershoot + 1.0) * u * u * u + kBackOvershoot * u * u;
    case Ease::InOutBack: {
        constexpr double c = kInOutBackOvershoot;
        if (t < 0.5) {
            const double s = 2.0 * t;
            return s * s * ((c + 1.0) * s - c) / 2.0;
        }
        // Here s runs from -1 up to 0, so the half starts at (-1 + 2) / 2 = 0.5, where the first
        // half ended.
        const double s = 2.0 * t - 2.0;
        return (s * s * ((c + 1.0) * s + c) + 2.0) / 2.0;
    }
    case Ease::InElastic: {
        constexpr double p = kElasticPeriod;
        // The quarter-period shift puts the sine at -1 when t reaches 1, so the growing swing ends
        // on 1.
        return -std::exp2(10.0 * (t - 1.0)) * std::sin((t - 1.0 - p / 4.0) * 2.0 * kPi / p);
    }
    case Ease::OutElastic: {
        constexpr double p = kElasticPeriod;
        return std::exp2(-10.0 * t) * std::sin((t - p / 4.0) * 2.0 * kPi / p) + 1.0;
    }
    case Ease::InOutElastic: {
        constexpr double p = kInOutElasticPeriod;
        // Here s runs from -1 to 1 and is 0 at the midpoint, where wave is -1 and both branches
        // give 0.5.
        const double s = 2.0 * t - 1.0;
        const double wave = std::sin((s - p / 4.0) * 2.0 * kPi / p);
        return t < 0.5 ? -std::exp2(10.0 * s) * wave / 2.0 : std::exp2(-10.0 * s) * wave / 2.0 + 1.0;
    }
    case Ease::InBounce:
        return 1.0 - OutBounce(u);
    case Ease::OutBounce:
        return OutBounce(t);
    case Ease::InOutBounce:
        return t < 0.5 ? (1.0 - OutBounce(1.0 - 2.0 * t)) / 2.0 : (1.0 + OutBounce(2.0 * t - 1.0)) / 2.0;
    }
    // Reached only by a value that matches no enumerator, which then moves linearly.
    return t;
}

} // namespace

float Evaluate(Ease ease, float t) {
    // Written so that NaN lands on 0: a broken duration never produces a broken value.
    if (!(t > 0.0f)) {
        return 0.0f;
    }
    if (t >= 1.0f) {
        return 1.0f;
    }
    return static_cast<float>(Curve(ease, static_cast<double>(t)));
}

std::optional<Ease> EaseFromName(std::string_view name) {
    for (std::size_t i = 0; i < kEaseCount; ++i) {
        if (kNames[i] == name) {
            return static_cast<Ease>(i);
        }
    }
    return std::nullopt;
}

std::string_view ToName(Ease ease) {
    const auto index = static_cast<std::size_t>(ease);
    // A value beyond the last enumerator yields an empty view instead of reading past the table.
    return index < kEaseCount ? kNames[index] : std::string_view{};
}

} // namespace ringside
