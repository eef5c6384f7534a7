#pragma once

#include "app/SimulationManifest.h"
#include "app/SimulationSummary.h"

#include <string>

namespace ringside {

// Everything a sweep leaves in its output folder beside the two tables: summary.csv, summary.txt, the
// PNG plots by level (win rate with its interval, coins, upgrade levels, fight length, fights and game
// minutes until a level is won, hits by grade, dodge rates, enemy damage, coins earned and spent) and one
// self-contained report.html that names the sweep and the band's findings and shows the plots and the
// summary table.
class SimulationReport {
public:
    // Empty text or the error naming the file that could not be written.
    static std::string Write(const std::string& folder, const SimulationSummary& summary,
                             const SimulationManifest& manifest, const std::string& commandLine);
};

} // namespace ringside
