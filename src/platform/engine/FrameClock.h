#pragma once

#include <cstdint>

namespace ringside {

// The world's clock as of the current frame. All values are 64-bit so summed frame times stay exact.
struct FrameClock {
    std::uint64_t Frame = 0;   // frames ticked so far; the first Tick makes it 1
    double Time = 0.0;         // scaled seconds since the world started
    double UnscaledTime = 0.0; // real seconds since the world started (clamped per frame)
    double Delta = 0.0;        // scaled seconds of this frame
    double UnscaledDelta = 0.0;
};

// A wait or tween of d seconds ends on the frame where elapsed >= d - this.
inline constexpr double kTimeEpsilon = 1e-6;

} // namespace ringside
