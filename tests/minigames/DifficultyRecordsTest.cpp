/*
 * Checks that the shipped difficulty records load, and that a records file with a level taken out,
 * a field left out, cut-off JSON or no file at all is refused with an error that names the
 * culprit. Typed loaders are wrapped into one signature, so a single loop covers all the
 * mini-games listed. The first test calls the loaders directly on edited copies in a temporary
 * folder. The second runs the game itself on a copied assets folder and reads its exit status and
 * output.
 */
#include "minigames/AimMiniGame_difficulty.h"
#include "minigames/AimPundulumMiniGame_difficulty.h"
#include "minigames/CircleMiniGame_difficulty.h"
#include "minigames/LeftToRightMiniGame_difficulty.h"
#include "minigames/SwipeMiniGame_difficulty.h"
#include "platform/engine/AssetFile.h"
#include "support/GameRun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>

namespace ringside::testing {
namespace {

// Each mini-game's loader, reduced to "load this file and give back the error".
struct RecordsFile {
    const char* Name;
    std::function<std::string(const std::string&)> Load;
};

// Record is deduced from the loader's own signature and then hidden behind std::function. The
// parsed records go into a local vector that is dropped on return, so only the error text comes
// out.
template <typename Record>
std::function<std::string(const std::string&)> Loader(std::string (*load)(const std::string&,
                                                                          std::vector<Record>&)) {
    return [load](const std::string& path) {
        std::vector<Record> records;
        return load(path, records);
    };
}

const std::vector<RecordsFile>& ShippedFiles() {
    static const std::vector<RecordsFile> files = {
        {"aim_difficulty.json", Loader(&LoadAimMiniGameDifficulties)},
        {"pendulum_difficulty.json", Loader(&LoadAimPundulumMiniGameDifficulties)},
        {"circle_difficulty.json", Loader(&LoadCircleMiniGameDifficulties)},
        {"leftright_difficulty.json", Loader(&LoadLeftToRightMiniGameDifficulties)},
        {"swipe_difficulty.json", Loader(&LoadSwipeMiniGameDifficulties)},
    };
    return files;
}

// A level without its record would refuse every attempt asked at it, and the aiming phase would
// wait for ever; so every records file must cover all six levels.
TEST(DifficultyRecords, EveryRecordsFileWithoutOneLevelIsRefusedNamingTheLevel) {
    const std::string folder = TempFolder("records-levels");
    for (const RecordsFile& file : ShippedFiles()) {
        const std::string shipped = AssetFile::AssetsFolder() + "/minigames/" + file.Name;
        ASSERT_EQ(file.Load(shipped), "") << file.Name;
        for (const char* dropped : {"SuperEasy", "Hard", "Impossible"}) {
            // Parsed afresh on each pass, so the removals do not add up and only the level named
            // by dropped is taken out.
            nlohmann::json json = nlohmann::json::parse(std::ifstream(shipped));
            auto& records = json["records"];
            const auto it = std::find_if(records.begin(), records.end(),
                                         [&](const nlohmann::json& r) { return r["difficulty"] == dropped; });
            ASSERT_NE(it, records.end()) << file.Name << " " << dropped;
            // Needs a valid iterator: erasing end() is not allowed, hence the assertion before it.
            records.erase(it);
            const std::string path = folder + "/" + file.Name;
            // The temporary stream is closed at the end of this statement, so the whole text is
            // written before Load opens the file.
            std::ofstream(path) << json.dump();
            const std::string error = file.Load(path);
            EXPECT_NE(error.find(path), std::string::npos) << error;
            EXPECT_NE(error.find("records"), std::string::npos) << error;
            EXPECT_NE(error.find(std::string(dropped) + " has none"), std::string::npos) << error;
        }
    }
}

TEST(DifficultyRecords, BrokenOrMissingPendulumFileStopsStartUpWithOneLine) {
    struct Case {
        const char* Text; // null: the file is removed
        const char* Key;
    };
    // The first record lacks stickMaxSpeed, so the error must give its path with a zero-based
    // index, records.0; the second text breaks off inside the list.
    const Case cases[] = {
        {R"({ "records": [ { "difficulty": "Normal", "easeOption": "Linear" } ] })",
         "records.0.stickMaxSpeed"},
        {R"({ "records": [ )", "not valid JSON"},
        {nullptr, "pendulum_difficulty.json"},
    };
    for (const Case& c : cases) {
        const std::filesystem::path assets = TempFolder("pendulum-assets");
        // Should the folder still hold files from an earlier case, overwriting brings the shipped
        // ones back, so one case's damage does not leak into the next.
        std::filesystem::copy(AssetFile::AssetsFolder(), assets,
                              std::filesystem::copy_options::recursive |
                                  std::filesystem::copy_options::overwrite_existing);
        const auto file = assets / "minigames" / "pendulum_difficulty.json";
        if (c.Text) {
            std::ofstream(file) << c.Text;
        } else {
            std::filesystem::remove(file);
        }
        const GameRun run = RunGame("--headless --seconds 1 --data-dir " + TempFolder("pendulum-data") +
                                    " --assets-dir " + assets.string());
        EXPECT_EQ(run.Status, 2) << run.Output;
        EXPECT_NE(run.Output.find(file.string()), std::string::npos) << run.Output;
        EXPECT_NE(run.Output.find(c.Key), std::string::npos) << run.Output;
        // Exactly one newline in the whole output means the error is the only thing printed.
        EXPECT_EQ(std::count(run.Output.begin(), run.Output.end(), '\n'), 1) << run.Output;
    }
}

} // namespace
} // namespace ringside::testing
