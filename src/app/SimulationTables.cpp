/*
 * Holds the fights and campaigns of a sweep as tables of text cells and moves them between
 * campaign results, CSV files and merged parts. From builds both tables from results, Read loads
 * them from a folder, Add joins another part to them and Write saves them. Each row starts with
 * its campaign number, on which the duplicate check and the sorting in Add rest. Errors come back
 * as text, and empty text means success.
 */
#include "app/SimulationTables.h"

#include "app/FightLog.h"
#include "platform/services/DurableFile.h"

#include <fmt/format.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <sstream>

namespace ringside {
namespace {

namespace fs = std::filesystem;

// From builds one prefix in this order for both tables, so the first eight columns of the two
// headers must stay in step; only the eighth has a different name.
constexpr const char* kCampaignColumns = "campaign,seed,skill,attack,dodge,watch,upgrades,campaign_levels";
constexpr const char* kCampaignsHeader =
    "campaign,seed,skill,attack,dodge,watch,upgrades,levels,finished,fights,final_level,game_seconds,error";

std::vector<std::string> Split(const std::string& line) {
    std::vector<std::string> cells;
    std::stringstream in(line);
    for (std::string cell; std::getline(in, cell, ',');) {
        cells.push_back(cell);
    }
    // std::getline yields no cell after a final comma. A campaign without an error ends in one,
    // and without this step it would have 12 cells instead of 13 and be refused by ReadTable.
    if (!line.empty() && line.back() == ',') {
        cells.emplace_back();
    }
    return cells;
}

// Messages go into a cell: no commas or line breaks.
std::string Cell(std::string text) {
    // Each character is replaced by one other, so a message can't add cells or lines to the table.
    std::replace_if(
        text.begin(), text.end(), [](char c) { return c == ',' || c == '\n' || c == '\r'; }, ';');
    return text;
}

// Rows are added as they are read, so out may be partly filled when an error is returned; Read
// therefore passes a local table.
std::string ReadTable(const fs::path& path, const std::string& expectedHeader, SimulationTables::Table& out) {
    std::string text, error;
    switch (DurableFile::Read(path.string(), text, error)) {
    case DurableFile::ReadStatus::Missing:
        return path.string() + ": no such file";
    case DurableFile::ReadStatus::Failed:
        return path.string() + ": " + error;
    case DurableFile::ReadStatus::Ok:
        break;
    }
    std::stringstream in(text);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        // Counts blank lines too, so the messages name the real line of the file.
        ++number;
        if (number == 1) {
            // The whole header must match, including the order of the columns, so a table with
            // other columns is refused at once.
            if (line != expectedHeader) {
                return fmt::format("{}: line 1 is not the header this game writes ({})", path.string(),
                                   expectedHeader.substr(0, 40) + "...");
            }
            out.Header = Split(line);
            continue;
        }
        if (line.empty()) {
            continue;
        }
        std::vector<std::string> cells = Split(line);
        if (cells.size() != out.Header.size()) {
            return fmt::format("{}: line {} has {} cells, the header {}", path.string(), number, cells.size(),
                               out.Header.size());
        }
        // Add later gives this cell to std::stoll, which throws on text that doesn't start with a
        // number.
        if (cells[0].empty() || cells[0].find_first_not_of("0123456789") != std::string::npos) {
            return fmt::format("{}: line {} does not start with a campaign number", path.string(), number);
        }
        out.Rows.push_back(std::move(cells));
    }
    // Only a file without any line ends here; a header alone is a valid table with no rows.
    if (number == 0) {
        return path.string() + ": empty file";
    }
    return {};
}

std::string FightsHeader() {
    return std::string(kCampaignColumns) + "," + FightLog::Header();
}

} // namespace

// Returns -1 for an unknown name, so the result has to be checked before it is used as an index.
int SimulationTables::Table::Column(const std::string& name) const {
    const auto it = std::find(Header.begin(), Header.end(), name);
    return it == Header.end() ? -1 : static_cast<int>(it - Header.begin());
}

SimulationTables SimulationTables::From(const std::vector<CampaignResult>& results) {
    SimulationTables t;
    t.Fights.Header = Split(FightsHeader());
    t.Campaigns.Header = Split(kCampaignsHeader);
    for (const CampaignResult& r : results) {
        const Campaign& c = r.Setup;
        // Free text goes through Cell, as a comma in it would shift all later cells of the row.
        const std::string prefix =
            fmt::format("{},{},{},{},{},{},{},{}", c.Id, c.Seed, Cell(c.Skill), Cell(c.Attack), Cell(c.Dodge),
                        Cell(c.Watch), Cell(c.Upgrades), c.Levels);
        for (const std::string& row : r.FightRows) {
            t.Fights.Rows.push_back(Split(prefix + "," + row));
        }
        // Written for every campaign, even one without fights, so that failed campaigns still
        // count in the summary.
        t.Campaigns.Rows.push_back(Split(fmt::format("{},{},{},{},{:.3f},{}", prefix, r.Finished ? 1 : 0,
                                                     r.Fights, r.FinalLevel, r.GameSeconds, Cell(r.Error))));
    }
    return t;
}

std::string SimulationTables::Read(const std::string& folder, SimulationTables& out) {
    SimulationTables t;
    if (std::string error = ReadTable(fs::path(folder) / FightsFile, FightsHeader(), t.Fights);
        !error.empty()) {
        return error;
    }
    if (std::string error = ReadTable(fs::path(folder) / CampaignsFile, kCampaignsHeader, t.Campaigns);
        !error.empty()) {
        return error;
    }
    // Assigned only after both files were read, so out is unchanged on failure.
    out = std::move(t);
    return {};
}

std::string SimulationTables::Add(const SimulationTables& part, const std::string& partName) {
    // An empty object takes its headers from the first part, so merging can start from a default
    // one.
    if (Fights.Header.empty()) {
        Fights.Header = part.Fights.Header;
        Campaigns.Header = part.Campaigns.Header;
    }
    // All numbers are compared before any row is added, so a refused part leaves no rows behind.
    std::set<std::string> ids;
    for (const auto& row : Campaigns.Rows) {
        ids.insert(row[0]);
    }
    for (const auto& row : part.Campaigns.Rows) {
        if (ids.count(row[0]) != 0) {
            return fmt::format("{}: campaign {} is also in another part (the same shard given twice?)",
                               partName, row[0]);
        }
    }
    Fights.Rows.insert(Fights.Rows.end(), part.Fights.Rows.begin(), part.Fights.Rows.end());
    Campaigns.Rows.insert(Campaigns.Rows.end(), part.Campaigns.Rows.begin(), part.Campaigns.Rows.end());
    // Rows in the grid's order, whichever order the parts came in.
    auto byCampaign = [](const std::vector<std::string>& a, const std::vector<std::string>& b) {
        // Compared as numbers: as text, 10 would come before 9.
        return std::stoll(a[0]) < std::stoll(b[0]);
    };
    // The sort must be stable: rows of one campaign compare equal, and SimulationSummary::Of
    // counts fights in their order.
    std::stable_sort(Fights.Rows.begin(), Fights.Rows.end(), byCampaign);
    std::stable_sort(Campaigns.Rows.begin(), Campaigns.Rows.end(), byCampaign);
    return {};
}

std::string SimulationTables::Write(const std::string& folder) const {
    auto text = [](const Table& table) {
        std::string out;
        // Runs exactly once, for the header, because the step sets the pointer to null.
        for (const auto* row = &table.Header; row; row = nullptr) {
            for (std::size_t i = 0; i < row->size(); ++i) {
                out += (i ? "," : "") + (*row)[i];
            }
            out += "\n";
        }
        for (const auto& row : table.Rows) {
            for (std::size_t i = 0; i < row.size(); ++i) {
                out += (i ? "," : "") + row[i];
            }
            out += "\n";
        }
        return out;
    };
    // The fights go first; if that fails, the campaigns file isn't touched.
    if (std::string error =
            DurableFile::Replace((fs::path(folder) / FightsFile).string(), text(Fights), 0644);
        !error.empty()) {
        return error;
    }
    return DurableFile::Replace((fs::path(folder) / CampaignsFile).string(), text(Campaigns), 0644);
}

} // namespace ringside
