/*
 * Expands a sweep's lists into one numbered sequence of campaigns, of which a shard keeps its
 * share, and parses the K/N text that names the shard.
 */
#include "app/SimulationGrid.h"

#include "app/FlagValues.h"

#include <limits>

namespace ringside {

std::vector<Campaign> SimulationGrid::Campaigns(int k, int n) const {
    std::vector<Campaign> out;
    int id = 0;
    for (int levels : Levels) {
        for (const std::string& skill : Skills) {
            for (const std::string& attack : Attacks) {
                for (const std::string& dodge : Dodges) {
                    for (const std::string& watch : Watch) {
                        for (const std::string& upgrades : Upgrades) {
                            for (int s = 0; s < Seeds; ++s, ++id) {
                                // The id counts every combination, kept or not, so it does not
                                // depend on the shard. With n = 3 and k = 2 this keeps ids 1, 4, 7
                                // and so on; with k = n = 1 it keeps them all.
                                if (id % n == k - 1) {
                                    out.push_back({id, skill, attack, dodge, watch, upgrades, levels,
                                                   FirstSeed + static_cast<std::uint64_t>(s)});
                                }
                            }
                        }
                    }
                }
            }
        }
    }
    return out;
}

// k and n are written only on success, so the caller's values survive a bad text such as "3/2".
std::string ParseShard(const std::string& text, int& k, int& n) {
    const auto slash = text.find('/');
    int a = 0, b = 0;
    if (slash == std::string::npos ||
        !ParsePositiveCount(text.substr(0, slash), "", std::numeric_limits<int>::max(), a).empty() ||
        !ParsePositiveCount(text.substr(slash + 1), "", std::numeric_limits<int>::max(), b).empty() ||
        a > b) {
        return "expected K/N with 1 <= K <= N (shard K of N), got " + QuoteValue(text);
    }
    k = a;
    n = b;
    return {};
}

} // namespace ringside
