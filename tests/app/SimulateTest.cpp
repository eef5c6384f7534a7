#include "app/SimulationSummary.h"
#include "support/GameRun.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;
using ringside::testing::GameRun;
using ringside::testing::RunGame;
using ringside::testing::TempFolder;

std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

int Lines(const std::string& text) {
    return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

TEST(Simulate, WilsonIntervalMatchesTheScoreFormula) {
    struct Case {
        int wins, n;
        double low, high;
    };
    for (const Case& c : {Case{8, 10, 0.4902, 0.9433}, Case{0, 10, 0.0, 0.2775}, Case{10, 10, 0.7225, 1.0},
                          Case{50, 100, 0.4038, 0.5962}}) {
        double low = -1, high = -1;
        ringside::SimulationSummary::Wilson(c.wins, c.n, low, high);
        EXPECT_NEAR(low, c.low, 1e-4) << c.wins << "/" << c.n;
        EXPECT_NEAR(high, c.high, 1e-4) << c.wins << "/" << c.n;
    }
}

// The whole grid, and its two shards merged, give the same tables; the report stands on its own.
TEST(Simulate, SweepWritesTablesPlotsAndReportAndShardsMergeToTheSameTables) {
    const fs::path folder = TempFolder("simulate");
    const std::string grid = "simulate --skills perfect,0.3 --levels 1 --seeds 2 --jobs 4";
    const GameRun whole = RunGame(grid + " --out " + (folder / "whole").string());
    ASSERT_EQ(whole.Status, 0) << whole.Output;
    EXPECT_NE(whole.Output.find("0 unfinished at the cap"), std::string::npos) << whole.Output;

    const std::string fights = ReadText(folder / "whole" / "fights.csv");
    const std::string campaigns = ReadText(folder / "whole" / "campaigns.csv");
    EXPECT_EQ(Lines(campaigns), 1 + 4);
    // Each campaign plays until it has won its level.
    EXPECT_GE(Lines(fights), 1 + 4);
    const std::string summary = ReadText(folder / "whole" / "summary.csv");
    EXPECT_NE(summary.find("perfect,,,1,2,2,1.0000"), std::string::npos) << summary;
    for (const char* plot : {"win_rate.png", "coins.png", "upgrades.png", "fight_length.png"}) {
        EXPECT_EQ(ReadText(folder / "whole" / plot).substr(1, 3), "PNG") << plot;
    }
    const std::string report = ReadText(folder / "whole" / "report.html");
    EXPECT_EQ(report.find("src=\"http"), std::string::npos);
    size_t images = 0;
    for (size_t at = report.find("<img"); at != std::string::npos; at = report.find("<img", at + 1)) {
        ++images;
    }
    EXPECT_EQ(images, 4u);
    EXPECT_EQ(report.find("src=\"data:image/png;base64,\""), std::string::npos) << "an empty plot";

    for (const char* shard : {"1/2", "2/2"}) {
        const GameRun part = RunGame(grid + " --shard " + shard + " --out " +
                                     (folder / ("part" + std::string(1, shard[0]))).string());
        ASSERT_EQ(part.Status, 0) << shard << ": " << part.Output;
    }
    EXPECT_EQ(Lines(ReadText(folder / "part1" / "campaigns.csv")), 1 + 2);
    const GameRun merged = RunGame("simulate merge --out " + (folder / "merged").string() + " " +
                                   (folder / "part2").string() + " " + (folder / "part1").string());
    ASSERT_EQ(merged.Status, 0) << merged.Output;
    EXPECT_EQ(ReadText(folder / "merged" / "fights.csv"), fights);
    EXPECT_EQ(ReadText(folder / "merged" / "campaigns.csv"), campaigns);
    EXPECT_EQ(ReadText(folder / "merged" / "summary.csv"), summary);

    // The same shard twice would count its campaigns twice.
    const GameRun twice = RunGame("simulate merge --out " + (folder / "twice").string() + " " +
                                  (folder / "part1").string() + " " + (folder / "part1").string());
    EXPECT_EQ(twice.Status, 2) << twice.Output;
    EXPECT_NE(twice.Output.find("also in another part"), std::string::npos) << twice.Output;
}

TEST(Simulate, CampaignAtItsCapIsReportedUnfinished) {
    const fs::path out = fs::path(TempFolder("simulate-cap")) / "out";
    const GameRun run =
        RunGame("simulate --skills perfect --levels 3 --seeds 1 --max-fights 1 --out " + out.string());
    ASSERT_EQ(run.Status, 0) << run.Output;
    EXPECT_NE(run.Output.find("1 fights in 1 campaigns; 1 unfinished at the cap"), std::string::npos)
        << run.Output;
    EXPECT_NE(ReadText(out / "campaigns.csv").find(",3,0,1,2,"), std::string::npos)
        << ReadText(out / "campaigns.csv");
}

TEST(Simulate, BadCommandLinesAndBrokenPartsGiveOneLineAndStatusTwo) {
    const fs::path folder = TempFolder("simulate-bad");
    fs::create_directories(folder / "broken");
    std::ofstream(folder / "broken" / "fights.csv") << "campaign,nonsense\n";
    std::ofstream(folder / "broken" / "campaigns.csv") << "";
    const std::string out = " --out " + (folder / "out").string();
    struct Case {
        std::string args, expected;
    };
    for (const Case& c : {
             Case{"simulate --skills 0.2,,0.5" + out, "--skills"},
             Case{"simulate --skills fast" + out, "'fast'"},
             Case{"simulate --levels 0" + out, "--levels"},
             Case{"simulate --seeds -1" + out, "--seeds"},
             Case{"simulate --jobs 0" + out, "--jobs"},
             // Bounds are checked before the grid is built.
             Case{"simulate --seeds 2147483647" + out,
                  "--seeds: expected a whole number of seeds from 1 to 100000"},
             Case{"simulate --skills 0x1" + out, "'0x1'"},
             Case{"simulate --skills 1e-400" + out, "'1e-400'"},
             Case{"simulate --max-seconds 1e308" + out, "--max-seconds"},
             Case{"simulate --seeds 100000 --levels 1,2,3,4" + out, "the grid holds 1200000 campaigns"},
             Case{"simulate --shard 3/2" + out, "--shard"},
             Case{"simulate --shard half" + out, "--shard"},
             Case{"simulate --no-such-flag" + out, "--no-such-flag"},
             Case{"simulate merge" + out, "parts"},
             Case{"simulate merge" + out + " " + (folder / "absent").string(), "no such file"},
             Case{"simulate merge" + out + " " + (folder / "broken").string(), "header"},
         }) {
        const GameRun run = RunGame(c.args);
        EXPECT_EQ(run.Status, 2) << c.args << ": " << run.Output;
        EXPECT_EQ(Lines(run.Output), 1) << c.args << ": " << run.Output;
        EXPECT_NE(run.Output.find(c.expected), std::string::npos) << c.args << ": " << run.Output;
    }
}

} // namespace
