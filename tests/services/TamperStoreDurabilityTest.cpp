#include "platform/services/Settings.h"
#include "platform/services/TamperStore.h"
#include "services/ServiceTestSupport.h"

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

constexpr int WritesPerRound = 1000;
constexpr int Rounds = 50;

// A child process writes i to "A" and then to "TimeInGame" (two durable writes) and reports i
// through the pipe once both returned. It continues from what the store holds.
pid_t StartWriter(const Settings& settings, int& readEnd) {
    int fds[2];
    if (::pipe(fds) != 0) {
        return -1;
    }
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        TamperStore store;
        if (!store.Open(settings).empty()) {
            ::_exit(3);
        }
        const std::int32_t start = store.GetInt("A");
        for (std::int32_t i = start + 1; i <= start + WritesPerRound; ++i) {
            if (!store.SetInt("A", i) || !store.SetInt("TimeInGame", i)) {
                ::_exit(4);
            }
            if (::write(fds[1], &i, sizeof i) != sizeof i) {
                ::_exit(5);
            }
        }
        ::_exit(0);
    }
    ::close(fds[1]);
    readEnd = fds[0];
    return pid;
}

std::int32_t FirstReported(int readEnd) {
    std::int32_t value = 0;
    return ::read(readEnd, &value, sizeof value) == sizeof value ? value : 0;
}

// The last value the child reported; reads until the child's end of the pipe is closed.
std::int32_t LastReported(int readEnd, std::int32_t last = 0) {
    std::int32_t value = 0;
    while (::read(readEnd, &value, sizeof value) == sizeof value) {
        last = value;
    }
    ::close(readEnd);
    return last;
}

TEST(TamperStoreDurability, KilledWriterLeavesAConsistentStoreWithEveryReturnedWrite) {
    TempFolder folder;
    EnvironmentGuard noKeyOverride("RINGSIDE_STORE_KEY", std::nullopt);
    LogCapture log;
    Settings settings;
    ASSERT_EQ(settings.Load(folder.Path()), "");

    // One uninterrupted round measures how long the writes take; each kill then falls at a random
    // moment of that span after the child's first report, so start-up time does not skew it.
    int readEnd = -1;
    pid_t pid = StartWriter(settings, readEnd);
    ASSERT_GT(pid, 0);
    EXPECT_EQ(FirstReported(readEnd), 1);
    const auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(LastReported(readEnd), WritesPerRound);
    int status = 0;
    ::waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    const auto window =
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - started);

    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    std::uniform_int_distribution<long> moment(0, window.count());
    std::int32_t previous = WritesPerRound;
    int killedWhileWriting = 0;
    for (int round = 0; round < Rounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        pid = StartWriter(settings, readEnd);
        ASSERT_GT(pid, 0);
        const std::int32_t first = FirstReported(readEnd);
        std::this_thread::sleep_for(std::chrono::microseconds(moment(random)));
        ::kill(pid, SIGKILL);
        const std::int32_t reported = LastReported(readEnd, first);
        ::waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status) || (WIFEXITED(status) && WEXITSTATUS(status) == 0)) << status;
        killedWhileWriting += WIFSIGNALED(status) && reported < previous + WritesPerRound ? 1 : 0;

        TamperStore store;
        ASSERT_EQ(store.Open(settings), "");
        const std::int32_t a = store.GetInt("A");
        const std::int32_t timeInGame = store.GetInt("TimeInGame");
        EXPECT_TRUE(timeInGame == a || timeInGame == a - 1) << a << " " << timeInGame;
        EXPECT_LE(reported, timeInGame);
        EXPECT_GE(a, previous);
        previous = a;
    }
    EXPECT_TRUE(log.Errors().empty());
    EXPECT_TRUE(folder.Named(std::string(TamperStore::FileName) + ".corrupt-").empty());
    // A kill after the last write proves nothing; most must land before it.
    EXPECT_GT(killedWhileWriting, Rounds / 2);
}

} // namespace
} // namespace ringside
