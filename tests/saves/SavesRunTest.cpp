#include "platform/engine/World.h"
#include "platform/services/Settings.h"
#include "platform/services/TamperStore.h"
#include "saves/GameServices.h"
#include "saves/PlayerSaves.h"
#include "services/ServiceTestSupport.h"
#include "support/GameRun.h"
#include "support/StoreChild.h"

#include <algorithm>
#include <chrono>
#include <random>
#include <regex>
#include <thread>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace ringside {
namespace {

using servicetest::EnvironmentGuard;
using servicetest::ReadBytes;
using servicetest::TempFolder;
using servicetest::WriteBytes;
using testing::LastReport;
using testing::ReadReport;
using testing::RunGame;
using testing::StartStoreChild;

// The summary's "level" and "coins".
std::pair<int, int> LevelAndCoins(const std::string& output) {
    std::smatch match;
    if (!std::regex_search(output, match, std::regex(R"("level": (-?\d+), "coins": (-?\d+))"))) {
        ADD_FAILURE() << "no summary in: " << output;
        return {-1, -1};
    }
    return {std::stoi(match[1]), std::stoi(match[2])};
}

TEST(SavesRun, ASecondRunStartsFromWhatTheFirstStored) {
    TempFolder data;
    EnvironmentGuard noKeyOverride("RINGSIDE_STORE_KEY", std::nullopt);
    const std::string dataDir = " --data-dir " + data.Path();

    const auto first = RunGame("--headless --autoplay perfect --seconds 15 --summary" + dataDir);
    ASSERT_EQ(first.Status, 0) << first.Output;
    const auto [level, coins] = LevelAndCoins(first.Output);
    Settings settings;
    ASSERT_EQ(settings.Load(data.Path()), "");
    {
        TamperStore store;
        ASSERT_EQ(store.Open(settings), "");
        EXPECT_TRUE(store.GetFlag("FirstEnter"));
        EXPECT_EQ(std::max(store.GetInt("CompanyLevel"), 1), level);
        EXPECT_EQ(store.GetInt("Coins"), coins);
        store.SetInt("CompanyLevel", level + 6);
        store.SetInt("Coins", coins + 1234);
        store.SetFlag("MusicOn", false);
    }

    const auto second = RunGame("--headless --seconds 1 --summary" + dataDir);
    ASSERT_EQ(second.Status, 0) << second.Output;
    EXPECT_EQ(LevelAndCoins(second.Output), std::make_pair(level + 6, coins + 1234));
    TamperStore store;
    ASSERT_EQ(store.Open(settings), "");
    EXPECT_FALSE(store.GetFlag("MusicOn")) << "the first-run values are written only once";
}

TEST(SavesRun, FatalStartUpErrorsNameThePathAndLeaveTheStoreAlone) {
    EnvironmentGuard noKeyOverride("RINGSIDE_STORE_KEY", std::nullopt);
    EnvironmentGuard noSocialOverride("RINGSIDE_SOCIAL_NETWORK", std::nullopt);
    struct Case {
        std::string name;
        std::string file;     // written into the data folder before the run
        std::string contents; // of that file
        std::string expected; // in the one line of output, besides the path
        bool secret = false;  // the contents must not be shown
    };
    const std::vector<Case> cases = {
        {"malformed key", "store.key", "my-secret-key\n", "store.key", true},
        {"broken settings", "settings.json", "{\"social_network\": ", "settings.json"},
        {"bad social setting", "settings.json", R"({"social_network": "maybe"})", "social_network"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder data;
        ASSERT_EQ(RunGame("--headless --seconds 0.1 --data-dir " + data.Path()).Status, 0);
        const std::string before = ReadBytes(data.File(TamperStore::FileName));
        ASSERT_FALSE(before.empty());
        WriteBytes(data.File(c.file), c.contents);

        const auto run = RunGame("--headless --seconds 1 --summary --data-dir " + data.Path());
        EXPECT_EQ(run.Status, 2) << run.Output;
        EXPECT_EQ(std::count(run.Output.begin(), run.Output.end(), '\n'), 1) << run.Output;
        EXPECT_NE(run.Output.find(data.Path()), std::string::npos) << run.Output;
        EXPECT_NE(run.Output.find(c.expected), std::string::npos) << run.Output;
        if (c.secret) {
            EXPECT_EQ(run.Output.find("my-secret-key"), std::string::npos) << run.Output;
        }
        EXPECT_EQ(ReadBytes(data.File(TamperStore::FileName)), before);
        EXPECT_TRUE(data.Named(std::string(TamperStore::FileName) + ".").empty());
    }

    TempFolder data;
    const std::string notAFolder = data.File("plain-file");
    WriteBytes(notAFolder, "x");
    for (const std::string& dir : {notAFolder, std::string("''")}) {
        const auto run = RunGame("--headless --seconds 1 --data-dir " + dir);
        EXPECT_EQ(run.Status, 2) << dir << ": " << run.Output;
        EXPECT_EQ(std::count(run.Output.begin(), run.Output.end(), '\n'), 1) << dir << ": " << run.Output;
    }
}

constexpr int CallsPerRound = 1000;
constexpr int Rounds = 50;

// A child process starts the save store on the data folder and makes ChangeParameter(Coins, 1)
// calls (each writes Coins, then TimeInGame), reporting the coin balance through the pipe after
// each call returned. It continues from what the store holds.
pid_t StartPlayer(Settings& settings, int& readEnd) {
    return StartStoreChild(settings, readEnd, [&settings](TamperStore& store, auto report) {
        GameServices services{&settings, &store, nullptr, nullptr};
        const GameServices::Scope scope(services);
        World world;
        PlayerSaves* saves = world.CreateObject("PlayerSaves")->AddComponent<PlayerSaves>();
        for (int i = 0; i < CallsPerRound; ++i) {
            saves->ChangeParameter(SaveEnums::Coins, 1);
            report(saves->CurrentUserInfo.Coins);
        }
    });
}

struct Stored {
    std::int32_t Coins = 0;
    std::int32_t TimeInGame = 0;
};

Stored Reload(const Settings& settings) {
    TamperStore store;
    EXPECT_EQ(store.Open(settings), "");
    return {store.GetInt("Coins"), store.GetInt("TimeInGame")};
}

TEST(SavesDurability, KilledPlayerKeepsAPrefixOfItsChangesWithEveryReturnedOne) {
    TempFolder data;
    EnvironmentGuard noKeyOverride("RINGSIDE_STORE_KEY", std::nullopt);
    servicetest::LogCapture log;
    Settings settings;
    ASSERT_EQ(settings.Load(data.Path()), "");

    // One uninterrupted round measures the span of the calls; each kill then falls at a random
    // moment of that span after the child's first report, so its start-up does not skew it.
    int readEnd = -1;
    pid_t pid = StartPlayer(settings, readEnd);
    ASSERT_GT(pid, 0);
    std::int32_t report = 0;
    ASSERT_TRUE(ReadReport(readEnd, report));
    const auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(LastReport(readEnd, report), CallsPerRound);
    int status = 0;
    ::waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    const auto span =
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - started);
    Stored previous = Reload(settings);
    ASSERT_EQ(previous.Coins, CallsPerRound);
    ASSERT_EQ(previous.TimeInGame, CallsPerRound);

    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    // Each kill waits for a random number of returned calls, then a random part of one call, so it
    // lands inside the run however fast the disk is today.
    std::uniform_int_distribution<int> calls(1, CallsPerRound - 2);
    const long perCall = std::max<long>(1, span.count() / CallsPerRound);
    std::uniform_int_distribution<long> moment(0, perCall);
    int killedWhilePlaying = 0;
    for (int round = 0; round < Rounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        pid = StartPlayer(settings, readEnd);
        ASSERT_GT(pid, 0);
        std::int32_t first = 0;
        ASSERT_TRUE(ReadReport(readEnd, first));
        const std::int32_t target = previous.Coins + calls(random);
        while (first < target && ReadReport(readEnd, first)) {
        }
        std::this_thread::sleep_for(std::chrono::microseconds(moment(random)));
        ::kill(pid, SIGKILL);
        const std::int32_t reported = LastReport(readEnd, first);
        ::waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status) || (WIFEXITED(status) && WEXITSTATUS(status) == 0)) << status;
        killedWhilePlaying += WIFSIGNALED(status) && reported < previous.Coins + CallsPerRound ? 1 : 0;

        // The writes run Coins, TimeInGame, Coins, TimeInGame...: a prefix has both advanced
        // alike, or Coins one further.
        const Stored now = Reload(settings);
        const std::int32_t coinsAdded = now.Coins - previous.Coins;
        const std::int32_t countsAdded = now.TimeInGame - previous.TimeInGame;
        EXPECT_TRUE(coinsAdded == countsAdded || coinsAdded == countsAdded + 1)
            << coinsAdded << " coins, " << countsAdded << " counts";
        EXPECT_GE(now.Coins, reported) << "a returned change was lost";
        EXPECT_LE(now.Coins, reported + 1);
        previous = now;
    }
    EXPECT_TRUE(log.Errors().empty());
    EXPECT_TRUE(data.Named(std::string(TamperStore::FileName) + ".corrupt-").empty());
    // A kill after the last call proves nothing; most must land before it.
    EXPECT_GT(killedWhilePlaying, Rounds / 2);
}

} // namespace
} // namespace ringside
