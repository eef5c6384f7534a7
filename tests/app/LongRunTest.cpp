#include "support/GameRun.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>

namespace ringside::testing {
namespace {

std::string Summary(const std::string& output) {
    std::smatch m;
    if (!std::regex_search(output, m, std::regex(R"re("level": \d+, "coins": -?\d+)re"))) {
        return {};
    }
    return m[0];
}

// A player who never lands a Perfect loses the first fight; with videos watched the extra punch
// revives it, and the fights go on.
TEST(LongRun, DefeatIsRevivedByTheExtraPunchVideo) {
    const GameRun run =
        RunGame("--headless --autoplay normal --ads finish --fights 3 --seconds 3000 --log --summary "
                "--data-dir " +
                TempFolder("revived"));
    ASSERT_EQ(run.Status, 0) << run.Output.substr(run.Output.size() > 2000 ? run.Output.size() - 2000 : 0);
    const auto defeat = run.Output.find("] state: Defeat\n");
    ASSERT_NE(defeat, std::string::npos);
    EXPECT_NE(run.Output.find("] RevivePlayer\n", defeat), std::string::npos);
    EXPECT_NE(run.Output.find("\"fights\": 3"), std::string::npos);
}

// Thirty fights with every video watched: nothing crashes, and a second run on the same data folder
// reads back where it ended.
TEST(LongRun, ThirtyFightsWithVideosThenTheNextRunContinuesFromTheStore) {
    const std::string data = TempFolder("long-run");
    const GameRun run = RunGame("--headless --autoplay 0.3 --ads finish --seed 6 --fights 30 --seconds 5000 "
                                "--summary --data-dir " +
                                data);
    ASSERT_EQ(run.Status, 0) << run.Output.substr(run.Output.size() > 2000 ? run.Output.size() - 2000 : 0);
    EXPECT_NE(run.Output.find("\"fights\": 30"), std::string::npos);
    const std::string ended = Summary(run.Output);
    ASSERT_FALSE(ended.empty());

    const GameRun next = RunGame("--headless --seconds 1 --summary --data-dir " + data);
    ASSERT_EQ(next.Status, 0) << next.Output;
    EXPECT_EQ(Summary(next.Output), ended);
}

} // namespace
} // namespace ringside::testing
