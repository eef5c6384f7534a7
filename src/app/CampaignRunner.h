#pragma once

#include "app/SimulationGrid.h"

#include <functional>
#include <string>
#include <vector>

namespace ringside {

// How each campaign's game runs: the binary, the video mode and the caps.
struct CampaignSettings {
    std::string Binary;     // the game's own executable
    std::string Ads;        // --ads of the game; empty: the headless default
    std::string Balance;    // --balance of the game: a file of what-if constants; empty: the game's own
    int MaxFights = 0;      // decided fights per campaign; 0: 3 per level and 10 more
    double MaxSeconds = 0;  // game seconds per campaign; 0: 200 per level and 600 more
    std::string WorkFolder; // each campaign gets a data folder and its files under it
};

struct CampaignResult {
    Campaign Setup;
    bool Finished = false; // won its levels within the cap
    int Fights = 0;
    int FinalLevel = 0;
    double GameSeconds = 0.0;
    std::vector<std::string> FightRows; // the game's fight CSV rows, without the header
    std::string Error;                  // the game's message when it did not run to its end
    int Status = 0;
};

// Runs every campaign as its own headless game process, at most `jobs` at once: a new one starts as soon
// as one ends, the longest campaigns first, so the cores share the work evenly whatever the lengths.
// A campaign whose game refuses its command line (status 2) stops the sweep with the game's message.
class CampaignRunner {
public:
    using Progress = std::function<void(int done, int total, int fights)>;

    // Results in the campaigns' order. An empty text, or why the processes could not be started.
    static std::string Run(const std::vector<Campaign>& campaigns, const CampaignSettings& settings, int jobs,
                           const Progress& progress, std::vector<CampaignResult>& results);

    // The game's command line for one campaign.
    static std::vector<std::string> Arguments(const Campaign& campaign, const CampaignSettings& settings);
};

} // namespace ringside
