#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace ringside {

// Easing curves for tweens. The enumerator names are also the names assets use (`EaseOption`).
enum class Ease : std::uint8_t {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
};

inline constexpr std::size_t kEaseCount = static_cast<std::size_t>(Ease::InOutBounce) + 1;

// Every curve in declaration order (for tables and tests).
inline constexpr std::array<Ease, kEaseCount> kAllEases = [] {
    std::array<Ease, kEaseCount> all{};
    for (std::size_t i = 0; i < kEaseCount; ++i) {
        all[i] = static_cast<Ease>(i);
    }
    return all;
}();

// Progress along the curve for t in [0, 1] (t outside is clamped). Exactly 0 at 0 and 1 at 1 for
// every curve; Back and Elastic overshoot in between.
float Evaluate(Ease ease, float t);

// Names are spelled like the enumerators ("OutCubic"); lookup is case-sensitive.
std::optional<Ease> EaseFromName(std::string_view name);
std::string_view ToName(Ease ease);

} // namespace ringside
