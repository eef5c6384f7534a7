#include "platform/services/Settings.h"
#include "platform/services/TamperStore.h"
#include "services/ServiceTestSupport.h"
#include "support/StoreChild.h"

#include <chrono>
#include <cstdint>
#include <random>
#include <thread>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace ringside {
namespace {

using servicetest::EnvironmentGuard;
using servicetest::LogCapture;
using servicetest::TempFolder;
using testing::LastReport;
using testing::ReadReport;
using testing::StartStoreChild;

constexpr int WritesPerRound = 1000;
constexpr int Rounds = 50;

// A child process sets "A" and then "TimeInGame" to i, flushes both in one save as the end of a
// frame does, and reports i through the pipe once the flush returned. It continues from what the
// store holds.
pid_t StartWriter(const Settings& settings, int& readEnd) {
    return StartStoreChild(settings, readEnd, [](TamperStore& store, auto report) {
        const std::int32_t start = store.GetInt("A");
        for (std::int32_t i = start + 1; i <= start + WritesPerRound; ++i) {
            if (!store.SetInt("A", i) || !store.SetInt("TimeInGame", i) || !store.Flush()) {
                ::_exit(4);
            }
            report(i);
        }
    });
}

// Reads `count` reports (fewer if the child ends first) and returns the last one.
std::int32_t ReadReports(int readEnd, int count) {
    std::int32_t last = 0;
    std::int32_t value = 0;
    for (int i = 0; i < count && ReadReport(readEnd, value); ++i) {
        last = value;
    }
    return last;
}

TEST(TamperStoreDurability, KilledWriterLeavesAConsistentStoreWithEveryReturnedFlush) {
    TempFolder folder;
    EnvironmentGuard noKeyOverride("RINGSIDE_STORE_KEY", std::nullopt);
    LogCapture log;
    Settings settings;
    ASSERT_EQ(settings.Load(folder.Path()), "");

    // One uninterrupted round measures the time of one step (two changes and their flush). Each
    // kill then falls after a random number of reported steps plus a random part of a step, so it
    // lands anywhere in a write, however fast the disk is at the moment.
    int readEnd = -1;
    pid_t pid = StartWriter(settings, readEnd);
    ASSERT_GT(pid, 0);
    EXPECT_EQ(ReadReports(readEnd, 1), 1);
    const auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(LastReport(readEnd), WritesPerRound);
    const auto step =
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - started) /
        (WritesPerRound - 1);
    int status = 0;
    ::waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;

    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> steps(1, WritesPerRound - 1);
    std::uniform_int_distribution<long> partOfStep(0, step.count());
    std::int32_t previous = WritesPerRound;
    for (int round = 0; round < Rounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        pid = StartWriter(settings, readEnd);
        ASSERT_GT(pid, 0);
        const std::int32_t seen = ReadReports(readEnd, steps(random));
        std::this_thread::sleep_for(std::chrono::microseconds(partOfStep(random)));
        ::kill(pid, SIGKILL);
        const std::int32_t reported = LastReport(readEnd, seen);
        ::waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status) || (WIFEXITED(status) && WEXITSTATUS(status) == 0)) << status;

        TamperStore store;
        ASSERT_EQ(store.Open(settings), "");
        const std::int32_t a = store.GetInt("A");
        const std::int32_t timeInGame = store.GetInt("TimeInGame");
        EXPECT_EQ(timeInGame, a) << "the changes of one flush were saved apart";
        EXPECT_LE(reported, a) << "a flush that returned was lost";
        EXPECT_LE(a, reported + 1);
        EXPECT_GE(a, previous);
        previous = a;
    }
    EXPECT_TRUE(log.Errors().empty());
    EXPECT_TRUE(folder.Named(std::string(TamperStore::FileName) + ".corrupt-").empty());
}

} // namespace
} // namespace ringside
