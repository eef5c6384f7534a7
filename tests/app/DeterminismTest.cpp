#include "platform/engine/AssetFile.h"
#include "support/GameRun.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;
using ringside::testing::GameRun;
using ringside::testing::RunGame;
using ringside::testing::TempFolder;

// Play-throughs recorded earlier (scripts/record-replays) replay to the state hash they ended on: a
// change that makes the same input play differently shows here. Recordings made with other assets are
// out of date rather than wrong, and are skipped with a note to record them again.
TEST(Determinism, CommittedPlayThroughsReplayToTheirRecordedHash) {
    const fs::path folder =
        fs::path(ringside::AssetFile::AssetsFolder()).parent_path() / "tests/app/recordings";
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.path().extension() == ".json") {
            files.push_back(entry.path());
        }
    }
    ASSERT_FALSE(files.empty()) << folder;
    std::string stale;
    for (const fs::path& file : files) {
        const GameRun run = RunGame("--headless --replay " + file.string() + " --data-dir " +
                                    TempFolder("determinism-" + file.stem().string()));
        if (run.Status == 2 && run.Output.find("other assets") != std::string::npos) {
            stale += " " + file.filename().string();
            continue;
        }
        EXPECT_EQ(run.Status, 0)
            << file << ": " << run.Output
            << "\nIf the game was meant to play differently now, run scripts/record-replays "
               "and commit the recordings.";
        EXPECT_NE(run.Output.find("final state hash matches"), std::string::npos)
            << file << ": " << run.Output;
    }
    if (!stale.empty()) {
        GTEST_SKIP() << "recorded with other assets, run scripts/record-replays:" << stale;
    }
}

} // namespace
