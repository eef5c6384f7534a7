#include "platform/engine/AssetFile.h"
#include "support/GameRun.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

namespace {

using ringside::testing::GameRun;
using ringside::testing::RunGame;
using ringside::testing::TempFolder;

double ClockOf(const std::string& output, const std::string& text) {
    const std::regex line(R"(\[\s*([0-9.]+)\] )" + text + "\n");
    std::smatch match;
    if (std::regex_search(output, match, line)) {
        return std::stod(match[1]);
    }
    return -1.0;
}

TEST(App, RoundOpensAndReachesAimingOneAndATenthSecondsAfterTheTap) {
    const auto data = TempFolder("round");
    const GameRun run =
        RunGame("--headless --autoplay perfect --seconds 2.5 --log --summary --data-dir " + data);
    ASSERT_EQ(run.Status, 0) << run.Output;
    const double start = ClockOf(run.Output, "StartNewGame");
    const double aiming = ClockOf(run.Output, "StartAiming");
    ASSERT_GT(start, 0.0) << run.Output;
    EXPECT_NEAR(aiming - start, 1.1, 1.0 / 60.0 + 1e-3);
    EXPECT_NEAR(ClockOf(run.Output, "state: Aiming"), aiming, 1e-9);
    EXPECT_NE(run.Output.find("\"state\": \"Aiming\""), std::string::npos) << run.Output;
}

TEST(App, TwoRunsWithTheSameSeedPrintTheSameLog) {
    const std::string args = "--headless --autoplay random --seconds 4 --log --seed 7 --data-dir ";
    const GameRun a = RunGame(args + TempFolder("same-a"));
    const GameRun b = RunGame(args + TempFolder("same-b"));
    EXPECT_EQ(a.Status, 0);
    EXPECT_EQ(a.Output, b.Output);
}

TEST(App, BadCommandLinesGiveOneLineAndStatusTwo) {
    for (const std::string args : {"--no-such-flag", "--autoplay sometimes", "--autoplay 1.5", "--seconds -3",
                                   "--fights zero", "--assets-dir /no/such/folder"}) {
        const GameRun run = RunGame("--headless " + args);
        EXPECT_EQ(run.Status, 2) << args << ": " << run.Output;
        EXPECT_EQ(std::count(run.Output.begin(), run.Output.end(), '\n'), 1) << args << ": " << run.Output;
    }
}

TEST(App, BrokenAssetStopsStartUpNamingFileAndKey) {
    const std::filesystem::path assets = TempFolder("assets");
    std::filesystem::copy(ringside::AssetFile::AssetsFolder(), assets,
                          std::filesystem::copy_options::recursive |
                              std::filesystem::copy_options::overwrite_existing);
    const auto fight = assets / "scenes" / "fight.json";
    std::string text;
    {
        std::ifstream in(fight);
        text.assign(std::istreambuf_iterator<char>(in), {});
    }
    struct Case {
        std::string from, to, expected;
    };
    const std::vector<Case> cases = {
        {"\"hitsCount\": 3", "\"hitsCount\": \"three\"", "controller.hitsCount"},
        {"\"stickRange\": [-387, 387]", "\"stickRange\": [-387]", "controller.stickRange"},
        {"\"startDifficulty\": \"Normal\"", "\"startDifficulty\": \"Medium\"", "controller.startDifficulty"},
        {"{", "{{", "not valid JSON"},
    };
    for (const Case& c : cases) {
        std::string broken = text;
        const auto at = broken.find(c.from);
        ASSERT_NE(at, std::string::npos) << c.from;
        broken.replace(at, c.from.size(), c.to);
        std::ofstream(fight) << broken;
        const GameRun run = RunGame("--headless --seconds 1 --assets-dir " + assets.string());
        EXPECT_EQ(run.Status, 2) << run.Output;
        EXPECT_NE(run.Output.find(fight.string()), std::string::npos) << run.Output;
        EXPECT_NE(run.Output.find(c.expected), std::string::npos) << run.Output;
        EXPECT_EQ(std::count(run.Output.begin(), run.Output.end(), '\n'), 1) << run.Output;
    }
}

} // namespace
