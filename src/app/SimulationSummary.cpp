/*
 * Reduces the fights and campaigns tables to one line of figures per series and level, and renders
 * those lines as CSV or aligned text. Of looks up the columns by name, groups the fight rows in an
 * ordered map, turns each group into a Line through Wilson and Median, then counts how the
 * campaigns ended. It works on a local summary and hands it over at the very end, so an error
 * leaves the caller's object as it was.
 */
#include "app/SimulationSummary.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

namespace ringside {
namespace {

constexpr double kZ = 1.959963984540054; // two-sided 95 %

// Takes a copy because sorting reorders it. An even count averages the two middle values: 10, 40,
// 20, 30 sorts to 10, 20, 30, 40 and gives 25. An empty list gives 0.
double Median(std::vector<double> values) {
    if (values.empty()) {
        return 0.0;
    }
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2.0;
}

} // namespace

std::string SimulationSummary::Line::Series() const {
    std::string name = "skill " + Skill;
    if (!Attack.empty()) {
        name += ", attack " + Attack;
    }
    if (!Dodge.empty()) {
        name += ", dodge " + Dodge;
    }
    return name;
}

// With no fights nothing is known, so the interval is the whole range 0 to 1. For 8 wins in 10 the
// centre is about 0.717 and the half width 0.227, giving 0.490 to 0.943. The centre is pulled from
// 0.8 towards one half, and the interval keeps a width even at 0 or n wins.
void SimulationSummary::Wilson(int wins, int n, double& low, double& high) {
    if (n <= 0) {
        low = 0.0;
        high = 1.0;
        return;
    }
    const double p = static_cast<double>(wins) / n, z2 = kZ * kZ;
    const double centre = (p + z2 / (2.0 * n)) / (1.0 + z2 / n);
    // Starting the product with 4.0 makes it a double throughout, so n * n is never formed as an
    // int that could overflow.
    const double half = kZ * std::sqrt(p * (1.0 - p) / n + z2 / (4.0 * n * n)) / (1.0 + z2 / n);
    low = std::max(0.0, centre - half);
    high = std::min(1.0, centre + half);
}

std::string SimulationSummary::Of(const SimulationTables& tables, SimulationSummary& out) {
    const auto& f = tables.Fights;
    struct Columns {
        int skill, attack, dodge, level, result, extra, coins, health, power, seconds;
    } c{f.Column("skill"),       f.Column("attack"),      f.Column("dodge"),       f.Column("level"),
        f.Column("result"),      f.Column("extra_punch"), f.Column("coins_after"), f.Column("health_level"),
        f.Column("power_level"), f.Column("game_seconds")};
    // Column answers -1 for an unknown name, and the loop below uses these values as indices
    // unchecked, so they must all be tested first.
    for (int column :
         {c.skill, c.attack, c.dodge, c.level, c.result, c.extra, c.coins, c.health, c.power, c.seconds}) {
        if (column < 0) {
            return "the fights table lacks a column the summary needs";
        }
    }
    struct Group {
        int fights = 0, wins = 0, saves = 0;
        std::vector<double> coins, health, power, seconds;
    };
    using Key = std::tuple<std::string, std::string, std::string, int>;
    // The key order becomes the order of Lines. Level is compared as a number, so 10 follows 9,
    // while skill, attack and dodge are compared as text.
    std::map<Key, Group> groups;
    SimulationSummary s;
    for (std::size_t i = 0; i < f.Rows.size(); ++i) {
        const auto& row = f.Rows[i];
        try {
            Group& g = groups[{row[c.skill], row[c.attack], row[c.dodge], std::stoi(row[c.level])}];
            const bool won = row[c.result] == "won";
            g.fights += 1;
            g.wins += won ? 1 : 0;
            // The condition groups as (won and extra punch) ? 1 : 0, so a fight lost despite the
            // extra punch is no save.
            g.saves += won && row[c.extra] == "1" ? 1 : 0;
            g.coins.push_back(std::stod(row[c.coins]));
            g.health.push_back(std::stod(row[c.health]));
            g.power.push_back(std::stod(row[c.power]));
            g.seconds.push_back(std::stod(row[c.seconds]));
        } catch (const std::exception&) {
            // The index starts at 0 and the header counts as row 1, so the first data row is
            // reported as row 2.
            return fmt::format("fights table row {}: a number cell holds something else", i + 2);
        }
        ++s.Fights;
    }
    for (auto& [key, g] : groups) {
        Line line;
        std::tie(line.Skill, line.Attack, line.Dodge, line.Level) = key;
        line.Fights = g.fights;
        line.Wins = g.wins;
        line.Saves = g.saves;
        // A group exists only because a row created it, so fights is at least 1 here.
        line.WinRate = static_cast<double>(g.wins) / g.fights;
        Wilson(g.wins, g.fights, line.Low, line.High);
        line.MedianCoins = Median(g.coins);
        line.MedianHealth = Median(g.health);
        line.MedianPower = Median(g.power);
        line.MedianSeconds = Median(g.seconds);
        s.Lines.push_back(line);
    }
    const auto& camp = tables.Campaigns;
    const int finished = camp.Column("finished"), error = camp.Column("error");
    if (finished < 0 || error < 0) {
        return "the campaigns table lacks a column the summary needs";
    }
    for (const auto& row : camp.Rows) {
        ++s.Campaigns;
        // The error is tested first, so a failed campaign is not counted as unfinished too,
        // whatever its finished cell says.
        if (!row[error].empty()) {
            ++s.Failed;
        } else if (row[finished] != "1") {
            ++s.Unfinished;
        }
    }
    out = std::move(s);
    return {};
}

std::string SimulationSummary::Csv() const {
    std::string out =
        "skill,attack,dodge,level,fights,wins,win_rate,win_rate_low95,win_rate_high95,"
        "extra_punch_saves,median_coins,median_health_level,median_power_level,median_game_seconds\n";
    for (const Line& l : Lines) {
        // The rate and its bounds are written as fractions here, while Text shows them as
        // percentages. The argument order must match the header above.
        out += fmt::format("{},{},{},{},{},{},{:.4f},{:.4f},{:.4f},{},{},{},{},{:.3f}\n", l.Skill, l.Attack,
                           l.Dodge, l.Level, l.Fights, l.Wins, l.WinRate, l.Low, l.High, l.Saves,
                           l.MedianCoins, l.MedianHealth, l.MedianPower, l.MedianSeconds);
    }
    return out;
}

std::string SimulationSummary::Text() const {
    // Starts at the length of the heading "series", so the column fits its title even when there
    // are no lines.
    std::size_t width = 6;
    for (const Line& l : Lines) {
        width = std::max(width, l.Series().size());
    }
    std::string out = fmt::format("{:<{}} {:>5} {:>6} {:>6} {:>15} {:>6} {:>9} {:>6} {:>6} {:>8}\n", "series",
                                  width, "level", "fights", "win %", "95% interval", "saves", "coins",
                                  "health", "power", "seconds");
    for (const Line& l : Lines) {
        // The nested braces take the column width from the argument after the series name, so
        // those two must stay together in this order.
        out += fmt::format(
            "{:<{}} {:>5} {:>6} {:>6.1f} {:>6.1f} - {:>5.1f} {:>6} {:>9} {:>6} {:>6} {:>8.1f}\n", l.Series(),
            width, l.Level, l.Fights, 100.0 * l.WinRate, 100.0 * l.Low, 100.0 * l.High, l.Saves,
            l.MedianCoins, l.MedianHealth, l.MedianPower, l.MedianSeconds);
    }
    out += fmt::format("{} fights in {} campaigns; {} unfinished at the cap", Fights, Campaigns, Unfinished);
    if (Failed > 0) {
        out += fmt::format("; {} failed to run", Failed);
    }
    return out + "\n";
}

} // namespace ringside
