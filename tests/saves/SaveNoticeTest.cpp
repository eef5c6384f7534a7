/*
 * Checks the wording of the notices a player gets when saved files are damaged, missing or cannot
 * be written. Two tests pass hand-built alerts straight to SaveNotice::Compose with the game's
 * localization table and search the text for expected phrases, once with file paths and once as in
 * a browser. The last goes the whole way: it starts a fight world on a temporary folder, spoils
 * the store, starts a second world and reads the label in the scene. The alerts are reached
 * through static SaveAlerts calls, so state outlives a world and each case there resets it first.
 */
#include "saves/SaveNotice.h"
#include "platform/engine/AssetFile.h"
#include "platform/engine/CanvasGroup.h"
#include "platform/engine/TextLabel.h"
#include "platform/services/Localization.h"
#include "platform/services/SaveAlerts.h"
#include "support/FightWorld.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>

#include <gmock/gmock.h>

namespace ringside {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

TEST(SaveNotice, SaysWhatHappenedWhereTheOldFileIsAndWhySavesFail) {
    Localization english;
    ASSERT_EQ(english.LoadTable(AssetFile::AssetsFolder() + "/localization.json"), "");
    // These paths are long enough to force line breaks: this one has 49 characters and its
    // moved-aside name 74, against the limit of 50 checked below.
    const std::string store = "/home/player/.local/share/ringside/progress.store";
    const std::string prefs = "/home/player/.local/share/ringside/preferences.json";
    const struct Case {
        SaveAlert alert;
        std::vector<std::string> says;
    } cases[] = {
        {{SaveAlertKind::MovedAside, store, store + ".corrupt-20261224T101500Z", 0, "",
          SaveAlertSource::Progress},
         {"progress file was damaged", "progress.store.corrupt-20261224T101500Z"}},
        {{SaveAlertKind::MovedAside, prefs, prefs + ".corrupt-20261224T101500Z", 0, "",
          SaveAlertSource::Preferences},
         {"preferences file was damaged", "preferences.json.corrupt-20261224T101500Z"}},
        {{SaveAlertKind::Recovered, store, "", 0, "", SaveAlertSource::Progress}, {"next save repairs it"}},
        {{SaveAlertKind::Missing, store, "", 0, "", SaveAlertSource::Progress},
         {"progress file", "was missing", "you start over", "progress.store"}},
        {{SaveAlertKind::SaveFailed, store, "", ENOSPC, "", SaveAlertSource::Progress},
         {"progress is not being saved", "the disk is full", "progress.store"}},
        {{SaveAlertKind::SaveFailed, prefs, "", EACCES, "", SaveAlertSource::Preferences},
         {"preferences are not being saved", "no permission to write"}},
        {{SaveAlertKind::SaveFailed, store, "", EIO, "", SaveAlertSource::Progress}, {"cannot be written"}},
    };
    for (const Case& c : cases) {
        const std::string text = SaveNotice::Compose({c.alert}, english);
        // The label does not wrap: lines are broken to fit the screen, paths at a '/'.
        std::string joined = text;
        // A phrase or path may be split over two lines, and a search for it would then fail on the
        // newline.
        std::erase(joined, '\n');
        for (const std::string& part : c.says) {
            EXPECT_THAT(joined, HasSubstr(part)) << text;
        }
        std::size_t longest = 0, start = 0;
        // Measures each line between newlines. For "ab\ncde" it sees 2, then 6 - 3 = 3 for the
        // last line, which has no newline after it.
        for (std::size_t end = text.find('\n'); start <= text.size();
             start = end + 1, end = text.find('\n', start)) {
            longest = std::max(longest, (end == std::string::npos ? text.size() : end) - start);
            // The last line must leave the loop here: npos + 1 wraps to 0, so the scan would start
            // over and never end.
            if (end == std::string::npos) {
                break;
            }
        }
        // The length is in bytes, so a character outside ASCII counts more than once.
        EXPECT_LE(longest, 50u) << text;
    }
    EXPECT_EQ(SaveNotice::Compose({}, english), "");
}

// A browser keeps the files in its own storage: its notices say what happened and what to do, and
// name no path.
TEST(SaveNotice, InABrowserNamesNoFile) {
    Localization english;
    ASSERT_EQ(english.LoadTable(AssetFile::AssetsFolder() + "/localization.json"), "");
    // The slashes matter: they are what the check for "/" below finds if a notice lets this path
    // through.
    const std::string store = "/data/progress.store";
    const struct Case {
        SaveAlert alert;
        std::vector<std::string> says;
    } cases[] = {
        {{SaveAlertKind::MovedAside, store, store + ".corrupt-20261224T101500Z", 0, "",
          SaveAlertSource::Progress},
         {"saved progress was damaged", "you start over"}},
        {{SaveAlertKind::Missing, store, "", 0, "", SaveAlertSource::Progress},
         {"was missing", "you start over"}},
        {{SaveAlertKind::SaveFailed, "the browser's storage", "", ENOSPC, "", SaveAlertSource::Progress},
         {"not being saved", "storage for the game is full", "Keep this page open"}},
        {{SaveAlertKind::SaveFailed, store, "", EIO, "", SaveAlertSource::Preferences},
         {"preferences are not being saved", "did not accept it"}},
    };
    for (const Case& c : cases) {
        std::string text = SaveNotice::Compose({c.alert}, english, false);
        std::erase(text, '\n'); // a broken line keeps its space at the end
        for (const std::string& part : c.says) {
            EXPECT_THAT(text, HasSubstr(part));
        }
        // This covers the wording as well as paths, so a localized text for these alerts that
        // contains a slash of its own fails too.
        EXPECT_THAT(text, Not(HasSubstr("/"))) << "a path in: " << text;
        EXPECT_THAT(text, Not(HasSubstr("{"))) << "an unfilled field in: " << text;
    }
}

// The notice the player gets on the waiting screen after the store was found damaged, or gone from
// beside the key that wrote it.
TEST(SaveNotice, DamagedOrMissingStoreShowsOnTheWaitingScreen) {
    const struct Case {
        const char* name;
        // Runs between the two starts, when no world has the store open.
        std::function<void(const std::string& store)> spoil;
        std::vector<std::string> says;
    } cases[] = {
        {"damaged",
         [](const std::string& store) {
             // The size has to be read before the stream truncates the file, or it would be 0.
             const auto size = std::filesystem::file_size(store);
             // The temporary stream closes at the end of this statement, so the bytes are written
             // before the second world opens the store.
             std::ofstream(store, std::ios::binary | std::ios::trunc) << std::string(size, '\x5a');
         },
         {"progress file was damaged", ".corrupt-"}},
        {"deleted beside its key",
         [](const std::string& store) { std::filesystem::remove(store); },
         {"was missing", "you start over"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SaveAlerts::Reset();
        const std::string folder =
            (std::filesystem::temp_directory_path() / "ringside-notice-XXXXXX").string();
        std::string pattern = folder;
        // mkdtemp replaces the six X characters in place, so from here on pattern holds the real
        // folder name.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        {
            testing::FightWorld first(1, pattern); // a store and its key
        }
        EXPECT_TRUE(SaveAlerts::Current().empty()) << "a first start says nothing";
        const std::string store = pattern + "/progress.store";
        c.spoil(store);
        {
            testing::FightWorld fight(1, pattern);
            // The notice is looked up only after two frames have run.
            fight.Step(2);
            SceneObject* notice = fight.GetWorld().Find("SaveNotice");
            ASSERT_NE(notice, nullptr);
            const auto* label = notice->GetComponent<TextLabel>();
            ASSERT_NE(label, nullptr);
            std::string joined = label->Text;
            std::erase(joined, '\n');
            for (const std::string& part : c.says) {
                EXPECT_THAT(joined, HasSubstr(part));
            }
            // In the damaged case the moved-aside name begins with this path, so that name alone
            // satisfies the check.
            EXPECT_THAT(joined, HasSubstr(store));
            // Either factor at 0 would hide the label, so the product shows that the text can be
            // seen and not only that it is set.
            EXPECT_GT(CanvasGroup::EffectiveAlpha(*notice) * label->TextColor.a, 0.0f);
        }
        SaveAlerts::Reset();
        // The second world is gone by now, so nothing still uses the folder.
        std::filesystem::remove_all(pattern);
    }
}

} // namespace
} // namespace ringside
