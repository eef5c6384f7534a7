#include "platform/services/DurableFile.h"
#include "platform/services/Settings.h"
#include "platform/services/TamperStore.h"
#include "services/ServiceTestSupport.h"

#include <set>

#include <gmock/gmock.h>

namespace ringside {
namespace {

using servicetest::EnvironmentGuard;
using servicetest::LogCapture;
using servicetest::ReadBytes;
using servicetest::TempFolder;
using servicetest::WriteBytes;

// A save overwrites one slot in place. A crash can leave any part of that slot written: a prefix
// (the disk wrote in order) or a suffix (it did not), cut at a sector boundary or, on hardware
// that tears sectors, anywhere. Whatever the cut, the store opens with the save before or the one
// in flight, never moves the file aside, and the next save leaves a file that opens cleanly.
class TamperStoreTornWrite : public ::testing::TestWithParam<std::size_t> {
protected:
    void SetUp() override { ASSERT_EQ(settings.Load(folder.Path()), ""); }
    std::string StorePath() const { return folder.File(TamperStore::FileName); }

    TempFolder folder;
    EnvironmentGuard noKeyOverride{"RINGSIDE_STORE_KEY", std::nullopt};
    LogCapture log;
    Settings settings;
};

// The save in flight holds two changes of one frame: the store opens with both or with neither.
TEST_P(TamperStoreTornWrite, CutAtAnyOffsetOpensWithTheSaveBeforeOrTheOneInFlight) {
    const std::string filler(GetParam(), 'f'); // sets the slot size
    std::string before, after;
    std::size_t slotSize = 0;
    {
        TamperStore store;
        ASSERT_EQ(store.Open(settings), "");
        ASSERT_TRUE(store.SetText("Filler", filler));
        ASSERT_TRUE(store.SetInt("Coins", 1));
        ASSERT_TRUE(store.Flush());
        before = ReadBytes(StorePath());
        ASSERT_TRUE(store.SetInt("Coins", 2));
        ASSERT_TRUE(store.SetInt("CompanyLevel", 5));
        ASSERT_TRUE(store.Flush());
        after = ReadBytes(StorePath());
    }
    ASSERT_EQ(before.size(), after.size());
    slotSize = before.size() / 2;
    ASSERT_EQ(slotSize, GetParam() == 0 ? 512u : 2048u);
    // Only the older slot was written.
    const std::size_t first = before.compare(0, slotSize, after, 0, slotSize) == 0 ? slotSize : 0;
    ASSERT_EQ(before.compare(slotSize - first, slotSize, after, slotSize - first, slotSize), 0);

    std::set<std::size_t> cuts;
    for (std::size_t at = 0; at <= slotSize; at += 512) {
        cuts.insert(at); // every sector boundary, both ends included
    }
    for (std::size_t at : {1u, 8u, 31u, 32u, 33u, 56u, 100u, 255u, 511u, 513u, 777u, 1000u, 1500u, 2047u}) {
        if (at < slotSize) {
            cuts.insert(at);
        }
    }
    for (const std::size_t cut : cuts) {
        for (const bool prefixWritten : {true, false}) {
            SCOPED_TRACE(::testing::Message()
                         << "slot of " << slotSize << " bytes, " << (prefixWritten ? "first " : "last ")
                         << (prefixWritten ? cut : slotSize - cut) << " bytes written");
            std::string torn = before;
            const std::size_t from = prefixWritten ? 0 : cut;
            const std::size_t to = prefixWritten ? cut : slotSize;
            torn.replace(first + from, to - from, after, first + from, to - from);
            WriteBytes(StorePath(), torn);
            log.Lines.clear();

            TamperStore store;
            ASSERT_EQ(store.Open(settings), "");
            const bool whole = torn == after;
            const bool none = torn == before;
            EXPECT_EQ(store.GetInt("Coins"), whole ? 2 : 1);
            EXPECT_EQ(store.GetInt("CompanyLevel"), whole ? 5 : 0);
            EXPECT_EQ(store.GetText("Filler"), filler);
            EXPECT_TRUE(folder.Named(std::string(TamperStore::FileName) + ".corrupt-").empty());
            if (whole || none) {
                EXPECT_TRUE(log.Errors().empty());
            } else {
                ASSERT_EQ(log.Errors().size(), 1u);
                EXPECT_THAT(log.Errors()[0], ::testing::HasSubstr("has one damaged copy"));
            }
            ASSERT_TRUE(store.SetInt("Coins", 3));
            store.Close();
            log.Lines.clear();
            ASSERT_EQ(store.Open(settings), "");
            EXPECT_EQ(store.GetInt("Coins"), 3);
            EXPECT_TRUE(log.Errors().empty()) << "the save repaired the file";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(SlotSizes, TamperStoreTornWrite, ::testing::Values(0u, 1500u),
                         [](const auto& info) { return info.param == 0 ? "OneSector" : "MultiSector"; });

// The point of saving in place: a save costs one flush, whatever the slot size.
// Changes are read at once and written together: a save of several changes flushes once, and a
// flush with no change since the last one (or only values the store already held) writes nothing.
TEST(TamperStoreFlushes, ASaveOfSeveralChangesFlushesOnceAndNoChangeWritesNothing) {
    TempFolder folder;
    EnvironmentGuard noKeyOverride{"RINGSIDE_STORE_KEY", std::nullopt};
    Settings settings;
    ASSERT_EQ(settings.Load(folder.Path()), "");
    TamperStore store;
    ASSERT_EQ(store.Open(settings), "");
    ASSERT_TRUE(store.SetText("Filler", std::string(1500, 'f'))); // grows the slots: a whole new file
    ASSERT_TRUE(store.Flush());
    for (int save = 0; save < 4; ++save) {
        SCOPED_TRACE("save " + std::to_string(save));
        const std::string file = ReadBytes(folder.File(TamperStore::FileName));
        const std::uint64_t flushes = DurableFile::Flushes();
        ASSERT_TRUE(store.SetInt("Coins", save + 1));
        ASSERT_TRUE(store.SetText("Filler", std::string(1400 + save, 'g')));
        ASSERT_TRUE(store.SetFlag("MusicOn", save % 2 == 0));
        EXPECT_EQ(store.GetInt("Coins"), save + 1);
        EXPECT_EQ(DurableFile::Flushes(), flushes) << "written before the flush";
        EXPECT_EQ(ReadBytes(folder.File(TamperStore::FileName)), file);
        ASSERT_TRUE(store.Flush());
        EXPECT_EQ(DurableFile::Flushes() - flushes, 1u);
        const std::string saved = ReadBytes(folder.File(TamperStore::FileName));
        ASSERT_TRUE(store.SetInt("Coins", save + 1)); // what it holds already
        ASSERT_TRUE(store.Flush());
        ASSERT_TRUE(store.Flush());
        EXPECT_EQ(DurableFile::Flushes() - flushes, 1u) << "a flush without a change wrote";
        EXPECT_EQ(ReadBytes(folder.File(TamperStore::FileName)), saved);
    }
    TamperStore reopened;
    store.Close();
    ASSERT_EQ(reopened.Open(settings), "");
    EXPECT_EQ(reopened.GetInt("Coins"), 4);
    EXPECT_EQ(reopened.GetText("Filler"), std::string(1403, 'g'));
    EXPECT_FALSE(reopened.GetFlag("MusicOn"));
}

} // namespace
} // namespace ringside
