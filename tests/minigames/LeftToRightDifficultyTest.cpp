/*
 * Checks the left-to-right records file from three sides: the shipped values, the loader's error
 * texts and the game's behaviour at start-up. The shipped file must hold one record per level in
 * level order, each harder than the one before. Broken texts are then made from one good record
 * and given to the loader, and finally the game is run on a copied assets folder with a damaged
 * file.
 */
#include "minigames/LeftToRightMiniGame_difficulty.h"
#include "platform/engine/AssetFile.h"
#include "support/GameRun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace ringside::testing {
namespace {

TEST(LeftToRightDifficultyFile, ShipsOneRecordPerLevelGettingHarderTowardsImpossible) {
    std::vector<LeftToRightMiniGame_difficulty> records;
    ASSERT_EQ(LoadLeftToRightMiniGameDifficulties("minigames/leftright_difficulty.json", records), "");
    ASSERT_EQ(records.size(), 6u);
    for (std::size_t i = 0; i < records.size(); ++i) {
        const LeftToRightMiniGame_difficulty& r = records[i];
        // Ties the file's order to the enum's values, which is what makes records[i - 1] the next
        // easier level below.
        EXPECT_EQ(r.Difficulty, static_cast<DifficultyLevels>(i));
        // Good is its own band on both sides of the perfect zone.
        EXPECT_GT(0.13f * r.GoodZoneZoneMaxScale.x, 0.14f * r.PerfectZoneMaxScale.y) << i;
        if (i == 0) {
            continue;
        }
        const LeftToRightMiniGame_difficulty& easier = records[i - 1];
        // The speed is the time one sweep takes, as a range from x to y, so a smaller value means
        // a faster stick. Only the upper ends are compared here; the lower ends are left free.
        EXPECT_LT(r.StickMaxSpeed.y, easier.StickMaxSpeed.y) << i;
        EXPECT_LT(r.PerfectZoneMaxScale.y, easier.PerfectZoneMaxScale.y) << i;
        EXPECT_LT(r.GoodZoneZoneMaxScale.y, easier.GoodZoneZoneMaxScale.y) << i;
    }
}

TEST(LeftToRightDifficultyFile, BadFileIsReportedWithFileKeyAndExpectation) {
    const std::string folder = TempFolder("leftright-records");
    const std::string good = R"({ "difficulty": "Hard", "easeOption": "InOutSine", "stickMaxSpeed": [1, 2], )"
                             R"("perfectZoneMaxScale": [1, 1.5], "goodZoneZoneMaxScale": [2, 3] })";
    // Replaces the first match in the good record and wraps the result as a list of one. The text
    // in from must occur exactly as written, since a failed find returns npos and replace then
    // throws. For example "[1, 2]" to "[0, 2]" changes only stickMaxSpeed.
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
    // In the second case the same level comes twice, and the error must point at the repeat, index
    // 1, not at the first record.
    const std::vector<Case> cases = {
        {"{}", "records", "a list"},
        {"{ \"records\": [" + good + ", " + good + "] }", "records.1.difficulty", "each level at most once"},
        {withField("\"InOutSine\"", "\"Wobbly\""), "records.0.easeOption", "an easing curve name"},
        {withField("[1, 2]", "[0, 2]"), "records.0.stickMaxSpeed", "0.05 <= min"},
        {withField("[1, 1.5]", "[1.5, 1]"), "records.0.perfectZoneMaxScale", "min <= max"},
        {withField(", \"goodZoneZoneMaxScale\": [2, 3]", ""), "records.0.goodZoneZoneMaxScale", ""},
    };
    for (const Case& c : cases) {
        const std::string path = folder + "/leftright.json";
        std::ofstream(path) << c.Text;
        // Starts with one default record, so a loader that cleared the vector or added to it
        // before failing would change the size.
        std::vector<LeftToRightMiniGame_difficulty> records = {LeftToRightMiniGame_difficulty{}};
        const std::string error = LoadLeftToRightMiniGameDifficulties(path, records);
        EXPECT_NE(error.find(path), std::string::npos) << c.Text << " -> " << error;
        EXPECT_NE(error.find(c.Key), std::string::npos) << c.Text << " -> " << error;
        EXPECT_NE(error.find(c.Expected), std::string::npos) << c.Text << " -> " << error;
        EXPECT_EQ(records.size(), 1u) << "a failed load leaves the records alone";
    }
}

TEST(LeftToRightDifficultyFile, BrokenFileStopsStartUpWithOneLine) {
    const std::filesystem::path assets = TempFolder("leftright-assets");
    std::filesystem::copy(AssetFile::AssetsFolder(), assets,
                          std::filesystem::copy_options::recursive |
                              std::filesystem::copy_options::overwrite_existing);
    const auto file = assets / "minigames" / "leftright_difficulty.json";
    // Opening the stream empties the copied file first, so this record without stickMaxSpeed is
    // all the game finds.
    std::ofstream(file) << R"({ "records": [ { "difficulty": "Easy", "easeOption": "Linear" } ] })";
    const GameRun run = RunGame("--headless --seconds 1 --data-dir " + TempFolder("leftright-data") +
                                " --assets-dir " + assets.string());
    EXPECT_EQ(run.Status, 2) << run.Output;
    EXPECT_NE(run.Output.find(file.string()), std::string::npos) << run.Output;
    EXPECT_NE(run.Output.find("records.0.stickMaxSpeed"), std::string::npos) << run.Output;
    EXPECT_EQ(std::count(run.Output.begin(), run.Output.end(), '\n'), 1) << run.Output;
}

} // namespace
} // namespace ringside::testing
