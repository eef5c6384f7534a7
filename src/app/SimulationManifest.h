#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace ringside {

// What made an output folder: the sweep's parameters and their digest, the digests of the program and
// of its data files, the balance constants the campaigns played with, and which shard of the sweep the
// folder holds. Merging reads it from every part and refuses parts that do not belong together.
struct SimulationManifest {
    static constexpr const char* File = "manifest.json";

    // The sweep's parameters by name, each a text or a list of texts as the command line gave them
    // after expansion ("all"), in a fixed order: what makes two shards parts of one sweep.
    std::vector<std::pair<std::string, std::string>> Sweep;
    std::string BinaryDigest, AssetsDigest;
    std::string BalanceFile;     // as given to --balance; empty: the game's own constants
    std::string BalanceDigest;   // of the file's bytes
    nlohmann::json Constants;    // what the campaigns played with, every constant listed
    std::string ConstantsDigest; // of the constants, whichever file gave them
    int ShardK = 1, ShardN = 1;
    int CampaignsInShard = 0;
    std::vector<std::string> MissingShards; // of a merge with --partial: "2/3"
    std::string TargetWin;                  // the report's win-rate band, "0.6:0.9"; empty: none

    // The digest of the sweep's parameters and of the constants.
    std::string SweepDigest() const;

    std::string Write(const std::string& folder) const;
    // Empty text or the error naming the file and what is wrong.
    static std::string Read(const std::string& folder, SimulationManifest& out);

    // Why `other` is not a part of the same sweep made by the same build with the same constants, in a
    // few words ("another sweep: skills 0.3 here, 0.2,0.8 there"); empty when it is.
    std::string Difference(const SimulationManifest& other) const;
    // The parameters as lines "name: value" for the report.
    std::vector<std::string> ParameterLines() const;
};

// A 64-digit hexadecimal digest of bytes, and of a file's bytes (empty with `error` set when unreadable).
std::string DigestOf(const std::string& bytes);
std::string DigestOfFile(const std::string& path, std::string& error);

} // namespace ringside
