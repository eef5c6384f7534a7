#include "platform/services/StorageCopies.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ringside {
namespace {

struct Copies {
    std::vector<int> started;
    StorageCopies copies{[this](int copy) { started.push_back(copy); }};
};

// Writes made while a copy runs are taken by exactly one more copy, and a save made during the first
// copy is not reported kept when that copy ends.
TEST(StorageCopies, WritesDuringACopyWaitForTheNextOne) {
    Copies c;
    std::vector<std::string> answers;
    c.copies.Written();
    c.copies.WhenKept([&](const std::string& e) { answers.push_back("first:" + e); });
    c.copies.Written();
    c.copies.Written();
    c.copies.WhenKept([&](const std::string& e) { answers.push_back("later:" + e); });
    ASSERT_EQ(c.started, std::vector<int>{1});

    c.copies.Ended(1, {});
    EXPECT_EQ(answers, std::vector<std::string>{"first:"});
    ASSERT_EQ(c.started, (std::vector<int>{1, 3})); // one copy for both writes

    c.copies.Ended(3, {});
    EXPECT_EQ(answers, (std::vector<std::string>{"first:", "later:"}));
    EXPECT_FALSE(c.copies.Copying());

    bool atOnce = false;
    c.copies.WhenKept([&](const std::string& e) { atOnce = e.empty(); });
    EXPECT_TRUE(atOnce);
}

// A failed copy answers its waiters with the failure; asking again copies again instead of waiting for
// a write that may never come, and a later good copy keeps everything.
TEST(StorageCopies, AFailedCopyIsReportedAndRetried) {
    Copies c;
    std::vector<std::string> answers;
    c.copies.Written();
    c.copies.WhenKept([&](const std::string& e) { answers.push_back(e); });
    c.copies.Ended(1, "quota exceeded");
    EXPECT_EQ(answers, std::vector<std::string>{"quota exceeded"});
    EXPECT_FALSE(c.copies.Copying());

    c.copies.WhenKept([&](const std::string& e) { answers.push_back(e.empty() ? "kept" : e); });
    ASSERT_EQ(c.started, (std::vector<int>{1, 1}));
    c.copies.Ended(1, {});
    EXPECT_EQ(answers, (std::vector<std::string>{"quota exceeded", "kept"}));
}

} // namespace
} // namespace ringside
