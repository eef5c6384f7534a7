#include "platform/engine/IconSet.h"
#include "services/ServiceTestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace ringside {
namespace {

using servicetest::TempFolder;
using servicetest::WriteBytes;
using ::testing::HasSubstr;

TEST(IconSet, TheShippedSetNamesTheGamesIconsByTheFontsNames) {
    IconSet set;
    ASSERT_EQ(set.Load("icons.json"), "");
    EXPECT_EQ(set.CodePoint("paid"), 0xF041);
    EXPECT_EQ(set.CodePoint("sports_mma"), 0xEA2C);
    EXPECT_EQ(set.CodePoint("favorite"), 0xE87D);
    EXPECT_EQ(set.CodePoint("no_such_icon"), 0);
    const auto codes = set.CodePoints();
    EXPECT_TRUE(std::is_sorted(codes.begin(), codes.end()));
    EXPECT_EQ(std::adjacent_find(codes.begin(), codes.end()), codes.end());
}

// A wrong entry is named with the file and its key, and the set keeps what it held, so a bad edit
// never leaves the painter with half a set.
TEST(IconSet, AWrongEntryIsNamedAndTheSetKeepsWhatItHeld) {
    const struct {
        const char* contents;
        const char* key;
        const char* expected;
    } files[] = {
        {R"({"icons": {"paid": "f041", "star": "e83"}})", "icons.star", "four hexadecimal digits"},
        {R"({"icons": {"star": "zz38"}})", "icons.star", "four hexadecimal digits"},
        // Below the private-use range an icon would replace a letter of the text it is merged with.
        {R"({"icons": {"star": "0041"}})", "icons.star", "from E000 to F8FF"},
        {R"({"icons": {"star": 59448}})", "icons.star", "a text"},
        {R"({"icons": {}})", "icons", "at least one icon"},
        {R"({"glyphs": {"star": "e838"}})", "icons", "an object"},
        {R"({"icons": )", "", "not valid JSON"},
    };
    for (const auto& f : files) {
        SCOPED_TRACE(f.contents);
        TempFolder folder;
        const std::string path = folder.File("icons.json");
        WriteBytes(path, f.contents);
        IconSet set;
        ASSERT_EQ(set.Load("icons.json"), "");
        const std::string error = set.Load(path);
        EXPECT_THAT(error, HasSubstr(path));
        EXPECT_THAT(error, HasSubstr(f.key));
        EXPECT_THAT(error, HasSubstr(f.expected));
        EXPECT_EQ(set.CodePoint("star"), 0xE838);
    }
    TempFolder folder;
    IconSet set;
    EXPECT_THAT(set.Load(folder.File("absent.json")), HasSubstr("absent.json"));
    EXPECT_TRUE(set.Empty());
}

} // namespace
} // namespace ringside
