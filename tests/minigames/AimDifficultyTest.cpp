/*
 * Checks the difficulty records of the aiming game at three levels: the shipped file, single
 * faults fed straight to the loader, and a broken file met by the real program at start-up. The
 * loader fills a list and returns an error text, which the tests search for the path, the key and
 * the expectation. The start-up test works on a copy of the assets, so the shipped file stays
 * untouched.
 */
#include "minigames/AimMiniGame_difficulty.h"
#include "platform/engine/AssetFile.h"
#include "support/GameRun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace ringside::testing {
namespace {

TEST(AimDifficultyFile, ShipsOneRecordPerLevelGettingHarderTowardsImpossible) {
    std::vector<AimMiniGame_difficulty> records;
    ASSERT_EQ(LoadAimMiniGameDifficulties("minigames/aim_difficulty.json", records), "");
    ASSERT_EQ(records.size(), 6u);
    for (std::size_t i = 0; i < records.size(); ++i) {
        // The position in the file must equal the enum value, because the lookup of Normal below
        // uses that value as an index.
        EXPECT_EQ(records[i].Difficulty, static_cast<DifficultyLevels>(i));
        if (i == 0) {
            continue;
        }
        const AimMiniGame_difficulty& easier = records[i - 1];
        const AimMiniGame_difficulty& harder = records[i];
        // The pulse length must shrink strictly at each level, while the bot values and the width
        // of the area may stay equal. Width is right minus left, so -1 and 1 give 2.
        EXPECT_LT(harder.MaxStepLength, easier.MaxStepLength) << i;
        EXPECT_GE(harder.PerfectBot, easier.PerfectBot) << i;
        EXPECT_GE(harder.GoodBot, easier.GoodBot) << i;
        EXPECT_GE(harder.RightBotMax.x - harder.LeftTopMax.x, easier.RightBotMax.x - easier.LeftTopMax.x)
            << i;
    }
    // A first fight at Normal should feel brisk.
    const AimMiniGame_difficulty& normal = records[static_cast<int>(DifficultyLevels::Normal)];
    EXPECT_GE(normal.MaxStepLength, 1.0f);
    EXPECT_LE(normal.MaxStepLength, 3.0f);
}

TEST(AimDifficultyFile, BadFileIsReportedWithFileKeyAndExpectation) {
    const std::string folder = TempFolder("aim-records");
    const std::string good =
        R"({ "difficulty": "Normal", "leftTopMax": [-1, 1], "rightBotMax": [1, -1], "maxStepLength": 2, )"
        R"("perfectBot": 0.8, "goodBot": 0.4 })";
    // Returns a changed copy, so faults do not pile up between cases. The searched text must occur
    // exactly as written in the good record; otherwise replace throws std::out_of_range.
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
    // Each entry has one fault. A goodBot of 0.9 against a perfectBot of 0.8, for example, breaks
    // a rule between two fields, so the expected key names the record and not a single field.
    const std::vector<Case> cases = {
        {"{ \"records\": [", "", "not valid JSON"},
        {"{}", "records", "a list"},
        {"{ \"records\": [" + withField("\"Normal\"", "\"Medium\"") + "] }", "records.0.difficulty",
         "a difficulty level"},
        {"{ \"records\": [" + good + ", " + good + "] }", "records.1.difficulty", "each level at most once"},
        {"{ \"records\": [" + withField("[-1, 1]", "[-1]") + "] }", "records.0.leftTopMax", ""},
        {"{ \"records\": [" + withField("\"maxStepLength\": 2", "\"maxStepLength\": 0") + "] }",
         "records.0.maxStepLength", "from 0.05 to 60 seconds, found 0"},
        {"{ \"records\": [" + withField("\"maxStepLength\": 2", "\"maxStepLength\": 1e9") + "] }",
         "records.0.maxStepLength", "found 1000000000"},
        {"{ \"records\": [" + withField("\"goodBot\": 0.4", "\"goodBot\": 0.9") + "] }", "records.0",
         "goodBot <= perfectBot"},
        {"{ \"records\": [" + withField("\"perfectBot\": 0.8, ", "") + "] }", "records.0.perfectBot",
         "a number"},
    };
    for (const Case& c : cases) {
        const std::string path = folder + "/aim.json";
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // the loader opens it. Each case overwrites the previous one.
        std::ofstream(path) << c.Text;
        // Starts with one record, so a failed load that cleared the list or added to it would
        // change the size checked below.
        std::vector<AimMiniGame_difficulty> records = {AimMiniGame_difficulty{}};
        const std::string error = LoadAimMiniGameDifficulties(path, records);
        EXPECT_NE(error.find(path), std::string::npos) << c.Text << " -> " << error;
        EXPECT_NE(error.find(c.Key), std::string::npos) << c.Text << " -> " << error;
        EXPECT_NE(error.find(c.Expected), std::string::npos) << c.Text << " -> " << error;
        EXPECT_EQ(records.size(), 1u) << "a failed load leaves the records alone";
    }
}

TEST(AimDifficultyFile, BrokenFileStopsStartUpWithOneLine) {
    const std::filesystem::path assets = TempFolder("aim-assets");
    std::filesystem::copy(AssetFile::AssetsFolder(), assets,
                          std::filesystem::copy_options::recursive |
                              std::filesystem::copy_options::overwrite_existing);
    const auto file = assets / "minigames" / "aim_difficulty.json";
    // Only the level is given, and the message is expected to name leftTopMax as the missing key.
    std::ofstream(file) << R"({ "records": [ { "difficulty": "Normal" } ] })";
    const GameRun run = RunGame("--headless --seconds 1 --data-dir " + TempFolder("aim-data") +
                                " --assets-dir " + assets.string());
    EXPECT_EQ(run.Status, 2) << run.Output;
    EXPECT_NE(run.Output.find(file.string()), std::string::npos) << run.Output;
    EXPECT_NE(run.Output.find("records.0.leftTopMax"), std::string::npos) << run.Output;
    // Counting newlines over the whole output shows that nothing else was printed before the
    // program stopped.
    EXPECT_EQ(std::count(run.Output.begin(), run.Output.end(), '\n'), 1) << run.Output;
}

} // namespace
} // namespace ringside::testing
