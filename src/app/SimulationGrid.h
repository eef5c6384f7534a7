#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace ringside {

// One campaign of a sweep: a bot of one skill plays from a fresh data folder until it has won the
// first `Levels` levels or hits the cap. An empty mini-game name leaves the game's own choice; an empty
// watch chance or upgrade plan leaves the game's own player (videos watched as --ads finish, Health and
// Power in turn).
struct Campaign {
    int Id = 0; // position in the whole grid, the same in every shard
    std::string Skill;
    std::string Attack;
    std::string Dodge;
    std::string Watch;    // the game's --watch
    std::string Upgrades; // the game's --upgrades
    int Levels = 0;
    std::uint64_t Seed = 0;
};

// The sweep's grid: campaign lengths × skills × attack games × dodge games × watch chances × upgrade
// plans × seeds, in that order.
struct SimulationGrid {
    std::vector<std::string> Skills;
    std::vector<int> Levels;
    std::vector<std::string> Attacks{""};
    std::vector<std::string> Dodges{""};
    std::vector<std::string> Watch{""};
    std::vector<std::string> Upgrades{""};
    int Seeds = 1;
    std::uint64_t FirstSeed = 1;

    // The campaigns of shard `k` of `n` (1-based): every n-th of the grid, starting at the k-th, so
    // each shard holds a like share of long and short campaigns.
    std::vector<Campaign> Campaigns(int k = 1, int n = 1) const;
};

// "K/N" with 1 <= K <= N. Empty text or the error.
std::string ParseShard(const std::string& text, int& k, int& n);

} // namespace ringside
