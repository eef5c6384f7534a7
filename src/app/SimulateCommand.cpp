/*
 * Plays a grid of campaigns, or merges the folders that sharded runs of one grid left behind.
 * RunSimulate turns the flags into a SimulationGrid, fills a manifest that describes the sweep,
 * and hands the campaigns to CampaignRunner; RunMerge reads tables and manifests back from disk
 * instead. Both paths end alike: PrepareOut, the tables, the manifest, then Report. Flags and
 * inputs are checked before the output folder is made, so a refused command leaves no results
 * there. Status 2 comes from Fail; 1 means that results could not be written or that the summary
 * counts failures.
 */
#include "app/SimulateCommand.h"

#include "app/AssetHash.h"
#include "app/AutoplayBot.h"
#include "app/CampaignRunner.h"
#include "app/FlagValues.h"
#include "app/GridChoice.h"
#include "app/SimulationGrid.h"
#include "app/SimulationManifest.h"
#include "app/SimulationReport.h"
#include "app/SimulationSummary.h"
#include "app/SimulationTables.h"
#include "app/WindowBot.h"
#include "platform/engine/AssetFile.h"
#include "platform/services/OutputFile.h"
#include "platform/services/Settings.h"
#include "progression/BalanceConstants.h"

#include <CLI/CLI.hpp>
#include <fmt/format.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <thread>
#include <unistd.h>

namespace ringside {
namespace {

namespace fs = std::filesystem;

// Upper bounds of the number flags; the whole grid is bounded too, before anything is allocated.
constexpr int kMaxSeeds = 100000;
constexpr int kMaxLevels = 10000;
constexpr int kMaxFights = 1000000;
constexpr double kMaxSeconds = 1e6;
constexpr int kMaxJobs = 1024;
// Compared with the product of the grid's axes, because flags within their own bounds can still
// multiply past it: 100000 seeds, 3 skills and 4 lengths make 1200000 campaigns.
constexpr std::uint64_t kMaxCampaigns = 1000000;

// Returns the exit status, so a caller can report and leave in one statement.
int Fail(const std::string& message) {
    std::fprintf(stderr, "ringside simulate: %s\n", message.c_str());
    return 2;
}

// Keeps empty items, so "a,,b" gives three and an empty text gives one empty item. AddList depends
// on this to refuse stray commas instead of dropping them.
std::vector<std::string> SplitList(const std::string& text) {
    std::vector<std::string> items;
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = text.find(',', start);
        items.push_back(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos) {
            return items;
        }
        start = comma + 1;
    }
}

// A comma list whose every item `accept` takes; the option's error names the first that it refuses.
CLI::Option* AddList(CLI::App& cli, const std::string& name, std::vector<std::string>& target,
                     const std::string& expected, const std::string& description,
                     std::function<bool(const std::string&)> accept) {
    // The callback runs during parse and holds the target by reference, so the vector must outlive
    // the parser's use; the other captures are copies because they are this function's parameters.
    CLI::Option* option = cli.add_option(
        name,
        [&target, name, expected, accept](const CLI::results_t& results) {
            const std::string text = results.empty() ? std::string() : results.back();
            std::vector<std::string> items = SplitList(text);
            for (const std::string& item : items) {
                // ValidationError is a ParseError, so the throw lands in the caller's parse
                // handler and ends in Fail.
                if (item.empty() || !accept(item)) {
                    throw CLI::ValidationError(name, "expected a comma list of " + expected + ", got " +
                                                         QuoteValue(item) + " in " + QuoteValue(text));
                }
            }
            // Reached once the whole list has passed, so a refused list leaves the target's
            // default as it was.
            target = std::move(items);
            return true;
        },
        description);
    option->type_name("LIST");
    return option;
}

// Starts at argv[0], which is the subcommand's slot here, and puts the program's name in front.
// The text is for the report: arguments are joined by bare spaces, without quoting.
std::string CommandLine(int argc, char** argv) {
    std::string line = "ringside";
    for (int i = 0; i < argc; ++i) {
        line += std::string(" ") + argv[i];
    }
    return line;
}

// On Linux this link leads to the running executable, whatever name or PATH entry started it.
// Empty on failure, which RunSimulate turns into an error since it has nothing to launch.
std::string SelfBinary() {
    std::error_code ec;
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : self.string();
}

// "LOW:HIGH" with 0 <= LOW <= HIGH <= 1.
std::string ParseBand(const std::string& text, double& low, double& high) {
    // Without a colon both halves stay empty, so the one test below covers a missing colon, a bad
    // number and a reversed pair. "0.6:0.9" and "0.7:0.7" pass; "0.9:0.6" is refused.
    const auto colon = text.find(':');
    const auto a = colon == std::string::npos ? std::nullopt : PlayerModel::ParseWatch(text.substr(0, colon));
    const auto b =
        colon == std::string::npos ? std::nullopt : PlayerModel::ParseWatch(text.substr(colon + 1));
    if (!a || !b || *a > *b) {
        return "expected LOW:HIGH, two win rates from 0 to 1 with LOW not above HIGH (0.6:0.9), got " +
               QuoteValue(text);
    }
    // Written on success alone; after an error the caller's values stand.
    low = *a;
    high = *b;
    return {};
}

// The comma depends on whether any text has gathered yet, so leading empty items leave no trace:
// "" and "a" join to "a".
std::string Join(const std::vector<std::string>& items) {
    std::string text;
    for (const std::string& item : items) {
        text += (text.empty() ? "" : ",") + item;
    }
    return text;
}

// Every balance constant the campaigns play with: the file's where it names one, else the defaults file's
// (today's values, which the formulas hold themselves).
std::string ConstantsOf(const std::string& file, nlohmann::json& out) {
    const std::string defaultsPath = AssetFile::AssetsFolder() + "/balance/defaults.json";
    // The defaults are loaded even when a file is given, because that file may name just a few
    // constants; without a file, `given` stays as constructed.
    BalanceConstants defaults, given;
    if (std::string error = BalanceConstants::Load(defaultsPath, defaults); !error.empty()) {
        return error;
    }
    if (!file.empty()) {
        if (std::string error = BalanceConstants::Load(file, given); !error.empty()) {
            return error;
        }
    }
    nlohmann::json constants = nlohmann::json::object();
    // Walks the whole Key enumeration, so a constant added there must also get a value in the
    // defaults file, or runs that do not name it stop with the error below.
    for (int i = 0; i < static_cast<int>(BalanceConstants::Key::Count); ++i) {
        const auto key = static_cast<BalanceConstants::Key>(i);
        const BalanceConstants::Name name = BalanceConstants::NameOf(key);
        const std::optional<double> value = given.Get(key) ? given.Get(key) : defaults.Get(key);
        if (!value) {
            return defaultsPath + ": key \"" + std::string(name.Group) + "." + std::string(name.Field) +
                   "\": expected today's value of the constant (missing)";
        }
        auto& slot = constants[std::string(name.Group)][std::string(name.Field)];
        // The JSON type matters because the dumped text is what gets digested: a whole number
        // prints as 5 when stored as an integer and as 5.0 when stored as a double.
        if (name.Integer) {
            slot = static_cast<std::int64_t>(*value);
        } else {
            slot = *value;
        }
    }
    out = std::move(constants);
    return {};
}

// Writes the summary, plots and report beside the tables and prints the summary table.
int Report(const std::string& out, const SimulationTables& tables, const SimulationManifest& manifest,
           const std::string& commandLine) {
    SimulationSummary summary;
    if (std::string error = SimulationSummary::Of(tables, summary); !error.empty()) {
        return Fail(error);
    }
    if (!manifest.TargetWin.empty()) {
        // The flag's own check has already refused a malformed band, so the returned error is not
        // read here. Text that does not parse would leave 0 and 1, a band no win rate falls
        // outside.
        double low = 0.0, high = 1.0;
        ParseBand(manifest.TargetWin, low, high);
        summary.SetBand(low, high);
    }
    if (std::string error = SimulationReport::Write(out, summary, manifest, commandLine); !error.empty()) {
        std::fprintf(stderr, "ringside simulate: %s\n", error.c_str());
        return 1;
    }
    // Results go to standard output, while errors and the progress bar go to standard error, so
    // the summary can be piped.
    std::printf("%s", summary.Text().c_str());
    std::printf("report: %s\n", (fs::path(out) / "report.html").string().c_str());
    // Failed campaigns give status 1 even though the tables and the report have been written.
    return summary.Failed > 0 ? 1 : 0;
}

// Shared by both commands and called just before the first write. The player's data folder goes to
// the check as one to keep clear of.
std::string PrepareOut(const std::string& out) {
    std::string noFolder; // without HOME there is no player's folder to keep clear of
    if (std::string error =
            OutputFile::CheckFolder("--out", out, {Settings::FolderFor(std::nullopt, noFolder)});
        !error.empty()) {
        return error;
    }
    std::error_code ec;
    // A folder that already exists is no error, so a run can write into the same place again.
    fs::create_directories(out, ec);
    if (ec) {
        return "--out: cannot create " + out + ": " + ec.message();
    }
    return {};
}

// Takes argv from the word "merge" on. Parts are read, compared and added one by one in memory,
// and the output folder is touched only after the last has passed.
int RunMerge(int argc, char** argv, const std::string& commandLine) {
    std::string out = "simulation", targetWin;
    std::vector<std::string> parts;
    bool partial = false;
    CLI::App cli{
        "Combines the output folders of `ringside simulate --shard K/N` runs of one sweep into one: the "
        "fight "
        "and campaign tables, the summary, the plots and the report, as one run of the whole grid writes "
        "them. Parts of other sweeps, builds or balance constants are refused, and so is a missing or "
        "doubled shard.",
        "ringside simulate merge"};
    AddText(cli, "--out", out, "a folder", "folder of the merged tables, summary, plots and report");
    cli.add_flag("--partial", partial,
                 "merge the shards given even when some are missing; the report names the missing ones");
    AddText(cli, "--target-win", targetWin, "LOW:HIGH",
            "the win-rate band of the report (default: the parts' own)", [](const std::string& v) {
                double low = 0, high = 0;
                return ParseBand(v, low, high).empty();
            });
    cli.add_option("parts", parts, "the shards' output folders")->required()->type_name("FOLDER");
    try {
        cli.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        // CallForHelp derives from ParseError, so its handler has to come first; exit prints the
        // help and returns 0.
        return cli.exit(e);
    } catch (const CLI::ParseError& e) {
        return Fail(std::string("merge: ") + e.what());
    }
    SimulationManifest first;
    std::map<int, std::string> shards; // K -> the part that holds it
    SimulationTables merged;
    for (const std::string& part : parts) {
        SimulationManifest manifest;
        if (std::string error = SimulationManifest::Read(part, manifest); !error.empty()) {
            return Fail("merge: " + error);
        }
        // The first part sets the sweep that the others must match. A path given twice takes this
        // branch twice, and the duplicate shard check below then stops it.
        if (part == parts.front()) {
            first = manifest;
        } else if (std::string difference = first.Difference(manifest); !difference.empty()) {
            return Fail("merge: " + part + " is not a shard of the sweep in " + parts.front() + ": " +
                        difference);
        }
        // A partial merge is written as shard 1/1, the same numbers as a full run, so its list of
        // missing shards is what tells the two apart.
        if (!manifest.MissingShards.empty()) {
            return Fail("merge: " + part + " is itself a partial merge; merge the shards' own folders");
        }
        // emplace keeps the earlier entry when the shard number is taken, which lets the message
        // name both folders.
        const auto [it, added] = shards.emplace(manifest.ShardK, part);
        if (!added) {
            return Fail(fmt::format("merge: shard {}/{} is given twice: {} and {}", manifest.ShardK,
                                    manifest.ShardN, it->second, part));
        }
        SimulationTables tables;
        if (std::string error = SimulationTables::Read(part, tables); !error.empty()) {
            return Fail("merge: " + error);
        }
        if (std::string error = merged.Add(tables, part); !error.empty()) {
            return Fail("merge: " + error);
        }
    }
    std::vector<std::string> missing;
    // Shards count from 1. With 1/3 and 3/3 given, this collects "2/3", which stops the merge
    // unless --partial was passed.
    for (int k = 1; k <= first.ShardN; ++k) {
        if (shards.count(k) == 0) {
            missing.push_back(fmt::format("{}/{}", k, first.ShardN));
        }
    }
    if (!missing.empty() && !partial) {
        return Fail(fmt::format("merge: shard{} {} of the sweep {} missing: give every shard's folder, or "
                                "--partial to merge the ones given",
                                missing.size() > 1 ? "s" : "", Join(missing),
                                missing.size() > 1 ? "are" : "is"));
    }
    SimulationManifest manifest = first;
    // The merged folder stands for the whole sweep, hence 1/1, with its campaigns counted from the
    // joined rows. The missing list stays empty for a complete merge.
    manifest.ShardK = manifest.ShardN = 1;
    manifest.CampaignsInShard = static_cast<int>(merged.Campaigns.Rows.size());
    manifest.MissingShards = missing;
    // Without the flag, the band of the first part, copied with its manifest, stays in force.
    if (!targetWin.empty()) {
        manifest.TargetWin = targetWin;
    }
    if (std::string error = PrepareOut(out); !error.empty()) {
        return Fail(error);
    }
    if (std::string error = merged.Write(out); !error.empty()) {
        std::fprintf(stderr, "ringside simulate: %s\n", error.c_str());
        return 1;
    }
    if (std::string error = manifest.Write(out); !error.empty()) {
        std::fprintf(stderr, "ringside simulate: %s\n", error.c_str());
        return 1;
    }
    return Report(out, merged, manifest, commandLine);
}

// One line on the terminal, redrawn as campaigns end.
void DrawProgress(int done, int total, int fights, double seconds) {
    constexpr int kWidth = 30;
    // Integer division rounds down: 3 of 12 campaigns fill 7 of 30 cells. An empty run shows a
    // full bar instead of dividing by zero.
    const int filled = total > 0 ? done * kWidth / total : kWidth;
    // Assumes the remaining campaigns take as long on average as those done: 3 of 12 after 60 s
    // leaves 60 * 9 / 3 = 180 s. Before the first one ends there is no rate, so it shows 0.
    const double eta = done > 0 ? seconds * (total - done) / done : 0.0;
    std::fprintf(stderr, "\r[%s%s] %d/%d campaigns, %d fights, %.0f s, about %.0f s left ",
                 std::string(filled, '#').c_str(), std::string(kWidth - filled, ' ').c_str(), done, total,
                 fights, seconds, eta);
    std::fflush(stderr);
}

} // namespace

// Handles the command from flags to exit status. The order matters: flags, grid size and digests
// are settled first, then the folders are made, then campaigns run, and the tables come last.
int RunSimulate(int argc, char** argv) {
    const std::string commandLine = CommandLine(argc, argv);
    if (argc > 1 && std::string(argv[1]) == "merge") {
        // Shifted by one so that "merge" takes the argv[0] slot, which the parser skips. The full
        // command line was captured before the shift, for the report.
        return RunMerge(argc - 1, argv + 1, commandLine);
    }
    SimulationGrid grid;
    // These defaults stand unless a flag replaces them; the option texts below repeat them and
    // must change with them.
    grid.Skills = {"0.2", "0.5", "0.8"};
    grid.Levels = {10};
    grid.Seeds = 10;
    // Collected as text first: lengths still need converting to numbers, and attack and dodge
    // lists may hold "all". An empty vector means that the flag was not given.
    std::vector<std::string> levels, attacks, dodges, watch, upgrades;
    std::string out = "simulation", ads, shard, balance, targetWin;
    // hardware_concurrency may return 0 when the count is unknown, and at least one job is needed.
    int jobs = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    // Zero stands for a cap that was not given, for both fights and seconds.
    int maxFights = 0;
    double maxSeconds = 0.0;

    CLI::App cli{
        "Plays a grid of headless campaigns (bot skills x campaign lengths x attack and dodge games x "
        "player models x seeds), each from a fresh data folder in a process of its own, and writes "
        "fights.csv (one row per fight), campaigns.csv, manifest.json (the sweep, the build, the balance "
        "constants, the shard), summary.csv and summary.txt (per series and level: win rate with a Wilson "
        "95 % interval, fights and minutes until the level is won, hits, dodges, enemy damage, coins), PNG "
        "plots and a self-contained report.html. A series is one cell of the grid, its campaign length "
        "included, so each campaign counts once.\n"
        "`ringside simulate merge --out DIR PART...` combines the folders of --shard runs of one sweep.",
        "ringside simulate"};
    AddList(cli, "--skills", grid.Skills,
            "bot skills (perfect, good, normal, random or a Perfect chance 0..1)",
            "bot skills to play, comma separated (default 0.2,0.5,0.8)",
            [](const std::string& v) { return BotSkill::Parse(v).has_value(); });
    AddList(cli, "--levels", levels, "positive level counts",
            "campaign lengths: each campaign plays until it has won this many levels (default 10)",
            [](const std::string& v) {
                // The number is parsed only to accept or refuse the item; the text is kept and
                // converted after parsing, where stoi can count on a positive value of at most
                // kMaxLevels.
                int n = 0;
                return ParsePositiveCount(v, "levels", kMaxLevels, n).empty();
            });
    AddPositiveCount(cli, "--seeds", grid.Seeds, "seeds", kMaxSeeds,
                     "campaigns per grid cell, seeds 1..N (default 10)");
    AddSeed(cli, "--first-seed", grid.FirstSeed, "the first seed (default 1)");
    // The help lists names from the same GridChoice tables that expand "all" later, so a game
    // added there shows up in both.
    auto names = [](const std::vector<std::string_view>& list) {
        std::string text = "all";
        for (std::string_view n : list) {
            text += ", " + std::string(n);
        }
        return text;
    };
    AddList(
        cli, "--attacks", attacks, "attack mini-games (" + names(GridChoice::AttackNames()) + ")",
        "attack mini-games to grid over, each picked as the game's --attack; all: every one (default: the "
        "game's own choice)",
        [](const std::string& v) { return v == "all" || GridChoice::AttackIndex(v).has_value(); });
    AddList(cli, "--dodges", dodges, "dodge mini-games (" + names(GridChoice::DodgeNames()) + ")",
            "dodge mini-games to grid over, each picked as the game's --dodge; all: every one (default: the "
            "game's own choice)",
            [](const std::string& v) { return v == "all" || GridChoice::DodgeIndex(v).has_value(); });
    // Checks the characters alone, not whether such a mode exists. An empty text passes and counts
    // as no --ads.
    auto name = [](const std::string& v) {
        return v.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_-") ==
               std::string::npos;
    };
    AddText(cli, "--ads", ads, "a video mode the game's --ads takes",
            "rewarded videos in every campaign, as the game's --ads (default: none ready)", name);
    AddList(cli, "--watch", watch, "chances from 0 to 1",
            "players' chances to watch each video they are offered, as the game's --watch, each a series; "
            "the videos watched finish unless --ads says otherwise (default: the game's own player: every "
            "window offer with --ads finish, none otherwise)",
            [](const std::string& v) { return PlayerModel::ParseWatch(v).has_value(); });
    AddList(cli, "--upgrades", upgrades, "upgrade plans (alternate, health, power, cheapest, none)",
            "players' upgrade plans, as the game's --upgrades, each a series (default: alternate)",
            [](const std::string& v) { return ParseUpgradePlan(v).has_value(); });
    AddText(cli, "--balance", balance, "a file of balance constants",
            "what-if constants for every campaign, from a JSON file laid out as assets/balance/defaults.json "
            "(which lists today's values); constants it leaves out keep today's");
    AddText(cli, "--target-win", targetWin, "LOW:HIGH",
            "a win-rate band (0.6:0.9): the report names each series' first level outside it",
            [](const std::string& v) {
                // Used for the check alone; the text itself travels in the manifest, and Report
                // parses it again.
                double low = 0, high = 0;
                return ParseBand(v, low, high).empty();
            });
    AddPositiveCount(cli, "--max-fights", maxFights, "fights", kMaxFights,
                     "cap per campaign in decided fights (default 3 x levels + 10); a campaign at the cap is "
                     "reported unfinished");
    AddPositiveNumber(cli, "--max-seconds", maxSeconds, "seconds", kMaxSeconds,
                      "cap per campaign in game seconds (default 200 x levels + 600)");
    AddPositiveCount(cli, "--jobs", jobs, "processes", kMaxJobs,
                     "campaigns run at once (default: one per core)");
    AddText(cli, "--shard", shard, "K/N",
            "play only shard K of N of the grid (every N-th campaign from the K-th)");
    AddText(cli, "--out", out, "a folder",
            "folder of the tables, summary, plots and report (default simulation)");
    try {
        cli.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return cli.exit(e);
    } catch (const CLI::ParseError& e) {
        return Fail(e.what());
    }
    if (!levels.empty()) {
        // Given lengths replace the default instead of joining it: "--levels 5,20" does not also
        // play 10.
        grid.Levels.clear();
        for (const std::string& l : levels) {
            grid.Levels.push_back(std::stoi(l));
        }
    }
    // "all" stands for every game the build has, in the grid's order.
    auto expand = [](const std::vector<std::string>& items, const std::vector<std::string_view>& every) {
        std::vector<std::string> out;
        for (const std::string& item : items) {
            // "all" expands where it stands and repeats are kept: with games a and b, "b,all"
            // becomes b, a, b.
            if (item == "all") {
                out.insert(out.end(), every.begin(), every.end());
            } else {
                out.push_back(item);
            }
        }
        return out;
    };
    if (!attacks.empty()) {
        grid.Attacks = expand(attacks, GridChoice::AttackNames());
    }
    if (!dodges.empty()) {
        grid.Dodges = expand(dodges, GridChoice::DodgeNames());
    }
    if (!watch.empty()) {
        grid.Watch = watch;
    }
    if (!upgrades.empty()) {
        grid.Upgrades = upgrades;
    }
    // Shard 1 of 1 is the whole grid, which is what runs without --shard.
    int k = 1, n = 1;
    if (!shard.empty()) {
        if (std::string error = ParseShard(shard, k, n); !error.empty()) {
            return Fail("--shard: " + error);
        }
    }
    // The limit applies to the whole grid, even when --shard plays a small part of it. The default
    // 3 skills, 1 length and 10 seeds make 30 campaigns when the other axes hold one entry each.
    if (const std::uint64_t size = static_cast<std::uint64_t>(grid.Levels.size()) * grid.Skills.size() *
                                   grid.Attacks.size() * grid.Dodges.size() * grid.Watch.size() *
                                   grid.Upgrades.size() * static_cast<std::uint64_t>(grid.Seeds);
        size > kMaxCampaigns) {
        return Fail(
            fmt::format("the grid holds {} campaigns; at most {} are played in one run (fewer --seeds, "
                        "--levels, --skills, --attacks, --dodges, --watch or --upgrades)",
                        size, kMaxCampaigns));
    }
    // Built only after the size check; k and n narrow the list to this shard's campaigns.
    const std::vector<Campaign> campaigns = grid.Campaigns(k, n);

    CampaignSettings settings;
    settings.Binary = SelfBinary();
    if (settings.Binary.empty()) {
        return Fail("cannot find this program's own file to start the campaigns");
    }
    // Has to come before the settings and the manifest take their copies of `ads`, so that the
    // campaigns and the recorded sweep agree.
    if (!watch.empty() && ads.empty()) {
        ads = "finish"; // the players choose which videos to watch; those they watch finish
    }
    settings.Ads = ads;
    SimulationManifest manifest;
    auto list = [](const std::vector<std::string>& items) {
        return items.size() == 1 && items[0].empty() ? std::string() : Join(items);
    };
    std::vector<std::string> lengths;
    for (int l : grid.Levels) {
        lengths.push_back(std::to_string(l));
    }
    // Holds what defines the campaigns of the sweep. The job count and output folder stay out, and
    // the shard has its own fields, so runs that differ in those alone describe the same sweep.
    // Caps left at 0 are stored as empty text.
    manifest.Sweep = {{"skills", Join(grid.Skills)},
                      {"levels", Join(lengths)},
                      {"seeds", std::to_string(grid.Seeds)},
                      {"first-seed", std::to_string(grid.FirstSeed)},
                      {"attacks", list(grid.Attacks)},
                      {"dodges", list(grid.Dodges)},
                      {"watch", list(grid.Watch)},
                      {"upgrades", list(grid.Upgrades)},
                      {"ads", ads},
                      {"max-fights", maxFights > 0 ? std::to_string(maxFights) : ""},
                      {"max-seconds", maxSeconds > 0 ? fmt::format("{}", maxSeconds) : ""}};
    manifest.ShardK = k;
    manifest.ShardN = n;
    manifest.CampaignsInShard = static_cast<int>(campaigns.size());
    manifest.TargetWin = targetWin;
    if (!balance.empty()) {
        std::error_code ec;
        // Made absolute so that the path does not hang on the working directory of whichever
        // process opens it; the manifest keeps the path as typed. If that fails, the typed path is
        // used.
        const fs::path absolute = fs::absolute(balance, ec);
        settings.Balance = ec ? balance : absolute.lexically_normal().string();
        manifest.BalanceFile = balance;
    }
    // Runs without --balance as well: the empty path then yields the defaults, so the manifest
    // records the full set of constants either way.
    if (std::string error = ConstantsOf(settings.Balance, manifest.Constants); !error.empty()) {
        return Fail("--balance: " + error);
    }
    manifest.ConstantsDigest = DigestOf(manifest.Constants.dump());
    // One error text is shared by the digests and read once below, before any folder is made.
    std::string digestError;
    if (!settings.Balance.empty()) {
        manifest.BalanceDigest = DigestOfFile(settings.Balance, digestError);
    }
    manifest.BinaryDigest = DigestOfFile(settings.Binary, digestError);
    manifest.AssetsDigest = AssetHash::Of(AssetFile::AssetsFolder(), digestError);
    if (!digestError.empty()) {
        return Fail(digestError);
    }
    if (std::string error = PrepareOut(out); !error.empty()) {
        return Fail(error);
    }
    // mkdtemp overwrites the six X characters in place, so it needs a writable string, and creates
    // a folder under a unique name. Simultaneous runs thus get separate work folders, and the path
    // is usable only after the call.
    std::string work = (fs::temp_directory_path() / "ringside-simulate-XXXXXX").string();
    if (::mkdtemp(work.data()) == nullptr) {
        return Fail("cannot create a work folder under " + fs::temp_directory_path().string());
    }
    settings.WorkFolder = work;

    // Zeros pass through as "not given". By the option texts, the default caps for a campaign of
    // 10 levels are then 40 fights and 2600 game seconds.
    settings.MaxFights = maxFights;
    settings.MaxSeconds = maxSeconds;
    std::vector<CampaignResult> results;
    // The bar redraws itself with carriage returns, which would clutter a log, so it is drawn only
    // when standard error is a terminal.
    const bool terminal = ::isatty(2) != 0;
    // A steady clock keeps the estimate and the final rate right when the system time is changed
    // during a run.
    const auto start = std::chrono::steady_clock::now();
    auto elapsed = [&] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    };
    const std::string error = CampaignRunner::Run(
        campaigns, settings, jobs,
        [&](int done, int total, int fights) {
            if (terminal) {
                DrawProgress(done, total, fights, elapsed());
            }
        },
        results);
    if (terminal) {
        // Ends the redrawn line, so that later messages do not start in the middle of it.
        std::fprintf(stderr, "\n");
    }
    std::error_code ec;
    // Comes before the error check so that a failed run also clears its work folder. The error
    // code is not read: leftovers do not spoil the results.
    fs::remove_all(work, ec);
    if (!error.empty()) {
        return Fail(error);
    }
    // Taken before the tables and the report are written, so the printed rate covers the campaigns
    // and the cleanup, not the reporting.
    const double wall = elapsed();
    int fights = 0;
    for (const CampaignResult& r : results) {
        fights += r.Fights;
    }
    const SimulationTables tables = SimulationTables::From(results);
    // From here on, a failed write gives status 1 and stops, without removing what was already
    // written.
    if (std::string writeError = tables.Write(out); !writeError.empty()) {
        std::fprintf(stderr, "ringside simulate: %s\n", writeError.c_str());
        return 1;
    }
    if (std::string writeError = manifest.Write(out); !writeError.empty()) {
        std::fprintf(stderr, "ringside simulate: %s\n", writeError.c_str());
        return 1;
    }
    // Kept instead of returned at once, so that the throughput line below is printed even when
    // campaigns failed.
    const int status = Report(out, tables, manifest, commandLine);
    // Fights are summed over all jobs, so the rate is that of the whole run: 300 fights in 60 s
    // print as 5.0 per second, however many ran at once.
    std::printf("%zu campaigns, %d fights in %.1f s wall on %d jobs: %.1f fights per second\n",
                results.size(), fights, wall, jobs, wall > 0 ? fights / wall : 0.0);
    return status;
}

} // namespace ringside
