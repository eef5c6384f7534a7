#pragma once

#include "app/SimulationTables.h"

#include <string>
#include <vector>

namespace ringside {

// The sweep's figures per series and level. A series is one cell of the grid: every axis of it (skill,
// attack and dodge game, watch chance, upgrade plan and campaign length), so that each campaign is
// counted in one series only: the first five levels of a ten-level campaign are the five-level
// campaign of the same seed, and counting both would count the same fights twice. The fights of one
// level are the samples of its win rate (a campaign may fight a level several times).
struct SimulationSummary {
    struct Line {
        std::string Skill, Attack, Dodge, Watch, Upgrades;
        int Length = 0; // the campaign length of the series
        std::string Series;
        int Level = 0;
        bool Bonus = false; // the punching machine's level
        int Campaigns = 0;  // that played the level
        int Fights = 0;
        int Wins = 0;
        int Saves = 0; // wins of fights revived by the extra punch
        double WinRate = 0.0, Low = 0.0, High = 0.0;
        double MedianCoins = 0.0, MedianHealth = 0.0, MedianPower = 0.0, MedianSeconds = 0.0;
        // Shares of the hits earned, by grade: Perfect, Good, Normal, timed out.
        double HitShares[4] = {0.0, 0.0, 0.0, 0.0};
        double PlayerDodgeRate = 0.0; // of the enemy's blows
        double EnemyDodgeRate = 0.0;  // of the hits earned
        double DamagePerBlow = 0.0;   // mean of the enemy's blows that landed
        double MedianDamagePerFight = 0.0, MedianMaxHealth = 0.0;
        // Means per campaign of the coins the level's fights paid and of the coins spent on the upgrades
        // bought before them.
        double CoinsEarned = 0.0, CoinsSpent = 0.0;
        // Of the campaigns that won the level: the fights and game minutes from the start until that win.
        int WonBy = 0;
        double FightsToWin = 0.0, FightsToWin90 = 0.0, MinutesToWin = 0.0, MinutesToWin90 = 0.0;
    };

    // Where a series' win rate leaves the band the designer set: the first level outside it after a level
    // inside it (bonus levels, always won, are left out). Levels before the first one inside are the
    // run-up (a first level easier than the band is no break of the curve). A level's win rate may fall
    // outside by chance; the first whose whole 95 % interval lies outside is named as well.
    struct BandExit {
        std::string Series;
        int EnteredAt = 0;  // the first level inside the band; 0: none is
        int Level = 0;      // 0: the win rate stays inside up to LastLevel
        int ClearLevel = 0; // from EnteredAt on, the first level with its interval wholly outside; 0: none
        bool ClearBelow = false;
        int LastLevel = 0;
        int Above = 0, Below = 0; // ordinary levels above and below the band
        double WinRate = 0.0, Low = 0.0, High = 0.0;
    };

    std::vector<Line> Lines; // by series, then level
    int Campaigns = 0;
    int Unfinished = 0; // hit the cap of fights or game seconds before winning their levels
    int Failed = 0;     // the game did not run to its end
    int Fights = 0;
    bool HasBand = false;
    double BandLow = 0.0, BandHigh = 0.0;
    std::vector<BandExit> Exits;

    // Empty text or the error naming the missing column or bad cell.
    static std::string Of(const SimulationTables& tables, SimulationSummary& out);
    // The Wilson score interval of `wins` in `n` at 95 %.
    static void Wilson(int wins, int n, double& low, double& high);

    // Finds each series' first level outside [low, high].
    void SetBand(double low, double high);
    // The band's findings in one line per series; empty without a band.
    std::string BandText() const;
    std::string BandFinding(const BandExit& exit) const;

    std::string Csv() const;
    // A fixed-width table for the terminal.
    std::string Text() const;
};

} // namespace ringside
