/*
 * Exercises the preferences file through its public calls and by reading its bytes. A store is
 * opened on a temporary folder, changed, flushed or destroyed, and then opened again by a second
 * object, so that the values seen must have come from disk. Setters change memory at once and the
 * file follows at a flush or at destruction. Captured log errors show which problems were
 * reported, and the flush counter of DurableFile shows when the disk was written.
 */
#include "platform/services/PlainPreferences.h"
#include "platform/services/DurableFile.h"
#include "services/ServiceTestSupport.h"

#include <cmath>

#include <gmock/gmock.h>
#include <nlohmann/json.hpp>

namespace ringside {
namespace {

using servicetest::LogCapture;
using servicetest::ReadBytes;
using servicetest::TempFolder;
using servicetest::WriteBytes;
using ::testing::HasSubstr;

TEST(PlainPreferences, ValuesRoundTripInAReadableFileAndAbsentOnesGiveTheDefault) {
    TempFolder folder;
    LogCapture log;
    {
        // Nothing in this block calls Flush, so the values read back below depend on the
        // destructor writing them out.
        PlainPreferences prefs;
        ASSERT_EQ(prefs.Open(folder.Path()), "");
        EXPECT_EQ(prefs.GetInt("ShowSkippedAD", 4), 4);
        EXPECT_EQ(prefs.GetFloat("Volume", 0.5f), 0.5f);
        EXPECT_EQ(prefs.GetText("EnemyAtLevelSkin_3", "none"), "none");
        ASSERT_TRUE(prefs.SetInt("ShowSkippedAD", -2));
        // The largest 32-bit integer must pass. One more, 2147483648, is refused in the
        // broken-file test.
        ASSERT_TRUE(prefs.SetInt("EnemyAtLevelSkin_3", 2147483647));
        ASSERT_TRUE(prefs.SetFloat("Volume", 0.1f));
        ASSERT_TRUE(prefs.SetFloat("Whole", 3.0f));
        ASSERT_TRUE(prefs.SetText("Name", "Zoë \"quoted\""));
        ASSERT_TRUE(prefs.SetText("Gone", "x"));
        ASSERT_TRUE(prefs.DeleteKey("Gone"));
        EXPECT_FALSE(prefs.SetFloat("Broken", NAN)) << "JSON cannot hold it";
    }
    PlainPreferences prefs;
    ASSERT_EQ(prefs.Open(folder.Path()), "");
    EXPECT_EQ(prefs.GetInt("ShowSkippedAD"), -2);
    EXPECT_EQ(prefs.GetInt("EnemyAtLevelSkin_3"), 2147483647);
    EXPECT_EQ(prefs.GetFloat("Volume"), 0.1f);
    EXPECT_EQ(prefs.GetFloat("Whole"), 3.0f);
    // The file has to keep 3.0 apart from the integer 3, or the type would change on reopening.
    // The other direction is allowed: the integer -2 reads as the float -2.0.
    EXPECT_EQ(prefs.GetInt("Whole", -1), -1) << "a float is no integer";
    EXPECT_EQ(prefs.GetFloat("ShowSkippedAD"), -2.0f);
    EXPECT_EQ(prefs.GetText("Name"), "Zoë \"quoted\"");
    EXPECT_EQ(prefs.GetText("ShowSkippedAD", "d"), "d");
    EXPECT_FALSE(prefs.HasKey("Gone"));
    EXPECT_FALSE(prefs.HasKey("Broken"));

    const auto file = nlohmann::json::parse(ReadBytes(prefs.Path()));
    // The float 0.1f widened to a double would print as 0.10000000149011612, so this holds the
    // writer to the short text that still reads back as the same float.
    EXPECT_EQ(file["Volume"].dump(), "0.1");
    EXPECT_EQ(file["Name"], "Zoë \"quoted\"");
    ASSERT_TRUE(prefs.DeleteAll());
    ASSERT_TRUE(prefs.Flush());
    EXPECT_EQ(ReadBytes(prefs.Path()), "{}\n");
    EXPECT_EQ(log.Errors().size(), 1u); // the refused NaN
}

TEST(PlainPreferences, BrokenFileIsMovedAsideAndPreferencesStartEmpty) {
    // The three number cases fail at different limits: 2147483648 is one above the 32-bit maximum,
    // 1e300 fits a double but no float, and 1e400 already overflows in the JSON parser.
    const struct {
        const char* name;
        const char* contents;
        const char* problem;
    } files[] = {
        {"empty", "", "not valid JSON"},
        {"cut short", "{\"Volume\": 0.5, ", "not valid JSON"},
        {"not an object", "[1, 2]", "found array"},
        {"a flag", "{\"Volume\": 0.5, \"On\": true}", "\"On\" must be a number or a text, found boolean"},
        {"a null", "{\"Volume\": null}", "found null"},
        {"an integer too large", "{\"Level\": 2147483648}", "outside the 32-bit range"},
        {"a float too large", "{\"Volume\": 1e300}", "outside the float range"},
        {"a number beyond any double", "{\"Volume\": 1e400}", "number overflow parsing '1e400'"},
        {"nested without end",
         "{\"Volume\": "
         "[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]"
         "]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]}",
         "nested deeper than"},
    };
    for (const auto& f : files) {
        SCOPED_TRACE(f.name);
        TempFolder folder;
        LogCapture log;
        const std::string path = folder.File(PlainPreferences::FileName);
        WriteBytes(path, f.contents);
        PlainPreferences prefs;
        // A damaged file is no reason to refuse to open: the error text stays empty and the
        // problem goes to the log instead.
        ASSERT_EQ(prefs.Open(folder.Path()), "");
        // The file is rejected as a whole. Two of the cases hold a valid Volume of 0.5 beside the
        // damage, and the default 9.0 must still come back.
        EXPECT_EQ(prefs.GetFloat("Volume", 9.0f), 9.0f);

        const auto aside = folder.Named(std::string(PlainPreferences::FileName) + ".corrupt-");
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(ReadBytes(folder.File(aside[0])), f.contents);
        ASSERT_EQ(log.Errors().size(), 1u);
        EXPECT_THAT(log.Errors()[0], HasSubstr(path + " "));
        EXPECT_THAT(log.Errors()[0], HasSubstr(folder.File(aside[0])));
        EXPECT_THAT(log.Errors()[0], HasSubstr(f.problem));

        // Saving must work again after the move, with the new file taking the old name.
        ASSERT_TRUE(prefs.SetFloat("Volume", 0.25f));
        ASSERT_TRUE(prefs.Flush());
        PlainPreferences reopened;
        ASSERT_EQ(reopened.Open(folder.Path()), "");
        EXPECT_EQ(reopened.GetFloat("Volume"), 0.25f);
    }
}

// Changes are read at once and the file is rewritten once for all of them, as once for one; a
// flush with no change since the last one, or only values already held, writes nothing.
TEST(PlainPreferences, SeveralChangesAreWrittenInOneRewriteAndNoChangeWritesNothing) {
    TempFolder folder;
    PlainPreferences prefs;
    ASSERT_EQ(prefs.Open(folder.Path()), "");
    std::uint64_t flushes = DurableFile::Flushes();
    ASSERT_TRUE(prefs.SetInt("rndHelmet", 1));
    ASSERT_TRUE(prefs.Flush());
    // The cost of one rewrite is measured here instead of being written in as a number, so the
    // test holds however many flushes a rewrite takes.
    const std::uint64_t oneRewrite = DurableFile::Flushes() - flushes;
    ASSERT_GT(oneRewrite, 0u);

    flushes = DurableFile::Flushes();
    ASSERT_TRUE(prefs.SetInt("rndHelmet", 2));
    ASSERT_TRUE(prefs.SetFloat("fatness", 0.5f));
    ASSERT_TRUE(prefs.SetText("name", "Bo"));
    // Deleting a key that does not exist succeeds.
    ASSERT_TRUE(prefs.DeleteKey("absent"));
    EXPECT_EQ(prefs.GetInt("rndHelmet"), 2);
    EXPECT_EQ(DurableFile::Flushes(), flushes) << "written before the flush";
    ASSERT_TRUE(prefs.Flush());
    EXPECT_EQ(DurableFile::Flushes() - flushes, oneRewrite);
    const std::string saved = ReadBytes(prefs.Path());
    EXPECT_THAT(saved, HasSubstr("\"fatness\": 0.5"));

    flushes = DurableFile::Flushes();
    // The value is already 2, so this set must not mark the preferences as changed, and neither
    // flush may touch the disk.
    ASSERT_TRUE(prefs.SetInt("rndHelmet", 2));
    ASSERT_TRUE(prefs.Flush());
    ASSERT_TRUE(prefs.Flush());
    EXPECT_EQ(DurableFile::Flushes(), flushes) << "a flush without a change wrote";
    EXPECT_EQ(ReadBytes(prefs.Path()), saved);
}

} // namespace
} // namespace ringside
