/*
 * Reduces the two tables of a sweep to one line per series and level, judges the win rates against
 * a band, and renders the result as CSV or terminal text. Of checks the columns, counts the
 * campaigns of each series, gathers the fight rows into groups and turns each group into a Line.
 * SetBand walks those lines in the order Of left them, so it comes after Of, which replaces the
 * whole object and any band in it. BandText and Text only print what these two stored. Figures
 * that too few campaigns reached stay NaN until they are printed.
 */
#include "app/SimulationSummary.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <tuple>

namespace ringside {
namespace {

constexpr double kZ = 1.959963984540054; // two-sided 95 %

// Takes its own copy, since sorting would reorder the caller's vector. An even count gives the
// mean of the middle two: 1, 2, 4, 10 gives 3. An empty vector gives 0, not NaN.
double Median(std::vector<double> values) {
    if (values.empty()) {
        return 0.0;
    }
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2.0;
}

// A quantile over `total` campaigns of which only those in `values` got there; the others count as never
// (above every value). NaN when the quantile falls among them: too few got there to tell.
double CensoredMedian(std::vector<double> values, int total) {
    std::sort(values.begin(), values.end());
    // An index past the recorded values stands for a campaign that never got there. NaN spreads
    // through the sum below, so one such index makes the whole median undefined.
    const auto at = [&](int i) {
        return i < static_cast<int>(values.size()) ? values[static_cast<std::size_t>(i)] : std::nan("");
    };
    if (total <= 0) {
        return std::nan("");
    }
    // With 5 campaigns and values 3, 4, 7 the middle index is 2 and the median 7, although two
    // never got there. With 4 campaigns and two values, indexes 1 and 2 are needed, and the second
    // is missing: NaN.
    return total % 2 ? at(total / 2) : (at(total / 2 - 1) + at(total / 2)) / 2.0;
}

double CensoredPercentile90(std::vector<double> values, int total) {
    std::sort(values.begin(), values.end());
    // Nearest rank, counted from 1: 10 campaigns need the 9th value, 5 campaigns need the 5th (4.5
    // rounded up), so there all five must have got there. A total of 0 gives rank 0, which the
    // check below turns into NaN.
    const int rank = static_cast<int>(std::ceil(0.9 * total));
    return rank >= 1 && rank <= static_cast<int>(values.size()) ? values[static_cast<std::size_t>(rank - 1)]
                                                                : std::nan("");
}

// A figure that may be undefined (NaN): empty in the CSV, "-" on the terminal.
std::string Figure(double v, const char* empty, int decimals = -1) {
    if (std::isnan(v)) {
        return empty;
    }
    // Negative decimals print the shortest digits that read back as the same value, such as 3.5;
    // otherwise the count is fixed, as for minutes.
    return decimals < 0 ? fmt::format("{}", v) : fmt::format("{:.{}f}", v, decimals);
}

// A whole of zero gives 0, so a level without hits or blows shows a rate of 0 instead of dividing
// by zero.
double Share(double part, double whole) {
    return whole > 0.0 ? part / whole : 0.0;
}

// Every grid axis of a series, the campaign length included.
using SeriesKey = std::tuple<std::string, std::string, std::string, std::string, std::string, int>;

// Running totals of one series at one level. Most vectors gain an entry per fight, because their
// medians are over fights; fightsToWin and minutesToWin gain one only for a won fight. The keys of
// coinsByCampaign also serve as the set of campaigns that played the level.
struct Group {
    bool bonus = false;
    int fights = 0, wins = 0, saves = 0;
    double hits[4] = {0, 0, 0, 0};
    double blows = 0, playerDodges = 0, enemyDodges = 0, damage = 0, landed = 0;
    std::vector<double> coins, health, power, seconds, damagePerFight, maxHealth;
    // Per campaign: coins earned and spent at this level; fights and minutes until its win.
    std::map<long long, std::pair<double, double>> coinsByCampaign;
    std::vector<double> fightsToWin, minutesToWin;
};

} // namespace

void SimulationSummary::Wilson(int wins, int n, double& low, double& high) {
    // Without samples nothing is known about the rate, so the interval is the whole range, and the
    // divisions by n below are avoided.
    if (n <= 0) {
        low = 0.0;
        high = 1.0;
        return;
    }
    const double p = static_cast<double>(wins) / n, z2 = kZ * kZ;
    // The centre is pulled from p towards one half, more so for small n. For 8 wins in 10, p is
    // 0.8, the centre about 0.717 and the half width about 0.227, giving roughly 0.490 to 0.943.
    const double centre = (p + z2 / (2.0 * n)) / (1.0 + z2 / n);
    const double half = kZ * std::sqrt(p * (1.0 - p) / n + z2 / (4.0 * n * n)) / (1.0 + z2 / n);
    // At 0 or n wins one end falls exactly on 0 or 1 in theory; the clamp keeps rounding from
    // carrying it outside.
    low = std::max(0.0, centre - half);
    high = std::min(1.0, centre + half);
}

std::string SimulationSummary::Of(const SimulationTables& tables, SimulationSummary& out) {
    const auto& f = tables.Fights;
    // The values index both names and c, so the order here must match the order of names exactly;
    // a mismatch would read the wrong column without an error. kColumns must stay last, as it is
    // the count.
    enum Col {
        kCampaign,
        kSkill,
        kAttack,
        kDodge,
        kWatch,
        kUpgrades,
        kLength,
        kLevel,
        kBonus,
        kResult,
        kExtra,
        kCoinsBefore,
        kCoinsAfter,
        kHealth,
        kPower,
        kSeconds,
        kPerfect,
        kGood,
        kNormal,
        kTimedOut,
        kPlayerDodges,
        kEnemyDodges,
        kSpent,
        kBlows,
        kDamage,
        kMaxHealth,
        kClock,
        kColumns
    };
    const char* names[kColumns] = {
        "campaign",          "skill",           "attack",      "dodge",        "watch",
        "upgrades",          "campaign_levels", "level",       "bonus",        "result",
        "extra_punch",       "coins_before",    "coins_after", "health_level", "power_level",
        "game_seconds",      "hits_perfect",    "hits_good",   "hits_normal",  "hits_timed_out",
        "player_dodges",     "enemy_dodges",    "coins_spent", "enemy_blows",  "damage_taken",
        "player_max_health", "clock_seconds"};
    // Positions are looked up by name, so the column order in the table doesn't matter here. Every
    // one is checked before a row is read, because -1 would index outside the row.
    int c[kColumns];
    for (int i = 0; i < kColumns; ++i) {
        c[i] = f.Column(names[i]);
        if (c[i] < 0) {
            return std::string("the fights table lacks the column ") + names[i];
        }
    }
    SimulationSummary s;
    // Campaigns per series, for the share of them that won a level.
    std::map<SeriesKey, int> seriesCampaigns;
    const auto& camp = tables.Campaigns;
    int cc[7];
    // The first six follow the order of SeriesKey. The campaign length is called levels here and
    // campaign_levels in the fights table, but both fill the same place in the key, which is what
    // lets the two tables be matched.
    const char* campaignColumns[7] = {"skill", "attack", "dodge", "watch", "upgrades", "levels", "finished"};
    for (int i = 0; i < 7; ++i) {
        if ((cc[i] = camp.Column(campaignColumns[i])) < 0) {
            return std::string("the campaigns table lacks the column ") + campaignColumns[i];
        }
    }
    const int error = camp.Column("error");
    if (error < 0) {
        return "the campaigns table lacks the column error";
    }
    for (std::size_t i = 0; i < camp.Rows.size(); ++i) {
        const auto& row = camp.Rows[i];
        try {
            ++seriesCampaigns[{row[cc[0]], row[cc[1]], row[cc[2]], row[cc[3]], row[cc[4]],
                               std::stoi(row[cc[5]])}];
        } catch (const std::exception&) {
            // The header counts as row 1, so index 0 is reported as row 2.
            return fmt::format("campaigns table row {}: the levels cell holds something else", i + 2);
        }
        ++s.Campaigns;
        // A campaign with an error counts as failed only, even if its finished cell isn't 1, so
        // the two counts don't overlap.
        if (!row[error].empty()) {
            ++s.Failed;
        } else if (row[cc[6]] != "1") {
            ++s.Unfinished;
        }
    }
    // Ordered maps give the lines by series and then by rising level, the order SetBand depends
    // on.
    std::map<SeriesKey, std::map<int, Group>> series;
    std::set<int> lengths;
    // No campaign read from a file has this number, as ReadTable accepts digits only, so the first
    // row starts a new count.
    long long campaign = -1;
    int campaignFights = 0;
    for (std::size_t i = 0; i < f.Rows.size(); ++i) {
        const auto& row = f.Rows[i];
        try {
            const SeriesKey key{row[c[kSkill]], row[c[kAttack]],   row[c[kDodge]],
                                row[c[kWatch]], row[c[kUpgrades]], std::stoi(row[c[kLength]])};
            lengths.insert(std::get<5>(key));
            const int level = std::stoi(row[c[kLevel]]);
            Group& g = series[key][level];
            const long long id = std::stoll(row[c[kCampaign]]);
            // A change of number marks a new campaign. This needs the rows of one campaign to be
            // adjacent and in the order fought; interleaved rows would restart the count in the
            // middle of a campaign.
            if (id != campaign) {
                campaign = id;
                campaignFights = 0;
            }
            // Counts across levels, not per level. A campaign that wins level 1 in its second
            // fight, then loses and wins at level 2, records 2 for level 1 and 4 for level 2.
            ++campaignFights;
            const bool won = row[c[kResult]] == "won";
            g.bonus = g.bonus || row[c[kBonus]] == "1";
            g.fights += 1;
            g.wins += won ? 1 : 0;
            // The extra punch in a lost fight saved nothing and isn't counted.
            g.saves += won && row[c[kExtra]] == "1" ? 1 : 0;
            const int grades[4] = {kPerfect, kGood, kNormal, kTimedOut};
            for (int k = 0; k < 4; ++k) {
                g.hits[k] += std::stod(row[c[grades[k]]]);
            }
            const double blows = std::stod(row[c[kBlows]]), dodges = std::stod(row[c[kPlayerDodges]]);
            const double damage = std::stod(row[c[kDamage]]);
            g.blows += blows;
            g.playerDodges += dodges;
            g.enemyDodges += std::stod(row[c[kEnemyDodges]]);
            g.damage += damage;
            g.landed += blows - dodges;
            g.damagePerFight.push_back(damage);
            g.maxHealth.push_back(std::stod(row[c[kMaxHealth]]));
            const double before = std::stod(row[c[kCoinsBefore]]), after = std::stod(row[c[kCoinsAfter]]);
            auto& [earned, spent] = g.coinsByCampaign[id];
            // Adds up the change within each fight, so purchases between fights don't lower the
            // earnings. Fights going from 100 to 130 and from 110 to 150 earn 70, whatever was
            // spent in between.
            earned += after - before;
            spent += std::stod(row[c[kSpent]]);
            g.coins.push_back(after);
            g.health.push_back(std::stod(row[c[kHealth]]));
            g.power.push_back(std::stod(row[c[kPower]]));
            g.seconds.push_back(std::stod(row[c[kSeconds]]));
            if (won) {
                g.fightsToWin.push_back(campaignFights);
                g.minutesToWin.push_back(std::stod(row[c[kClock]]) / 60.0);
            }
        } catch (const std::exception&) {
            return fmt::format("fights table row {}: a number cell holds something else", i + 2);
        }
        ++s.Fights;
    }
    for (auto& [key, levels] : series) {
        std::string name = "skill " + std::get<0>(key);
        const char* labels[] = {", attack ", ", dodge ", ", watch ", ", upgrades "};
        const std::string values[] = {std::get<1>(key), std::get<2>(key), std::get<3>(key), std::get<4>(key)};
        for (int k = 0; k < 4; ++k) {
            if (!values[k].empty()) {
                name += labels[k] + values[k];
            }
        }
        // The length is named only when the sweep has several. It must be then, because SetBand
        // tells series apart by this name alone.
        if (lengths.size() > 1) {
            name += fmt::format(", {} levels", std::get<5>(key));
        }
        for (auto& [level, g] : levels) {
            Line line;
            // The order of the members here must follow the order of SeriesKey.
            std::tie(line.Skill, line.Attack, line.Dodge, line.Watch, line.Upgrades, line.Length) = key;
            line.Series = name;
            line.Level = level;
            line.Bonus = g.bonus;
            line.Campaigns = static_cast<int>(g.coinsByCampaign.size());
            line.Fights = g.fights;
            line.Wins = g.wins;
            line.Saves = g.saves;
            // A group exists only because a row created it and counted a fight, so the divisor is
            // at least 1.
            line.WinRate = static_cast<double>(g.wins) / g.fights;
            Wilson(g.wins, g.fights, line.Low, line.High);
            line.MedianCoins = Median(g.coins);
            line.MedianHealth = Median(g.health);
            line.MedianPower = Median(g.power);
            line.MedianSeconds = Median(g.seconds);
            // The hits of all four grades are the base both for the grade shares and for the
            // enemy's dodge rate.
            const double hits = g.hits[0] + g.hits[1] + g.hits[2] + g.hits[3];
            for (int k = 0; k < 4; ++k) {
                line.HitShares[k] = Share(g.hits[k], hits);
            }
            line.PlayerDodgeRate = Share(g.playerDodges, g.blows);
            line.EnemyDodgeRate = Share(g.enemyDodges, hits);
            // Dodged blows are left out of the divisor: 10 blows, 4 of them dodged, and 30 damage
            // give 5 per blow.
            line.DamagePerBlow = Share(g.damage, g.landed);
            line.MedianDamagePerFight = Median(g.damagePerFight);
            line.MedianMaxHealth = Median(g.maxHealth);
            for (const auto& [id, coins] : g.coinsByCampaign) {
                line.CoinsEarned += coins.first / line.Campaigns;
                line.CoinsSpent += coins.second / line.Campaigns;
            }
            line.WonBy = static_cast<int>(g.fightsToWin.size());
            // All campaigns of the series, also those that never reached this level, unlike
            // line.Campaigns. With 20 campaigns, 12 playing the level and 9 winning it, the median
            // needs the 10th and 11th value and is undefined; 11 wins would be enough. A series
            // absent from the campaigns table gives 0 and so NaN.
            const int total = seriesCampaigns[key];
            line.FightsToWin = CensoredMedian(g.fightsToWin, total);
            line.FightsToWin90 = CensoredPercentile90(g.fightsToWin, total);
            line.MinutesToWin = CensoredMedian(g.minutesToWin, total);
            line.MinutesToWin90 = CensoredPercentile90(g.minutesToWin, total);
            s.Lines.push_back(line);
        }
    }
    // Reached only when every row was read, so after an error the caller's object is unchanged.
    out = std::move(s);
    return {};
}

// Can be called again with another band: the old findings are dropped and rebuilt from Lines. With
// a band of 0.5 to 0.7 and rates 0.9, 0.6, 0.65, 0.4 the series enters at level 2 and leaves at
// level 4, with one level above and one below.
void SimulationSummary::SetBand(double low, double high) {
    HasBand = true;
    BandLow = low;
    BandHigh = high;
    Exits.clear();
    for (const Line& l : Lines) {
        // A new entry starts whenever the name changes, which gives one per series only because
        // the lines of a series are adjacent.
        if (Exits.empty() || Exits.back().Series != l.Series) {
            Exits.push_back({l.Series});
        }
        BandExit& exit = Exits.back();
        // Taken before bonus levels are skipped, so the last level may be a bonus level.
        exit.LastLevel = std::max(exit.LastLevel, l.Level);
        if (l.Bonus) {
            continue;
        }
        // Both limits belong to the band.
        const bool inside = l.WinRate >= low && l.WinRate <= high;
        exit.Above += l.WinRate > high ? 1 : 0;
        exit.Below += l.WinRate < low ? 1 : 0;
        if (exit.EnteredAt == 0 && inside) {
            exit.EnteredAt = l.Level;
        }
        // Levels of the run-up are counted in Above and Below but can't be an exit.
        if (exit.EnteredAt == 0) {
            continue;
        }
        // Only the first exit is kept; a later return into the band doesn't clear it.
        if (exit.Level == 0 && !inside) {
            exit.Level = l.Level;
            exit.WinRate = l.WinRate;
            exit.Low = l.Low;
            exit.High = l.High;
        }
        // Stricter than the exit above. For a band from 0.5, a rate of 0.45 with interval
        // 0.35-0.55 is an exit but not a clear one; 0.30 with 0.20-0.42 is both.
        if (exit.ClearLevel == 0 && (l.High < low || l.Low > high)) {
            exit.ClearLevel = l.Level;
            exit.ClearBelow = l.High < low;
        }
    }
}

std::string SimulationSummary::BandFinding(const BandExit& e) const {
    if (e.EnteredAt == 0) {
        // The two counts can add up to less than the level range, since bonus levels are in the
        // range but not in the counts.
        return fmt::format("never inside the band (levels 1-{}: {} above it, {} below)", e.LastLevel, e.Above,
                           e.Below);
    }
    if (e.Level == 0) {
        return fmt::format("inside from level {} up to level {}", e.EnteredAt, e.LastLevel);
    }
    std::string text = fmt::format("leaves it at level {} (inside from level {}): {:.1f} % (95 % interval "
                                   "{:.1f}-{:.1f}), {} the band",
                                   e.Level, e.EnteredAt, 100.0 * e.WinRate, 100.0 * e.Low, 100.0 * e.High,
                                   e.WinRate < BandLow ? "below" : "above");
    // The clear level may be a later one and on the other side of the band than the exit, so its
    // side is worked out separately.
    text += e.ClearLevel > 0 ? fmt::format("; the whole interval is {} it first at level {}",
                                           e.ClearBelow ? "below" : "above", e.ClearLevel)
                             : std::string("; no level's whole interval is outside");
    return text;
}

std::string SimulationSummary::BandText() const {
    if (!HasBand) {
        return {};
    }
    std::string out = fmt::format("win rate band {:.0f}-{:.0f} % (bonus levels left out):\n", 100.0 * BandLow,
                                  100.0 * BandHigh);
    for (const BandExit& e : Exits) {
        out += "  " + e.Series + ": " + BandFinding(e) + "\n";
    }
    return out;
}

std::string SimulationSummary::Csv() const {
    // The names here and the arguments of the two format calls below must keep the same order. The
    // first call ends in a comma because both together make one row.
    std::string out =
        "skill,attack,dodge,watch,upgrades,campaign_levels,level,bonus,campaigns,fights,wins,win_rate,"
        "win_rate_low95,win_rate_high95,extra_punch_saves,median_coins,median_health_level,median_power_"
        "level,"
        "median_game_seconds,hits_perfect_share,hits_good_share,hits_normal_share,hits_timed_out_share,"
        "player_dodge_rate,enemy_dodge_rate,damage_per_blow,median_damage_per_fight,median_player_max_health,"
        "coins_earned_per_campaign,coins_spent_per_campaign,campaigns_won_level,fights_to_win_median,"
        "fights_to_win_p90,minutes_to_win_median,minutes_to_win_p90\n";
    for (const Line& l : Lines) {
        out += fmt::format("{},{},{},{},{},{},{},{},{},{},{},{:.4f},{:.4f},{:.4f},{},{},{},{},{:.3f},",
                           l.Skill, l.Attack, l.Dodge, l.Watch, l.Upgrades, l.Length, l.Level,
                           l.Bonus ? 1 : 0, l.Campaigns, l.Fights, l.Wins, l.WinRate, l.Low, l.High, l.Saves,
                           l.MedianCoins, l.MedianHealth, l.MedianPower, l.MedianSeconds);
        // Undefined figures become empty cells, so the number of cells in a row stays the same.
        out += fmt::format(
            "{:.4f},{:.4f},{:.4f},{:.4f},{:.4f},{:.4f},{:.2f},{},{},{:.1f},{:.1f},{},{},{},{},{}\n",
            l.HitShares[0], l.HitShares[1], l.HitShares[2], l.HitShares[3], l.PlayerDodgeRate,
            l.EnemyDodgeRate, l.DamagePerBlow, l.MedianDamagePerFight, l.MedianMaxHealth, l.CoinsEarned,
            l.CoinsSpent, l.WonBy, Figure(l.FightsToWin, ""), Figure(l.FightsToWin90, ""),
            Figure(l.MinutesToWin, "", 2), Figure(l.MinutesToWin90, "", 2));
    }
    return out;
}

std::string SimulationSummary::Text() const {
    // The heading "series" is 6 characters long, so the column is never narrower than that.
    std::size_t width = 6;
    for (const Line& l : Lines) {
        width = std::max(width, l.Series.size());
    }
    std::string out = BandText();
    // The inner braces take the column width from the next argument, so width must directly follow
    // the series text here and in the rows.
    out += fmt::format("{:<{}} {:>5} {:>5} {:>6} {:>6} {:>15} {:>6} {:>9} {:>6} {:>6} {:>8} {:>13}\n",
                       "series", width, "level", "camps", "fights", "win %", "95% interval", "saves", "coins",
                       "health", "power", "seconds", "fights to win");
    for (const Line& l : Lines) {
        out += fmt::format("{:<{}} {:>5} {:>5} {:>6} {:>6.1f} {:>6.1f} - {:>5.1f} {:>6} {:>9} {:>6} {:>6} "
                           "{:>8.1f} {:>6} / {:<4}\n",
                           l.Series, width, l.Level, l.Campaigns, l.Fights, 100.0 * l.WinRate, 100.0 * l.Low,
                           100.0 * l.High, l.Saves, l.MedianCoins, l.MedianHealth, l.MedianPower,
                           l.MedianSeconds, Figure(l.FightsToWin, "-"), Figure(l.FightsToWin90, "-"));
    }
    out += fmt::format("{} fights in {} campaigns; {} unfinished at the cap", Fights, Campaigns, Unfinished);
    if (Failed > 0) {
        out += fmt::format("; {} failed to run", Failed);
    }
    return out + "\n";
}

} // namespace ringside
