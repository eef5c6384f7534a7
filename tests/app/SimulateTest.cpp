/*
 * Checks the balance simulator from two sides. Some tests call the interval arithmetic, the band
 * search and the chart writer directly; the others run the game's simulate and simulate merge
 * commands and read the CSV, PNG and HTML files left in a temporary folder. A run's exit status is
 * asserted before its files are read, because a failed run would make later mismatches
 * meaningless. Several tests compare whole tables byte for byte, so they depend on equal
 * parameters giving equal output, whether the grid is run at once or in shards. Refused input must
 * end with status 2 and a single line.
 */
#include "app/LineChart.h"
#include "app/SimulationSummary.h"
#include "support/GameRun.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using ringside::testing::CsvRow;
using ringside::testing::GameRun;
using ringside::testing::Lines;
using ringside::testing::ReadAll;
using ringside::testing::ReadCsv;
using ringside::testing::RunGame;
using ringside::testing::TempFolder;

TEST(Simulate, WilsonIntervalMatchesTheScoreFormula) {
    struct Case {
        int wins, n;
        double low, high;
    };
    // The expected bounds are those of a 95 % interval, z = 1.96. For 8 of 10, z²/n is 0.384, so
    // the centre is (0.8 + 0.192) / 1.384 = 0.7167 and the half width 0.2266, which gives 0.4902
    // to 0.9433. The 0 of 10 and 10 of 10 cases mirror each other and must stop at exactly 0 and 1
    // on their closed side.
    for (const Case& c : {Case{8, 10, 0.4902, 0.9433}, Case{0, 10, 0.0, 0.2775}, Case{10, 10, 0.7225, 1.0},
                          Case{50, 100, 0.4038, 0.5962}}) {
        // Both start outside the range of a probability, so a bound that Wilson left unwritten
        // cannot pass, not even where 0 is expected.
        double low = -1, high = -1;
        ringside::SimulationSummary::Wilson(c.wins, c.n, low, high);
        EXPECT_NEAR(low, c.low, 1e-4) << c.wins << "/" << c.n;
        EXPECT_NEAR(high, c.high, 1e-4) << c.wins << "/" << c.n;
    }
}

// Every legend entry is drawn inside the picture, however many series there are: the rows of legend text
// beside the plot are counted on the written PNG.
TEST(Simulate, LegendOfManySeriesFitsThePicture) {
    const std::string path = (fs::path(TempFolder("chart")) / "many.png").string();
    // The same file is overwritten for each count, so each picture has to be written and measured
    // before the next one is drawn.
    for (int count : {3, 28, 40}) {
        ringside::LineChart chart;
        chart.Title = "t";
        for (int i = 0; i < count; ++i) {
            chart.Lines.push_back({"series " + std::to_string(i), {{1, double(i)}, {2, double(i) + 1}}});
        }
        // The key entry takes a legend row of its own, which is why the count of rows below is one
        // more than the count of series.
        chart.Key.push_back({"dashed: Power", ringside::LineChart::Dash::Dashed});
        ASSERT_EQ(chart.WritePng(path), "");
        cairo_surface_t* png = cairo_image_surface_create_from_png(path.c_str());
        // Cairo reports an unreadable file through the status of the surface it returns, not
        // through a null pointer, so the status is checked before the pixels are used.
        ASSERT_EQ(cairo_surface_status(png), CAIRO_STATUS_SUCCESS);
        const int width = cairo_image_surface_get_width(png), height = cairo_image_surface_get_height(png);
        // Rows are stepped by the stride, in bytes, because cairo may pad a row beyond 4 bytes per
        // pixel.
        const int stride = cairo_image_surface_get_stride(png);
        const unsigned char* data = cairo_image_surface_get_data(png);
        int rows = 0;
        bool inRow = false;
        for (int y = 0; y < height; ++y) {
            bool dark = false;
            // The scan starts at x = 776 and runs to the right edge. It must stay on the legend's
            // text: if the chart's layout moves, this column has to move with it, or other marks
            // would be counted as rows.
            for (int x = 960 - 230 + 46; x < width && !dark; ++x) {
                const unsigned char* px = data + y * stride + 4 * x; // BGRA or BGRx
                dark = px[0] < 200 && px[1] < 200 && px[2] < 200;    // text, anti-aliased edges too
            }
            // A text row is counted where a dark pixel line follows a light one, so a line of text
            // many pixels high counts once. Two entries that touched or overlapped would merge
            // into one, and entries beyond the bottom edge would be missing; either makes the
            // total too small.
            rows += dark && !inRow ? 1 : 0;
            inRow = dark;
        }
        cairo_surface_destroy(png);
        EXPECT_EQ(rows, count + 1) << count << " series and a key entry";
    }
    ringside::LineChart::ReleaseFontCaches();
}

// The band names the first ordinary level outside it after one inside it, and the first whose whole
// interval is outside; an easy first level and the always-won bonus levels are not breaks of the curve.
TEST(Simulate, WinRateBandNamesTheFirstOrdinaryLevelOutsideItAfterOneInside) {
    ringside::SimulationSummary s;
    auto add = [&s](const std::string& series, int level, int wins, int fights, bool bonus = false) {
        ringside::SimulationSummary::Line l;
        l.Series = series;
        l.Level = level;
        l.Bonus = bonus;
        l.Wins = wins;
        l.Fights = fights;
        // The cast comes before the division, since 7 / 10 in integers would be 0. The number of
        // fights must not be zero.
        l.WinRate = static_cast<double>(wins) / fights;
        ringside::SimulationSummary::Wilson(wins, fights, l.Low, l.High);
        s.Lines.push_back(l);
    };
    add("a", 1, 10, 10);       // above: the run-up
    add("a", 2, 7, 10);        // inside
    add("a", 3, 10, 10, true); // a bonus level
    // 5 of 10 has the interval 0.237 to 0.763, which still reaches over the band's lower edge of
    // 0.6. The level therefore counts as an exit but not yet as a clear one.
    add("a", 4, 5, 10);        // below, within chance
    // 1 of 20 has the interval 0.009 to 0.236, wholly under 0.6, so this is the level where the
    // exit becomes clear.
    add("a", 5, 1, 20);        // below beyond chance
    add("b", 1, 20, 20);
    add("b", 2, 19, 20);
    // The band is set after the lines are added, because the exits are worked out from the lines
    // present. Series b has rates of 1.0 and 0.95, both above 0.9, so it gets an entry with
    // EnteredAt 0 and two levels above.
    s.SetBand(0.6, 0.9);
    ASSERT_EQ(s.Exits.size(), 2u);
    EXPECT_EQ(s.Exits[0].EnteredAt, 2);
    EXPECT_EQ(s.Exits[0].Level, 4);
    EXPECT_EQ(s.Exits[0].ClearLevel, 5);
    EXPECT_TRUE(s.Exits[0].ClearBelow);
    EXPECT_EQ(s.Exits[1].EnteredAt, 0);
    EXPECT_EQ(s.Exits[1].Above, 2);
    const std::string text = s.BandText();
    EXPECT_NE(text.find("a: leaves it at level 4 (inside from level 2): 50.0 %"), std::string::npos) << text;
    EXPECT_NE(text.find("b: never inside the band (levels 1-2: 2 above it, 0 below)"), std::string::npos)
        << text;
}

// The whole grid, and its two shards merged, give the same tables; the report stands on its own.
TEST(Simulate, SweepWritesTablesPlotsAndReportAndShardsMergeToTheSameTables) {
    const fs::path folder = TempFolder("simulate");
    // Two skills, one campaign length and two seeds make four campaigns. The shard and merge
    // checks below build on that number: each half of the split holds two.
    const std::string grid = "simulate --skills perfect,0.3 --levels 1 --seeds 2 --jobs 4";
    const GameRun whole = RunGame(grid + " --out " + (folder / "whole").string());
    ASSERT_EQ(whole.Status, 0) << whole.Output;
    EXPECT_NE(whole.Output.find("0 unfinished at the cap"), std::string::npos) << whole.Output;

    const std::string fights = ReadAll(folder / "whole" / "fights.csv");
    const std::string campaigns = ReadAll(folder / "whole" / "campaigns.csv");
    EXPECT_EQ(Lines(campaigns), 1 + 4);
    // Each campaign plays until it has won its level.
    EXPECT_GE(Lines(fights), 1 + 4);
    const std::string summary = ReadAll(folder / "whole" / "summary.csv");
    EXPECT_NE(summary.find("perfect,,,,,1,1,0,2,2,2,1.0000"), std::string::npos) << summary;
    for (const char* plot :
         {"win_rate.png", "coins.png", "upgrades.png", "fight_length.png", "fights_to_win.png",
          "minutes_to_win.png", "hits.png", "dodges.png", "enemy_damage.png", "coins_flow.png"}) {
        // A PNG file begins with one non-text byte followed by the letters PNG, hence the offset
        // of 1.
        EXPECT_EQ(ReadAll(folder / "whole" / plot).substr(1, 3), "PNG") << plot;
    }
    const std::string report = ReadAll(folder / "whole" / "report.html");
    // The report may not fetch images over the network. Together with the count of ten tags, one
    // for each plot named above, and the check for empty data, this shows that the plots are
    // embedded in the page.
    EXPECT_EQ(report.find("src=\"http"), std::string::npos);
    size_t images = 0;
    for (size_t at = report.find("<img"); at != std::string::npos; at = report.find("<img", at + 1)) {
        ++images;
    }
    EXPECT_EQ(images, 10u);
    EXPECT_NE(report.find("--skills perfect,0.3"), std::string::npos) << "the sweep's parameters";
    EXPECT_EQ(report.find("src=\"data:image/png;base64,\""), std::string::npos) << "an empty plot";

    for (const char* shard : {"1/2", "2/2"}) {
        // Only the shard number goes into the folder name, giving part1 and part2, since the slash
        // in 1/2 would make a subfolder.
        const GameRun part = RunGame(grid + " --shard " + shard + " --out " +
                                     (folder / ("part" + std::string(1, shard[0]))).string());
        ASSERT_EQ(part.Status, 0) << shard << ": " << part.Output;
    }
    EXPECT_EQ(Lines(ReadAll(folder / "part1" / "campaigns.csv")), 1 + 2);
    // The parts are passed in reverse order on purpose of the comparison: the merged tables must
    // equal those of the whole run, whichever part is named first.
    const GameRun merged = RunGame("simulate merge --out " + (folder / "merged").string() + " " +
                                   (folder / "part2").string() + " " + (folder / "part1").string());
    ASSERT_EQ(merged.Status, 0) << merged.Output;
    EXPECT_EQ(ReadAll(folder / "merged" / "fights.csv"), fights);
    EXPECT_EQ(ReadAll(folder / "merged" / "campaigns.csv"), campaigns);
    EXPECT_EQ(ReadAll(folder / "merged" / "summary.csv"), summary);
    EXPECT_NE(ReadAll(folder / "merged" / "report.html").find("--skills perfect,0.3"), std::string::npos)
        << "the merged report names the sweep, not only the merge command";

    // Parts that do not make one sweep are refused with one line naming the difference; a missing shard
    // is merged only when asked, and the report then says which is missing.
    const GameRun other =
        RunGame("simulate --skills perfect --levels 1 --seeds 3 --jobs 4 --shard 2/2 --out " +
                (folder / "other").string());
    ASSERT_EQ(other.Status, 0) << other.Output;
    const std::string merge = "simulate merge --out " + (folder / "refused").string() + " ";
    struct Case {
        std::string parts, expected;
    };
    // Each case breaks one condition of a merge: equal parameters, each shard once, no shard
    // absent, and the same split. The unsharded run has the right parameters but was not cut in
    // two, so it fails on the last.
    for (const Case& c : {
             Case{(folder / "part1").string() + " " + (folder / "other").string(),
                  "another sweep (--skills perfect,0.3 here, perfect there)"},
             Case{(folder / "part1").string() + " " + (folder / "part1").string(),
                  "shard 1/2 is given twice"},
             Case{(folder / "part1").string(), "shard 2/2 of the sweep is missing"},
             Case{(folder / "part1").string() + " " + (folder / "whole").string(),
                  "another split of the sweep"},
         }) {
        const GameRun run = RunGame(merge + c.parts);
        EXPECT_EQ(run.Status, 2) << c.parts << ": " << run.Output;
        EXPECT_EQ(Lines(run.Output), 1) << c.parts << ": " << run.Output;
        EXPECT_NE(run.Output.find(c.expected), std::string::npos) << c.parts << ": " << run.Output;
    }
    const GameRun partial = RunGame("simulate merge --partial --out " + (folder / "partial").string() + " " +
                                    (folder / "part2").string());
    ASSERT_EQ(partial.Status, 0) << partial.Output;
    EXPECT_EQ(Lines(ReadAll(folder / "partial" / "campaigns.csv")), 1 + 2);
    EXPECT_NE(ReadAll(folder / "partial" / "report.html").find("shard 1/2 of the sweep is missing"),
              std::string::npos);
}

// A five-level campaign is the first five levels of the ten-level campaign of its seed: each length is
// a series of its own, so that a level's row counts each campaign once and its interval is as wide as
// its independent fights make it.
TEST(Simulate, EachSummaryRowCountsEachCampaignOnce) {
    const fs::path out = fs::path(TempFolder("simulate-lengths")) / "out";
    const GameRun run =
        RunGame("simulate --skills 0.3 --levels 5,10 --seeds 3 --jobs 6 --out " + out.string());
    ASSERT_EQ(run.Status, 0) << run.Output;
    const std::vector<CsvRow> fights = ReadCsv(out / "fights.csv");
    std::map<std::string, CsvRow> rows; // by "length/level"
    for (const CsvRow& row : ReadCsv(out / "summary.csv")) {
        rows[row.at("campaign_levels") + "/" + row.at("level")] = row;
    }
    // Five rows for the short campaigns and ten for the long ones. Keying by level alone would let
    // the two lengths overwrite each other.
    ASSERT_EQ(rows.size(), 15u);
    for (const auto& [key, row] : rows) {
        // The row is recounted from the single fights. A lost level is fought again, so the number
        // of fights can exceed the three campaigns, while the set of distinct campaigns must stay
        // at three.
        int n = 0, wins = 0;
        std::map<std::string, int> campaigns;
        for (const CsvRow& f : fights) {
            if (f.at("campaign_levels") == row.at("campaign_levels") && f.at("level") == row.at("level")) {
                ++n;
                wins += f.at("result") == "won" ? 1 : 0;
                ++campaigns[f.at("campaign")];
            }
        }
        EXPECT_EQ(std::stoi(row.at("campaigns")), 3) << key;
        EXPECT_EQ(static_cast<int>(campaigns.size()), 3) << key;
        EXPECT_EQ(std::stoi(row.at("fights")), n) << key;
        EXPECT_EQ(std::stoi(row.at("wins")), wins) << key;
        double low = 0, high = 0;
        ringside::SimulationSummary::Wilson(wins, n, low, high);
        // The table holds four decimals, so rounding shifts a bound by at most 0.00005, which the
        // tolerance covers.
        EXPECT_NEAR(std::stod(row.at("win_rate_low95")), low, 1e-4) << key;
        EXPECT_NEAR(std::stod(row.at("win_rate_high95")), high, 1e-4) << key;
    }
    // The same seeds play the same first five levels in both lengths.
    for (int level = 1; level <= 5; ++level) {
        const CsvRow& shorter = rows.at("5/" + std::to_string(level));
        const CsvRow& longer = rows.at("10/" + std::to_string(level));
        for (const char* column : {"fights", "wins", "fights_to_win_median", "coins_earned_per_campaign"}) {
            EXPECT_EQ(shorter.at(column), longer.at(column)) << column << " level " << level;
        }
    }
    // Three of six fights at a level: the interval of six independent fights, not of twelve.
    bool halfOfSix = false;
    for (const auto& [key, row] : rows) {
        // Pooling both lengths would count the shared fights twice: 6 of 12 gives about 0.254 to
        // 0.746, a narrower interval than the 0.1876 to 0.8124 of 3 of 6. The flag makes the test
        // fail if no row has these counts, as the check would otherwise pass without comparing
        // anything.
        if (row.at("fights") == "6" && row.at("wins") == "3") {
            halfOfSix = true;
            EXPECT_EQ(row.at("win_rate_low95"), "0.1876") << key;
            EXPECT_EQ(row.at("win_rate_high95"), "0.8124") << key;
        }
    }
    EXPECT_TRUE(halfOfSix) << "no level with 3 of 6 fights won in this sweep any more";
}

// What-if constants: the committed defaults play every campaign as the game's own constants do, byte for
// byte; a doubled enemy damage is felt, and shards of other constants are not merged.
TEST(Simulate, BalanceFileOfTheDefaultsChangesNothingAndAnotherIsFeltAndKeptApart) {
    const fs::path folder = TempFolder("simulate-balance");
    const std::string grid =
        "simulate --skills 0.3,perfect --levels 3 --seeds 2 --watch 0,1 --ads finish --jobs 6";
    const std::string defaults = std::string(RINGSIDE_ASSETS_DIR) + "/balance/defaults.json";
    const fs::path doubled = folder / "doubled.json";
    // The stream is a temporary that closes at the end of this statement, so the file is complete
    // before a run reads it.
    std::ofstream(doubled) << R"({"enemy_damage": {"per_level": 16, "base": 16}})";
    for (const auto& [name, extra] :
         std::vector<std::pair<std::string, std::string>>{{"own", ""},
                                                          {"defaults", " --balance " + defaults},
                                                          {"doubled", " --balance " + doubled.string()}}) {
        const GameRun run = RunGame(grid + extra + " --out " + (folder / name).string());
        ASSERT_EQ(run.Status, 0) << name << ": " << run.Output;
    }
    for (const char* file : {"fights.csv", "campaigns.csv", "summary.csv"}) {
        EXPECT_EQ(ReadAll(folder / "defaults" / file), ReadAll(folder / "own" / file)) << file;
    }
    std::map<std::string, double> perBlow;
    for (const char* name : {"own", "doubled"}) {
        for (const CsvRow& row : ReadCsv(folder / name / "summary.csv")) {
            // One row of each run is compared, with skill, level and watch fixed, so the ratio
            // reflects the changed constants and not a different mix of fights. The other skill,
            // perfect, is left out.
            if (row.at("skill") == "0.3" && row.at("level") == "1" && row.at("watch") == "0") {
                perBlow[name] = std::stod(row.at("damage_per_blow"));
            }
        }
    }
    // The factor is 1.8 and not 2 to leave some slack around an exact doubling. If neither row was
    // found, both entries read 0 and the strict comparison fails.
    EXPECT_GT(perBlow["doubled"], 1.8 * perBlow["own"]) << perBlow["own"];

    // Even with --partial, which tolerates missing shards, differing constants are refused. The
    // first folder named is the one the message calls here, so swapping the two would swap 8 and
    // 16.
    const GameRun mixed = RunGame("simulate merge --partial --out " + (folder / "mixed").string() + " " +
                                  (folder / "own").string() + " " + (folder / "doubled").string());
    EXPECT_EQ(mixed.Status, 2) << mixed.Output;
    EXPECT_NE(mixed.Output.find("other balance constants (enemy_damage.base 8 here, 16 there)"),
              std::string::npos)
        << mixed.Output;
}

TEST(Simulate, CampaignAtItsCapIsReportedUnfinished) {
    const fs::path out = fs::path(TempFolder("simulate-cap")) / "out";
    // Three levels need at least three won fights, so a limit of one fight stops the campaign
    // whatever its result. Reaching the limit is an outcome to report, not an error, and the
    // status stays 0.
    const GameRun run =
        RunGame("simulate --skills perfect --levels 3 --seeds 1 --max-fights 1 --out " + out.string());
    ASSERT_EQ(run.Status, 0) << run.Output;
    EXPECT_NE(run.Output.find("1 fights in 1 campaigns; 1 unfinished at the cap"), std::string::npos)
        << run.Output;
    EXPECT_NE(ReadAll(out / "campaigns.csv").find(",3,0,1,2,"), std::string::npos)
        << ReadAll(out / "campaigns.csv");
}

TEST(Simulate, BadCommandLinesAndBrokenPartsGiveOneLineAndStatusTwo) {
    const fs::path folder = TempFolder("simulate-bad");
    fs::create_directories(folder / "broken");
    // This folder has both tables but no manifest, and the expected message names the manifest.
    // The missing manifest must thus be reported ahead of the faulty tables.
    std::ofstream(folder / "broken" / "fights.csv") << "campaign,nonsense\n";
    std::ofstream(folder / "broken" / "campaigns.csv") << "";
    const std::string out = " --out " + (folder / "out").string();
    struct Case {
        std::string args, expected;
    };
    // The expected text is the flag or the offending value, so a refusal for some other reason
    // does not pass. Several values are ones a lenient number parser would accept: 0x1 is
    // hexadecimal, 1e-400 is too small for a double, and nan slips through range checks written as
    // plain comparisons. In the grid case each option is within its own limit and only the product
    // is too large.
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
             Case{"simulate merge" + out + " " + (folder / "broken").string(), "manifest.json: no such file"},
             Case{"simulate --watch 1.5" + out, "--watch"},
             Case{"simulate --watch 0.3,nan" + out, "'nan'"},
             Case{"simulate --upgrades alternate,armour" + out, "'armour'"},
             Case{"simulate --target-win 0.9:0.6" + out, "--target-win"},
             Case{"simulate --target-win 60:90" + out, "--target-win"},
             Case{"simulate --balance " + (folder / "absent.json").string() + out, "does not exist"},
         }) {
        const GameRun run = RunGame(c.args);
        EXPECT_EQ(run.Status, 2) << c.args << ": " << run.Output;
        EXPECT_EQ(Lines(run.Output), 1) << c.args << ": " << run.Output;
        EXPECT_NE(run.Output.find(c.expected), std::string::npos) << c.args << ": " << run.Output;
    }
}

} // namespace
