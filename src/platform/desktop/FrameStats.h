#pragma once

#include <vector>

namespace ringside {

struct FrameStats {
    double MedianMs = 0.0;
    double P99Ms = 0.0;

    // Nearest-rank percentiles of frame durations in milliseconds; zeros for no samples.
    static FrameStats Of(std::vector<double> samplesMs);
};

} // namespace ringside
