#pragma once

#include "app/SimulationSummary.h"

#include <string>

namespace ringside {

// Everything a sweep leaves in its output folder beside the two tables: summary.csv, summary.txt, the
// PNG plots (win rate with its interval, coins, upgrade levels and fight length, each by level) and one
// self-contained report.html that shows the plots and the summary table.
class SimulationReport {
public:
    // Empty text or the error naming the file that could not be written.
    static std::string Write(const std::string& folder, const SimulationSummary& summary,
                             const std::string& commandLine);
};

} // namespace ringside
