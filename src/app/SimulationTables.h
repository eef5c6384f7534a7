#pragma once

#include "app/CampaignRunner.h"

#include <map>
#include <string>
#include <vector>

namespace ringside {

// The sweep's two CSV files in an output folder: fights.csv (the campaign's columns, then the game's
// own fight columns) and campaigns.csv (one row per campaign, finished or cut at its cap). Shards write
// the same files, so merging them is reading several and writing one.
struct SimulationTables {
    static constexpr const char* FightsFile = "fights.csv";
    static constexpr const char* CampaignsFile = "campaigns.csv";

    // A parsed CSV: the header and the rows as cells.
    struct Table {
        std::vector<std::string> Header;
        std::vector<std::vector<std::string>> Rows;
        // Index of a column, or -1.
        int Column(const std::string& name) const;
    };

    Table Fights;
    Table Campaigns;

    static SimulationTables From(const std::vector<CampaignResult>& results);
    // Reads both files of `folder`. Empty text or the error naming the file and line.
    static std::string Read(const std::string& folder, SimulationTables& out);
    // Appends another part's rows; refuses another header or a campaign both parts hold.
    std::string Add(const SimulationTables& part, const std::string& partName);
    std::string Write(const std::string& folder) const;
};

} // namespace ringside
