#include "platform/engine/Log.h"

#include <gtest/gtest.h>

namespace ringside {
namespace {

TEST(Log, CallbackSlotBelongsToLastRegistrantAndSinksStayIndependent) {
    Log::Reset();
    std::vector<std::string> first, second, sink;
    const int a =
        Log::SetCallback([&](const std::string& m, const std::string&, LogType) { first.push_back(m); });
    const int b =
        Log::SetCallback([&](const std::string& m, const std::string&, LogType) { second.push_back(m); });
    const int s = Log::AddSink([&](const LogLine& line) { sink.push_back(line.Message); });
    Log::Info("one");
    Log::ClearCallback(a); // no longer the owner: the slot stays with b
    Log::Warning("two");
    Log::ClearCallback(b);
    Log::Error("three");
    Log::RemoveSink(s);
    Log::Info("four");
    EXPECT_TRUE(first.empty());
    EXPECT_EQ(second, (std::vector<std::string>{"one", "two"}));
    EXPECT_EQ(sink, (std::vector<std::string>{"one", "two", "three"}));
    Log::Reset();
}

} // namespace
} // namespace ringside
