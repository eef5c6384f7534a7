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

constexpr int FramesPerRound = 500;
constexpr int CallsPerFrame = 2;
constexpr int Rounds = 50;

// A child process starts the save store on the data folder and plays frames that each make two
// ChangeParameter(Coins, 1) calls (each changes Coins and TimeInGame), saving them at the frame's
// end as the app does, and reports the coin balance through the pipe once the frame has ended. It
// continues from what the store holds.
pid_t StartPlayer(Settings& settings, int& readEnd) {
    return StartStoreChild(settings, readEnd, [&settings](TamperStore& store, auto report) {
        GameServices services{&settings, &store, nullptr, nullptr};
        const GameServices::Scope scope(services);
        World world;
        world.FrameEnded.Add([&store] { store.Flush(); });
        PlayerSaves* saves = world.CreateObject("PlayerSaves")->AddComponent<PlayerSaves>();
        world.Tick(1.0 / 60.0);
        for (int i = 0; i < FramesPerRound; ++i) {
            for (int call = 0; call < CallsPerFrame; ++call) {
                saves->ChangeParameter(SaveEnums::Coins, 1);
            }
            world.Tick(1.0 / 60.0);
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

// The real game, killed while it plays: what the frames before the kill stored is on disk, not
// only what a clean exit would have saved. A perfect run pays the first fight, advances the level
// and buys upgrades by 19.2 s, then starts its second fight (the second "StartAiming", at 20.9 s);
// the game is killed once that line arrives (a 4 KB pipe buffer at most behind the game) and holds
// at least what a run stopped cleanly at 20.9 s stored.
TEST(SavesRun, AKilledGameKeepsWhatItsEndedFramesStored) {
    EnvironmentGuard noKeyOverride("RINGSIDE_STORE_KEY", std::nullopt);
    TempFolder stopped;
    ASSERT_EQ(
        RunGame("--headless --autoplay perfect --ads finish --seconds 20.9 --data-dir " + stopped.Path())
            .Status,
        0);
    Settings stoppedSettings;
    ASSERT_EQ(stoppedSettings.Load(stopped.Path()), "");
    const Stored atStop = Reload(stoppedSettings);
    ASSERT_GT(atStop.TimeInGame, 0);

    TempFolder killed;
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(fds[1], STDOUT_FILENO);
        ::close(fds[0]);
        ::close(fds[1]);
        const std::string dir = killed.Path();
        ::execl(RINGSIDE_BINARY, RINGSIDE_BINARY, "--headless", "--autoplay", "perfect", "--ads", "finish",
                "--fights", "8", "--log", "--data-dir", dir.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(fds[1]);
    FILE* out = ::fdopen(fds[0], "r");
    ASSERT_NE(out, nullptr);
    char line[512];
    int aiming = 0;
    while (aiming < 2 && std::fgets(line, sizeof line, out)) {
        aiming += std::string(line).find("] StartAiming") != std::string::npos ? 1 : 0;
    }
    ::kill(pid, SIGKILL);
    std::fclose(out);
    int status = 0;
    ::waitpid(pid, &status, 0);
    ASSERT_EQ(aiming, 2);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the run ended before the kill: " << status;

    Settings killedSettings;
    ASSERT_EQ(killedSettings.Load(killed.Path()), "");
    const Stored atKill = Reload(killedSettings);
    EXPECT_GE(atKill.TimeInGame, atStop.TimeInGame);
    TamperStore store;
    ASSERT_EQ(store.Open(killedSettings), "");
    EXPECT_GE(store.GetInt("CompanyLevel"), 2);
    EXPECT_TRUE(store.GetFlag("FirstEnter"));
}

TEST(SavesDurability, AKilledGameKeepsEveryChangeOfEveryFrameThatEndedAndNoPartOfAFrame) {
    TempFolder data;
    EnvironmentGuard noKeyOverride("RINGSIDE_STORE_KEY", std::nullopt);
    servicetest::LogCapture log;
    Settings settings;
    ASSERT_EQ(settings.Load(data.Path()), "");

    // One uninterrupted round measures the span of the frames; each kill then falls at a random
    // moment of that span after the child's first report, so its start-up does not skew it.
    int readEnd = -1;
    pid_t pid = StartPlayer(settings, readEnd);
    ASSERT_GT(pid, 0);
    std::int32_t report = 0;
    ASSERT_TRUE(ReadReport(readEnd, report));
    const auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(LastReport(readEnd, report), CallsPerFrame * FramesPerRound);
    int status = 0;
    ::waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    const auto span =
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - started);
    Stored previous = Reload(settings);
    ASSERT_EQ(previous.Coins, CallsPerFrame * FramesPerRound);
    ASSERT_EQ(previous.TimeInGame, CallsPerFrame * FramesPerRound);

    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    // Each kill waits for a random number of ended frames, then a random part of one frame, so it
    // lands inside the run however fast the disk is today.
    std::uniform_int_distribution<int> frames(1, FramesPerRound - 2);
    const long perFrame = std::max<long>(1, span.count() / FramesPerRound);
    std::uniform_int_distribution<long> moment(0, perFrame);
    int killedWhilePlaying = 0;
    for (int round = 0; round < Rounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        pid = StartPlayer(settings, readEnd);
        ASSERT_GT(pid, 0);
        std::int32_t first = 0;
        ASSERT_TRUE(ReadReport(readEnd, first));
        const std::int32_t target = previous.Coins + CallsPerFrame * frames(random);
        while (first < target && ReadReport(readEnd, first)) {
        }
        std::this_thread::sleep_for(std::chrono::microseconds(moment(random)));
        ::kill(pid, SIGKILL);
        const std::int32_t reported = LastReport(readEnd, first);
        ::waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status) || (WIFEXITED(status) && WEXITSTATUS(status) == 0)) << status;
        killedWhilePlaying +=
            WIFSIGNALED(status) && reported < previous.Coins + CallsPerFrame * FramesPerRound ? 1 : 0;

        // A frame's changes are saved together: whole frames only, every ended one, and at most the
        // one in flight beyond.
        const Stored now = Reload(settings);
        const std::int32_t coinsAdded = now.Coins - previous.Coins;
        EXPECT_EQ(now.TimeInGame - previous.TimeInGame, coinsAdded) << "a frame was saved in part";
        EXPECT_EQ(coinsAdded % CallsPerFrame, 0) << "a frame was saved in part";
        EXPECT_GE(now.Coins, reported) << "a change of a frame that ended was lost";
        EXPECT_LE(now.Coins, reported + CallsPerFrame);
        previous = now;
    }
    EXPECT_TRUE(log.Errors().empty());
    EXPECT_TRUE(data.Named(std::string(TamperStore::FileName) + ".corrupt-").empty());
    // A kill after the last call proves nothing; most must land before it.
    EXPECT_GT(killedWhilePlaying, Rounds / 2);
}

} // namespace
} // namespace ringside
