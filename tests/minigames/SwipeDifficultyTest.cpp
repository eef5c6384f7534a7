/*
 * Checks the loader of swipe dodge difficulty records from three sides. The shipped file is loaded
 * and its records compared with one another, then broken variants of one small valid record are
 * written to a temporary folder and loaded in turn. The last test leaves the loader alone and runs
 * the whole game on a copied assets folder holding a broken file, judging it by exit status and
 * output. The loader hands back its error text as the return value and fills the records through
 * its second argument.
 */
#include "minigames/SwipeMiniGame_difficulty.h"
#include "platform/engine/AssetFile.h"
#include "support/GameRun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace ringside::testing {
namespace {

TEST(SwipeDifficultyFile, ShipsOneRecordPerLevelWithShorterWindowsAndFewerHintsTowardsImpossible) {
    std::vector<SwipeMiniGame_difficulty> records;
    ASSERT_EQ(LoadSwipeMiniGameDifficulties("minigames/swipe_difficulty.json", records), "");
    // Fatal on purpose: the checks below index the vector by level, which needs all six records to
    // be there.
    ASSERT_EQ(records.size(), 6u);
    for (std::size_t i = 0; i < records.size(); ++i) {
        // A record's position must equal the numeric value of its level, so reordering the file
        // fails here even if its contents are otherwise right.
        EXPECT_EQ(records[i].Difficulty, static_cast<DifficultyLevels>(i));
        if (i > 0) {
            EXPECT_LT(records[i].MaxTimeOverride, records[i - 1].MaxTimeOverride) << i;
        }
    }
    // Below hard balance every dodge is Normal: a new player gets both hints; the top level none.
    const SwipeMiniGame_difficulty& normal = records[static_cast<int>(DifficultyLevels::Normal)];
    EXPECT_TRUE(normal.ShowArrow);
    EXPECT_TRUE(normal.ShowDirection);
    const SwipeMiniGame_difficulty& impossible = records[static_cast<int>(DifficultyLevels::Impossible)];
    EXPECT_FALSE(impossible.ShowArrow);
    EXPECT_FALSE(impossible.ShowDirection);
}

TEST(SwipeDifficultyFile, BadFileIsReportedWithFileKeyAndExpectation) {
    const std::string folder = TempFolder("swipe-records");
    const std::string good =
        R"({ "difficulty": "Normal", "maxTimeOverride": 4, "showArrow": true, "showDirection": false })";
    // Swaps the first occurrence of a fragment in a copy of the good record, so each case breaks
    // one thing. The fragment must occur in it, otherwise replace throws. For example, "4," to
    // "0," yields a maxTimeOverride of 0.
    auto withField = [&](const std::string& from, const std::string& to) {
        std::string record = good;
        record.replace(record.find(from), from.size(), to);
        return record;
    };
    struct Case {
        std::string Text;
        std::string Key;
        std::string Expected;
    };
    // Positions in the keys count from zero: with the good record listed twice, the repeat is
    // reported as records.1.difficulty.
    const std::vector<Case> cases = {
        {"{ \"records\": [", "", "not valid JSON"},
        {"{ \"records\": {} }", "records", "a list"},
        {"{ \"records\": [" + withField("\"Normal\"", "\"Medium\"") + "] }", "records.0.difficulty",
         "a difficulty level"},
        {"{ \"records\": [" + good + ", " + good + "] }", "records.1.difficulty", "each level at most once"},
        {"{ \"records\": [" + withField("4,", "0,") + "] }", "records.0.maxTimeOverride",
         "from 0.05 to 60 seconds"},
        // A window that never closes never decides the dodge.
        {"{ \"records\": [" + withField("4,", "1e9,") + "] }", "records.0.maxTimeOverride",
         "a dodge window from 0.05 to 60 seconds, found 1000000000"},
        {"{ \"records\": [" + withField("4,", "\"4\",") + "] }", "records.0.maxTimeOverride", "a number"},
        {"{ \"records\": [" + withField("true", "1") + "] }", "records.0.showArrow", ""},
        {"{ \"records\": [" + withField(", \"showDirection\": false", "") + "] }", "records.0.showDirection",
         ""},
    };
    for (const Case& c : cases) {
        const std::string path = folder + "/swipe.json";
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // the load; opening it also discards the previous case's text.
        std::ofstream(path) << c.Text;
        // Starting with one record exposes both a loader that clears the list before failing and
        // one that appends as it parses.
        std::vector<SwipeMiniGame_difficulty> records = {SwipeMiniGame_difficulty{}};
        const std::string error = LoadSwipeMiniGameDifficulties(path, records);
        EXPECT_NE(error.find(path), std::string::npos) << c.Text << " -> " << error;
        EXPECT_NE(error.find(c.Key), std::string::npos) << c.Text << " -> " << error;
        EXPECT_NE(error.find(c.Expected), std::string::npos) << c.Text << " -> " << error;
        EXPECT_EQ(records.size(), 1u) << "a failed load leaves the records alone";
    }
}

TEST(SwipeDifficultyFile, BrokenFileStopsStartUpWithOneLine) {
    const std::filesystem::path assets = TempFolder("swipe-assets");
    // The break is made in a copy, which keeps the shipped assets intact for the other tests.
    std::filesystem::copy(AssetFile::AssetsFolder(), assets,
                          std::filesystem::copy_options::recursive |
                              std::filesystem::copy_options::overwrite_existing);
    const auto file = assets / "minigames" / "swipe_difficulty.json";
    // The level and time are valid, so the first fault to report is the absent showArrow.
    std::ofstream(file) << R"({ "records": [ { "difficulty": "Hard", "maxTimeOverride": 3 } ] })";
    const GameRun run = RunGame("--headless --seconds 1 --data-dir " + TempFolder("swipe-data") +
                                " --assets-dir " + assets.string());
    EXPECT_EQ(run.Status, 2) << run.Output;
    EXPECT_NE(run.Output.find(file.string()), std::string::npos) << run.Output;
    EXPECT_NE(run.Output.find("records.0.showArrow"), std::string::npos) << run.Output;
    // Counts line ends over the whole output, so an extra log line or a second error fails too.
    EXPECT_EQ(std::count(run.Output.begin(), run.Output.end(), '\n'), 1) << run.Output;
}

} // namespace
} // namespace ringside::testing
