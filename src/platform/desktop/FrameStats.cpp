/*
 * Reduces a run's frame times to median and 99th percentile, each a measured sample, not an
 * interpolated one.
 */
#include "platform/desktop/FrameStats.h"

#include <algorithm>
#include <cmath>

namespace ringside {
namespace {

double NearestRank(const std::vector<double>& sorted, double fraction) {
    const auto n = static_cast<double>(sorted.size());
    auto rank = static_cast<std::size_t>(std::ceil(fraction * n));
    // With four samples 0.5 gives rank 2, the lower middle one; ranks start at 1.
    rank = std::clamp<std::size_t>(rank, 1, sorted.size());
    return sorted[rank - 1];
}

} // namespace

FrameStats FrameStats::Of(std::vector<double> samplesMs) {
    if (samplesMs.empty()) {
        return {};
    }
    std::sort(samplesMs.begin(), samplesMs.end());
    return {NearestRank(samplesMs, 0.5), NearestRank(samplesMs, 0.99)};
}

} // namespace ringside
