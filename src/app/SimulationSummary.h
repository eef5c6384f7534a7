#pragma once

#include "app/SimulationTables.h"

#include <string>
#include <vector>

namespace ringside {

// The sweep's figures per series (skill, attack game, dodge game) and level: the win rate with its
// Wilson 95 % interval, the median coins after the fight, the median Health and Power levels, the
// median fight length; and how many campaigns hit their cap.
struct SimulationSummary {
    struct Line {
        std::string Skill, Attack, Dodge;
        int Level = 0;
        int Fights = 0;
        int Wins = 0;
        int Saves = 0; // wins of fights revived by the extra punch
        double WinRate = 0.0, Low = 0.0, High = 0.0;
        double MedianCoins = 0.0, MedianHealth = 0.0, MedianPower = 0.0, MedianSeconds = 0.0;
        std::string Series() const;
    };

    std::vector<Line> Lines; // by series, then level
    int Campaigns = 0;
    int Unfinished = 0; // hit the cap of fights or game seconds before winning their levels
    int Failed = 0;     // the game did not run to its end
    int Fights = 0;

    // Empty text or the error naming the missing column or bad cell.
    static std::string Of(const SimulationTables& tables, SimulationSummary& out);
    // The Wilson score interval of `wins` in `n` at 95 %.
    static void Wilson(int wins, int n, double& low, double& high);

    std::string Csv() const;
    // A fixed-width table for the terminal.
    std::string Text() const;
};

} // namespace ringside
