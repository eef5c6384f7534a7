/*
 * Tests the circle game's difficulty records from the file to program start-up: the shipped
 * values, the error text for broken files, and a headless run of the game on a broken file. The
 * loader fills a vector passed to it and hands back its error as text. Bad input is written to
 * temporary folders, so the shipped assets stay as they are.
 */
#include "minigames/CircleMiniGame_difficulty.h"
#include "platform/engine/AssetFile.h"
#include "support/GameRun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace ringside::testing {
namespace {

TEST(CircleDifficultyFile, ShipsOneRecordPerLevelGettingHarderTowardsImpossible) {
    std::vector<CircleMiniGame_difficulty> records;
    ASSERT_EQ(LoadCircleMiniGameDifficulties("minigames/circle_difficulty.json", records), "");
    ASSERT_EQ(records.size(), 6u);
    for (std::size_t i = 0; i < records.size(); ++i) {
        const CircleMiniGame_difficulty& r = records[i];
        // Records must stand in level order; the comparison with the previous record below relies
        // on it.
        EXPECT_EQ(r.Difficulty, static_cast<DifficultyLevels>(i));
        // The outer ring stays below full size, so holding on is never Perfect.
        EXPECT_LT(r.PerfectMinVec.y, 1.0f) << i;
        if (i == 0) {
            continue;
        }
        // A smaller SpeedZone value means faster growth, since it is the time taken from size 0 to
        // 1.
        const CircleMiniGame_difficulty& easier = records[i - 1];
        // Faster growth and a narrower Perfect band, in the worst draw as well as the best.
        EXPECT_LT(r.SpeedZone.y, easier.SpeedZone.y) << i;
        // The narrowest band a draw can give: lowest outer ring minus highest good ring. For
        // ranges [0.5, 0.6] and [0.8, 0.9] that is 0.8 - 0.6 = 0.2.
        EXPECT_LT(r.PerfectMinVec.x - r.GoodMinVec.y, easier.PerfectMinVec.x - easier.GoodMinVec.y) << i;
        // The widest band, from the opposite ends: 0.9 - 0.5 = 0.4 for the same ranges.
        EXPECT_LT(r.PerfectMinVec.y - r.GoodMinVec.x, easier.PerfectMinVec.y - easier.GoodMinVec.x) << i;
    }
}

TEST(CircleDifficultyFile, BadFileIsReportedWithFileKeyAndExpectation) {
    const std::string folder = TempFolder("circle-records");
    // Valid as it stands, so each case made from it breaks one rule only.
    const std::string good = R"({ "difficulty": "Normal", "speedZone": [1, 2], "badMinVec": [0.2, 0.3], )"
                             R"("goodMinVec": [0.5, 0.6], "perfectMinVec": [0.8, 0.9] })";
    // Replaces the first occurrence of `from`, which must be present in the record: otherwise find
    // gives npos and replace throws.
    auto withField = [&](const std::string& from, const std::string& to) {
        std::string record = good;
        record.replace(record.find(from), from.size(), to);
        return "{ \"records\": [" + record + "] }";
    };
    struct Case {
        std::string Text;
        std::string Key;
        std::string Expected;
    };
    // In the last case the good ring could be drawn at 0.25 while the inner one reaches 0.3. Two
    // fields are at odds there, so the key names the record and not a field.
    const std::vector<Case> cases = {
        {"{ \"records\": [", "", "not valid JSON"},
        {"{ \"records\": [" + good + ", " + good + "] }", "records.1.difficulty", "each level at most once"},
        {withField("\"Normal\"", "\"Medium\""), "records.0.difficulty", "a difficulty level"},
        {withField("\"speedZone\": [1, 2], ", ""), "records.0.speedZone", ""},
        {withField("[1, 2]", "[2, 1]"), "records.0.speedZone", "min <= max"},
        {withField("[0.8, 0.9]", "[0.8, 1.2]"), "records.0.perfectMinVec", "max <= 1"},
        {withField("[0.5, 0.6]", "[0.25, 0.6]"), "records.0", "rings in increasing order"},
    };
    for (const Case& c : cases) {
        const std::string path = folder + "/circle.json";
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // the loader opens the file.
        std::ofstream(path) << c.Text;
        // Starts with one record so that a failed load which cleared or appended would change the
        // size.
        std::vector<CircleMiniGame_difficulty> records = {CircleMiniGame_difficulty{}};
        const std::string error = LoadCircleMiniGameDifficulties(path, records);
        EXPECT_NE(error.find(path), std::string::npos) << c.Text << " -> " << error;
        EXPECT_NE(error.find(c.Key), std::string::npos) << c.Text << " -> " << error;
        EXPECT_NE(error.find(c.Expected), std::string::npos) << c.Text << " -> " << error;
        EXPECT_EQ(records.size(), 1u) << "a failed load leaves the records alone";
    }
}

TEST(CircleDifficultyFile, BrokenFileStopsStartUpWithOneLine) {
    const std::filesystem::path assets = TempFolder("circle-assets");
    std::filesystem::copy(AssetFile::AssetsFolder(), assets,
                          std::filesystem::copy_options::recursive |
                              std::filesystem::copy_options::overwrite_existing);
    const auto file = assets / "minigames" / "circle_difficulty.json";
    // Overwrites the copied file with a record that ends after speedZone, which makes badMinVec
    // the first key to be missed.
    std::ofstream(file) << R"({ "records": [ { "difficulty": "Normal", "speedZone": [1, 2] } ] })";
    const GameRun run = RunGame("--headless --seconds 1 --data-dir " + TempFolder("circle-data") +
                                " --assets-dir " + assets.string());
    EXPECT_EQ(run.Status, 2) << run.Output;
    EXPECT_NE(run.Output.find(file.string()), std::string::npos) << run.Output;
    EXPECT_NE(run.Output.find("records.0.badMinVec"), std::string::npos) << run.Output;
    EXPECT_EQ(std::count(run.Output.begin(), run.Output.end(), '\n'), 1) << run.Output;
}

} // namespace
} // namespace ringside::testing
