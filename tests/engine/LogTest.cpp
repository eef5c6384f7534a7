/*
 * Checks how log lines reach their receivers: a single callback slot, any number of sinks, and a
 * backlog for lines written while nobody listens. The log is static state shared by the whole
 * program, so each test resets it first, to drop what earlier code left, and again at the end. The
 * receivers are lambdas that store lines in local vectors, and the tests compare those vectors
 * with what was written.
 */
#include "platform/engine/Log.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

namespace ringside {
namespace {

TEST(Log, CallbackSlotBelongsToLastRegistrantAndSinksStayIndependent) {
    Log::Reset();
    std::vector<std::string> first, second, sink;
    // The second SetCallback takes the slot before a line is written, so the first receiver gets
    // nothing, yet its id stays usable in ClearCallback.
    const int a =
        Log::SetCallback([&](const std::string& m, const std::string&, LogType) { first.push_back(m); });
    const int b =
        Log::SetCallback([&](const std::string& m, const std::string&, LogType) { second.push_back(m); });
    const int s = Log::AddSink([&](const LogLine& line) { sink.push_back(line.Message); });
    Log::Info("one");
    Log::ClearCallback(a); // no longer the owner: the slot stays with b
    Log::Warning("two");
    Log::ClearCallback(b);
    // With the slot empty the line still goes to the sink, which does not depend on the callback.
    Log::Error("three");
    Log::RemoveSink(s);
    Log::Info("four");
    EXPECT_TRUE(first.empty());
    EXPECT_EQ(second, (std::vector<std::string>{"one", "two"}));
    EXPECT_EQ(sink, (std::vector<std::string>{"one", "two", "three"}));
    Log::Reset();
}

// Start-up lines (the stores' reports) come before any receiver exists; each receiver that attaches
// later gets them first, in order, with the stamps they were written at.
TEST(Log, LinesWrittenBeforeAnyReceiverReachEachSinkAsItAttaches) {
    Log::Reset();
    double clock = 1.5;
    // The clock captures a local by reference, so the Reset at the end must run before that local
    // goes away.
    Log::SetClock([&clock] { return clock; });
    const auto written = std::chrono::system_clock::now();
    Log::Error("store moved aside");
    clock = 2.25;
    Log::Warning("preferences moved aside");
    // The clock moves on before a sink attaches, so a line stamped on delivery would show 9.0
    // instead of 1.5 or 2.25.
    clock = 9.0;
    std::vector<LogLine> first, second;
    const int a = Log::AddSink([&](const LogLine& line) { first.push_back(line); });
    Log::Info("after the printer");
    const int b = Log::AddSink([&](const LogLine& line) { second.push_back(line); });
    for (const auto* lines : {&first, &second}) {
        ASSERT_GE(lines->size(), 2u);
        EXPECT_EQ((*lines)[0].Message, "store moved aside");
        EXPECT_EQ((*lines)[0].Type, LogType::Error);
        EXPECT_EQ((*lines)[0].GameTime, 1.5);
        EXPECT_EQ((*lines)[1].Message, "preferences moved aside");
        EXPECT_EQ((*lines)[1].GameTime, 2.25);
        EXPECT_GE((*lines)[0].WallTime, written);
        EXPECT_LE((*lines)[1].WallTime, std::chrono::system_clock::now());
    }
    ASSERT_EQ(first.size(), 3u);
    EXPECT_EQ(first[2].Message, "after the printer");
    EXPECT_EQ(first[2].GameTime, 9.0);
    Log::RemoveSink(a);
    Log::RemoveSink(b);
    Log::Reset();
}

TEST(Log, BacklogKeepsTheNewestLinesAndSaysHowManyWereDropped) {
    Log::Reset();
    const int total = static_cast<int>(Log::BacklogLines) + 10;
    for (int i = 0; i < total; ++i) {
        Log::Info("line " + std::to_string(i));
    }
    std::vector<std::string> got;
    const int sink = Log::AddSink([&](const LogLine& line) { got.push_back(line.Message); });
    // The notice about dropped lines comes on top of the full backlog, hence the one extra.
    ASSERT_EQ(got.size(), Log::BacklogLines + 1);
    EXPECT_EQ(got[0], "log: 10 earlier lines were not kept");
    EXPECT_EQ(got[1], "line 10");
    EXPECT_EQ(got.back(), "line " + std::to_string(total - 1));
    Log::RemoveSink(sink);
    Log::Reset();
}

} // namespace
} // namespace ringside
