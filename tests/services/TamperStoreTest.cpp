/*
 * Tests the encrypted key-value store on real files in temporary folders: values and their types,
 * where the key comes from, damage, an older file format and folders it cannot use. The usual path
 * is to load the settings, open a store with them, change values, close it and open it again. Open
 * answers with an empty string on success and with a message on a fatal problem, while damage it
 * can get past goes to the log. The tests therefore check both the returned text and the captured
 * errors. Settings are loaded again after a change to the settings file or the environment and
 * before the next Open.
 */
#include "platform/services/TamperStore.h"
#include "platform/services/Settings.h"
#include "services/ServiceTestSupport.h"

#include <climits>
#include <functional>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gmock/gmock.h>

namespace ringside {
namespace {

using servicetest::EnvironmentGuard;
using servicetest::LogCapture;
using servicetest::ReadBytes;
using servicetest::TempFolder;
using servicetest::WriteBytes;
using ::testing::HasSubstr;

// Gives each test its own folder, settings and log capture, with the key variable unset, so that a
// key in the developer's environment cannot change the results.
class TamperStoreTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(settings.Load(folder.Path()), ""); }

    std::string StorePath() const { return folder.File(TamperStore::FileName); }

    // A store with a few values of every type, closed again; returns the file's bytes.
    std::string MakeSampleStore() {
        // EXPECT is used because the ASSERT macros return without a value and so cannot stand in a
        // function that returns a string.
        TamperStore store;
        EXPECT_EQ(store.Open(settings), "");
        store.SetInt("Coins", 250);
        store.SetText("UserName", "Player");
        store.SetFlag("MusicOn", true);
        store.Close();
        return ReadBytes(StorePath());
    }

    // Declared first and so destroyed last, after the settings, the log capture and the
    // environment guard.
    TempFolder folder;
    EnvironmentGuard noKeyOverride{"RINGSIDE_STORE_KEY", std::nullopt};
    LogCapture log;
    Settings settings;
};

// A read with the wrong type is treated like a read of an absent key: it gives 0, an empty text or
// false, and logs nothing.
TEST_F(TamperStoreTest, AbsentKeysAndKeysOfAnotherTypeReadAsDefaults) {
    TamperStore store;
    ASSERT_EQ(store.Open(settings), "");
    EXPECT_EQ(store.GetInt("Coins"), 0);
    EXPECT_EQ(store.GetText("UserName"), "");
    EXPECT_FALSE(store.GetFlag("FirstEnter"));
    ASSERT_TRUE(store.SetText("Coins", "many"));
    EXPECT_EQ(store.GetInt("Coins"), 0);
    EXPECT_FALSE(store.GetFlag("Coins"));
    EXPECT_TRUE(log.Errors().empty());
}

// The steps share one file and build on each other, so their order matters: the second still
// expects the DamageRecord of the first, and the last expects everything older to be gone.
TEST_F(TamperStoreTest, ValuesSurviveReopenWhateverTheirSize) {
    const std::string longText(3000, 'x'); // beyond one sector: the store takes the whole-file path
    const struct Step {
        const char* name;
        std::function<void(TamperStore&)> write;
        std::function<void(const TamperStore&)> check;
    } steps[] = {
        {"small values",
         [](TamperStore& s) {
             s.SetInt("Coins", -5);
             s.SetInt("DamageRecord", INT_MAX);
             s.SetInt("TimeInGame", INT_MIN);
             s.SetText("UserName", "Jürgen ✓");
             s.SetText("Empty", "");
             s.SetFlag("MusicOn", true);
             s.SetFlag("SoundsOn", false);
         },
         [](const TamperStore& s) {
             EXPECT_EQ(s.GetInt("Coins"), -5);
             EXPECT_EQ(s.GetInt("DamageRecord"), INT_MAX);
             EXPECT_EQ(s.GetInt("TimeInGame"), INT_MIN);
             EXPECT_EQ(s.GetText("UserName"), "Jürgen ✓");
             EXPECT_EQ(s.GetText("Empty"), "");
             EXPECT_TRUE(s.GetFlag("MusicOn"));
             EXPECT_FALSE(s.GetFlag("SoundsOn"));
         }},
        {"grown past one sector",
         [&](TamperStore& s) {
             s.SetText("UserName", longText);
             s.SetInt("Coins", 7);
         },
         [&](const TamperStore& s) {
             EXPECT_EQ(s.GetText("UserName"), longText);
             EXPECT_EQ(s.GetInt("Coins"), 7);
             EXPECT_EQ(s.GetInt("DamageRecord"), INT_MAX);
         }},
        {"shrunk back and retyped",
         [](TamperStore& s) {
             s.SetText("UserName", "Ann");
             // Coins goes from integer to flag and back to integer. A key holds one value of one
             // type, so after the last set the flag reads as false.
             s.SetFlag("Coins", true);
             s.SetInt("Coins", 8);
         },
         [](const TamperStore& s) {
             EXPECT_EQ(s.GetText("UserName"), "Ann");
             EXPECT_EQ(s.GetInt("Coins"), 8);
             EXPECT_FALSE(s.GetFlag("Coins"));
         }},
        {"deleted",
         [](TamperStore& s) {
             // DeleteAll is followed by a set in the same session, so the save must hold the new
             // key without bringing any of the old ones back.
             s.DeleteAll();
             s.SetInt("CompanyLevel", 3);
         },
         [](const TamperStore& s) {
             EXPECT_EQ(s.GetInt("CompanyLevel"), 3);
             EXPECT_EQ(s.GetInt("Coins"), 0);
             EXPECT_EQ(s.GetText("UserName"), "");
             EXPECT_FALSE(s.GetFlag("MusicOn"));
         }},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        {
            // The inner scope ends the store without Flush or Close, so the values have to be
            // saved by its destructor before the file is opened again.
            TamperStore store;
            ASSERT_EQ(store.Open(settings), "");
            step.write(store);
            // The same check runs on the live store and on the reopened one, so a failure tells a
            // wrong value in memory from one lost on the way to disk.
            step.check(store);
        }
        TamperStore reopened;
        ASSERT_EQ(reopened.Open(settings), "");
        step.check(reopened);
    }
    EXPECT_TRUE(log.Errors().empty());
}

// Searches the raw file for the names and values just stored, and the log for the key that was
// generated.
TEST_F(TamperStoreTest, FileAndLogShowNoKeyNamesValuesOrKey) {
    {
        TamperStore store;
        ASSERT_EQ(store.Open(settings), "");
        store.SetInt("CompanyLevel", 0x12345678);
        store.SetText("UserName", "SecretName");
        store.SetFlag("VibrationOn", true);
    }
    const std::string file = ReadBytes(StorePath());
    // The key is the first 64 characters of its file. Cutting there keeps anything after it, such
    // as a line end, out of the searches below, which would otherwise match nothing.
    const std::string key = ReadBytes(folder.File(TamperStore::KeyFileName)).substr(0, 64);
    // The bytes of 0x12345678 in little-endian order, as the integer would lie in the file if it
    // were written unencrypted.
    const std::string intBytes = {'\x78', '\x56', '\x34', '\x12'};
    for (const std::string& needle :
         {std::string("CompanyLevel"), std::string("UserName"), std::string("VibrationOn"),
          std::string("SecretName"), std::to_string(0x12345678), intBytes}) {
        EXPECT_EQ(file.find(needle), std::string::npos) << needle;
    }
    struct stat info {};
    ASSERT_EQ(::stat(folder.File(TamperStore::KeyFileName).c_str(), &info), 0);
    // The store creates the key file itself, and only its owner may read or write it.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_EQ(key.find_first_not_of("0123456789abcdef"), std::string::npos);
    for (const auto& [type, message] : log.Lines) {
        EXPECT_EQ(message.find(key), std::string::npos);
    }
}

TEST_F(TamperStoreTest, KeyFromSettingsOrEnvironmentIsUsedAndCheckedWithoutShowingIt) {
    const std::string keyA(64, 'a');
    const std::string settingsPath = folder.File(Settings::FileName);
    WriteBytes(settingsPath, "{\"store_key\": \"" + keyA + "\"}");
    // The mode has to be 0600 before the store is opened, because a settings file with a key in it
    // is refused when others can read it.
    ASSERT_EQ(::chmod(settingsPath.c_str(), 0600), 0);
    ASSERT_EQ(settings.Load(folder.Path()), "");
    {
        TamperStore store;
        ASSERT_EQ(store.Open(settings), "");
        store.SetInt("Coins", 11);
    }
    // With a key supplied by the settings, the store must not generate a key file of its own.
    EXPECT_FALSE(std::filesystem::exists(folder.File(TamperStore::KeyFileName)));
    {
        TamperStore store;
        ASSERT_EQ(store.Open(settings), "");
        EXPECT_EQ(store.GetInt("Coins"), 11);
    }
    {
        // A settings file that carries the key is as secret as the key file.
        ASSERT_EQ(::chmod(settingsPath.c_str(), 0640), 0);
        TamperStore store;
        const std::string error = store.Open(settings);
        EXPECT_THAT(error, HasSubstr(settingsPath));
        EXPECT_THAT(error, HasSubstr("chmod 600"));
        EXPECT_EQ(error.find(keyA), std::string::npos);
        EXPECT_FALSE(store.IsOpen());
        // Puts the mode back so that the cases below fail on the key in the environment and not on
        // this file.
        ASSERT_EQ(::chmod(settingsPath.c_str(), 0600), 0);
    }

    // Covers one character too few, one too many, the right length with letters outside the
    // hexadecimal digits, and a text of another length and alphabet. The length is reported as a
    // number, so the message can help without repeating the key.
    const struct {
        std::string key;
        const char* problem;
    } bad[] = {{keyA.substr(0, 63), "it has 63 characters"},
               {keyA + "a", "it has 65 characters"},
               {std::string(62, 'a') + "zz", "other characters"},
               {"c2VjcmV0c2VjcmV0c2VjcmV0c2VjcmV0c2VjcmV0c2U=", "it has 44 characters"}};
    for (const auto& [key, problem] : bad) {
        SCOPED_TRACE(key);
        // The settings file still holds a valid key. That the error names the variable shows that
        // the environment takes precedence and that a bad key there does not fall back to the
        // file.
        EnvironmentGuard env("RINGSIDE_STORE_KEY", key);
        ASSERT_EQ(settings.Load(folder.Path()), "");
        TamperStore store;
        const std::string error = store.Open(settings);
        EXPECT_THAT(error, HasSubstr("RINGSIDE_STORE_KEY"));
        EXPECT_THAT(error, HasSubstr("64 hexadecimal digits"));
        EXPECT_THAT(error, HasSubstr(problem));
        EXPECT_EQ(error.find(key), std::string::npos);
        EXPECT_FALSE(store.IsOpen());
    }
}

// A store that the key at hand did not write is the player's progress under another key, not
// damage: start-up stops with both files and the fix named, and nothing in the folder changes.
TEST_F(TamperStoreTest, StoreOfAnotherKeyOrWithoutItsKeyFileStopsStartUpAndIsLeftAlone) {
    // Creating the sample also creates the key file, whose text is kept so that a case can put it
    // back.
    const std::string good = MakeSampleStore();
    const std::string keyPath = folder.File(TamperStore::KeyFileName);
    const std::string key = ReadBytes(keyPath);
    TempFolder otherInstall;
    Settings otherSettings;
    ASSERT_EQ(otherSettings.Load(otherInstall.Path()), "");
    {
        TamperStore other;
        ASSERT_EQ(other.Open(otherSettings), "");
        // The same value as in the sample store; what sets this file apart is that it was written
        // under the key of the other folder.
        other.SetInt("Coins", 250);
    }
    const std::string foreign = ReadBytes(otherInstall.File(TamperStore::FileName));

    // The cases run in order on one folder, and each arrange first undoes what the one before it
    // left behind.
    const struct Case {
        const char* name;
        std::function<void()> arrange;
        std::string keyNamed; // the key's source the message names
        std::string store;    // the store file expected afterwards
    } cases[] = {
        {"store of another installation", [&] { WriteBytes(StorePath(), foreign); }, keyPath, foreign},
        {"key file deleted",
         [&] {
             WriteBytes(StorePath(), good);
             // With the key file gone but the store present, opening must stop and name the
             // missing key's path. A newly generated key could not open the old store.
             std::filesystem::remove(keyPath);
         },
         keyPath, good},
        {"another key in the environment",
         [&] {
             // The case before removed the key file. It is restored with its old text and mode, so
             // the key in the environment is the one thing that differs.
             WriteBytes(keyPath, key);
             ::chmod(keyPath.c_str(), 0600);
             ::setenv("RINGSIDE_STORE_KEY", std::string(64, 'b').c_str(), 1);
         },
         "RINGSIDE_STORE_KEY", good},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.arrange();
        // Loaded after arrange, so that the settings are read with the environment the case has
        // set.
        ASSERT_EQ(settings.Load(folder.Path()), "");
        TamperStore store;
        const std::string error = store.Open(settings);
        EXPECT_THAT(error, HasSubstr(StorePath()));
        EXPECT_THAT(error, HasSubstr(c.keyNamed));
        EXPECT_THAT(error, HasSubstr("move " + StorePath() + " away"));
        EXPECT_EQ(error.find('\n'), std::string::npos);
        EXPECT_FALSE(store.IsOpen());
        EXPECT_EQ(ReadBytes(StorePath()), c.store);
        // The prefix ends in a dot, so this rules out copies moved aside as well as leftover
        // temporary files.
        EXPECT_TRUE(folder.Named(std::string(TamperStore::FileName) + ".").empty());
    }
    ::unsetenv("RINGSIDE_STORE_KEY");
    EXPECT_TRUE(std::filesystem::exists(keyPath));
    // The key file put back for the last case must still hold its old text, although the store was
    // opened with a key from the environment.
    EXPECT_EQ(ReadBytes(keyPath), key);
}

// Damage to a copy (a torn write, a stray edit, an editor's trailing newline, a copy put back or
// spliced in) opens the newest valid copy, which is the last save or the one before it; it is
// reported and the next save repairs the file. Only a file with no valid copy is moved aside, byte
// for byte, and the store starts empty and usable.
class TamperStoreDamageTest : public TamperStoreTest {
protected:
    // Saves 1 and 2 (the empty map) come with the new file; then Coins (3, slot 1), UserName (4,
    // slot 0) and MusicOn (5, slot 1), one flush each. The last save has all three values, the one
    // before no MusicOn.
    void SetUp() override {
        // The base set-up loads the settings, which Open needs.
        TamperStoreTest::SetUp();
        TamperStore store;
        ASSERT_EQ(store.Open(settings), "");
        history.push_back(ReadBytes(StorePath()));
        store.SetInt("Coins", 250);
        // One flush for each change makes each a save of its own. Without them the three changes
        // would share a save and there would be no older copies to splice in.
        store.Flush();
        history.push_back(ReadBytes(StorePath()));
        store.SetText("UserName", "Player");
        store.Flush();
        history.push_back(ReadBytes(StorePath()));
        store.SetFlag("MusicOn", true);
        store.Close();
        good = ReadBytes(StorePath());
        // Two copies of 512 bytes each. The offsets used in the tests below rely on this size.
        ASSERT_EQ(good.size(), 1024u);
    }

    // Clean means opened without a logged error, Recovered means opened from a valid copy with one
    // error, and MovedAside means no copy was usable and the store starts empty.
    enum class Expect { Clean, Recovered, MovedAside };

    // Opens `file` as the store, checks what it holds and what was said, then that a save repairs it.
    void Check(const std::string& file, Expect expect, bool checkRepair = true) {
        WriteBytes(StorePath(), file);
        // Drops what earlier opens logged, so that the count below belongs to this Open alone.
        log.Lines.clear();
        TamperStore store;
        ASSERT_EQ(store.Open(settings), "");
        const auto aside = folder.Named(std::string(TamperStore::FileName) + ".corrupt-");
        const auto errors = log.Errors();
        ASSERT_EQ(errors.size(), expect == Expect::Clean ? 0u : 1u);
        if (expect == Expect::MovedAside) {
            EXPECT_EQ(store.GetInt("Coins"), 0);
            EXPECT_EQ(store.GetText("UserName"), "");
            ASSERT_EQ(aside.size(), 1u);
            // The name ends in a UTC time of the form 20240131T235959Z.
            EXPECT_THAT(aside[0], ::testing::MatchesRegex(".*\\.corrupt-[0-9]{8}T[0-9]{6}Z"));
            EXPECT_TRUE(ReadBytes(folder.File(aside[0])) == file) << "kept byte for byte";
            EXPECT_THAT(errors[0], HasSubstr(folder.File(aside[0])));
        } else {
            // Coins and UserName are the same in saves 4 and 5, so these checks hold whichever of
            // the two was opened. MusicOn differs between them and is left unchecked.
            EXPECT_EQ(store.GetInt("Coins"), 250) << "the last save or the one before it";
            EXPECT_EQ(store.GetText("UserName"), "Player") << "the last save or the one before it";
            EXPECT_TRUE(aside.empty());
            if (expect == Expect::Recovered) {
                EXPECT_THAT(errors[0], HasSubstr(StorePath() + " "));
            }
        }
        if (!checkRepair) {
            return;
        }
        // The store holds 250 or nothing at this point, so 1 is a real change and forces a save.
        ASSERT_TRUE(store.SetInt("Coins", 1));
        store.Close();
        log.Lines.clear();
        // The object is opened a second time after Close, which must leave it ready for reuse.
        ASSERT_EQ(store.Open(settings), "");
        EXPECT_EQ(store.GetInt("Coins"), 1);
        EXPECT_TRUE(log.Errors().empty()) << "the save repaired the file";
        EXPECT_EQ(ReadBytes(StorePath()).size() % 1024, 0u);
        // Clears the files moved aside, because the next call in the same test expects to find
        // exactly one.
        for (const auto& name : aside) {
            std::filesystem::remove(folder.File(name));
        }
    }

    // Entry 0 is the new, empty store, entry 1 adds Coins and entry 2 adds UserName.
    std::vector<std::string> history; // the file after saves 2, 3 and 4
    std::string good;                 // after save 5
};

TEST_F(TamperStoreDamageTest, AnyByteSetToAnyOfSeveralValuesOpensTheLastOrThePreviousSave) {
    for (std::size_t at = 0; at < good.size(); ++at) {
        // Through unsigned char, so that a byte above 127 does not turn negative and compares
        // equal to the values below.
        const auto original = static_cast<unsigned char>(good[at]);
        bool repairChecked = false; // the same for every value: once per byte
        // The last value flips the top bit and so differs from the original whatever the byte is.
        // The fixed ones may equal it: a byte that is already 0 set to 0 leaves the file unchanged
        // and must open as Clean.
        for (const unsigned value : {0x00u, 0x01u, 0x02u, 0xFFu, original ^ 0x80u}) {
            SCOPED_TRACE(::testing::Message() << "byte " << at << " set to " << value);
            std::string changed = good;
            changed[at] = static_cast<char>(value);
            Check(changed, value == original ? Expect::Clean : Expect::Recovered, !repairChecked);
            repairChecked = true;
            // Stops at the first failing byte, since the loops make 5120 checks (1024 bytes times
            // 5 values) and one fault could fail a great many of them.
            if (::testing::Test::HasFailure()) {
                return;
            }
        }
    }
}

TEST_F(TamperStoreDamageTest, SplicedTruncatedOrExtendedFilesOpenTheirNewestValidCopy) {
    // Slot 0 holds save 4 and slot 1 holds save 5.
    const std::string slot0 = good.substr(0, 512), slot1 = good.substr(512);
    std::string bothChanged = good;
    // One bit in each copy: offset 600 is byte 88 of slot 1. With neither copy intact there is
    // nothing to fall back to.
    bothChanged[100] ^= 0x01;
    bothChanged[600] ^= 0x01;
    std::string headersWrecked = good;
    headersWrecked[0] = headersWrecked[512] = 'x';
    // The save numbers decide the older-copy cases. Slot 0 from history[1] holds save 2, which
    // cannot stand beside save 5, so the gap is reported. Saves 4 and 3 follow each other and are
    // accepted silently. Cutting the file to 512 or 1023 bytes leaves slot 0 whole, so save 4
    // opens, while 16 bytes hold no complete copy.
    const struct Case {
        std::string name;
        std::string file;
        Expect expect;
    } cases[] = {
        {"copies swapped", slot1 + slot0, Expect::Recovered},
        {"copies doubled", good + good, Expect::Recovered},
        {"slot 0 copied over slot 1", slot0 + slot0, Expect::Recovered},
        {"slot 1 copied over slot 0", slot1 + slot1, Expect::Recovered},
        {"slot 0 replaced by an older copy", history[1].substr(0, 512) + slot1, Expect::Recovered},
        // Slot 0's last copy beside slot 1's copy before it: the file as it was after save 4.
        {"slot 1 replaced by an older copy", slot0 + history[1].substr(512), Expect::Clean},
        {"slot 1 replaced by a much older copy", slot0 + history[0].substr(512), Expect::Recovered},
        {"a newline appended", good + "\n", Expect::Recovered},
        {"extended to 8 MB", good + std::string((8u << 20) - good.size(), '\0'), Expect::Recovered},
        {"extended to 9 MB", good + std::string((9u << 20) - good.size(), 'z'), Expect::Recovered},
        {"truncated to 512", good.substr(0, 512), Expect::Recovered},
        {"truncated to 1023", good.substr(0, 1023), Expect::Recovered},
        {"truncated to 16", good.substr(0, 16), Expect::MovedAside},
        {"truncated to 1", good.substr(0, 1), Expect::MovedAside},
        {"empty", "", Expect::MovedAside},
        {"both copies changed", bothChanged, Expect::MovedAside},
        {"both headers wrecked", headersWrecked, Expect::MovedAside},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Check(c.file, c.expect);
    }
}

TEST_F(TamperStoreTest, StoreOfTheFirstFileFormatOpensAndIsRewrittenInTheCurrentOne) {
    // The stored sample files open under this fixed key. The guard sets it over the fixture's
    // unset variable, and the settings are loaded afterwards to pick it up.
    EnvironmentGuard key("RINGSIDE_STORE_KEY",
                         "000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f");
    ASSERT_EQ(settings.Load(folder.Path()), "");
    for (const char* name : {"one-sector.store", "multi-sector.store"}) {
        SCOPED_TRACE(name);
        const std::string old = ReadBytes(std::string(RINGSIDE_TEST_DATA) + "/store-format-1/" + name);
        ASSERT_FALSE(old.empty());
        WriteBytes(StorePath(), old);
        // The first pass reads the old format and the second reads what the first left on disk. No
        // value is set in either, so opening and closing must be enough to rewrite the file.
        for (int pass = 0; pass < 2; ++pass) {
            TamperStore store;
            ASSERT_EQ(store.Open(settings), "");
            EXPECT_EQ(store.GetInt("Coins"), 250);
            EXPECT_EQ(store.GetText("UserName"), "Player");
            EXPECT_TRUE(store.GetFlag("MusicOn"));
            EXPECT_EQ(store.GetInt("CompanyLevel"), 7);
            // Only the larger sample holds this 600-character text, which takes it past one
            // sector. In the other the key is absent and reads as empty.
            EXPECT_EQ(store.GetText("Long"),
                      name == std::string("multi-sector.store") ? std::string(600, 'n') : "");
        }
        const std::string now = ReadBytes(StorePath());
        EXPECT_NE(now, old);
        // The format changes in place: each copy keeps its size, so the second one still starts at
        // half the file.
        EXPECT_EQ(now.size(), old.size());
        // Byte 8 of a copy holds its format number, and both copies must have been rewritten, not
        // just the newer one.
        EXPECT_EQ(now[8], 2) << "rewritten in the current format";
        EXPECT_EQ(now[now.size() / 2 + 8], 2);
        EXPECT_TRUE(log.Errors().empty());
    }
}

// A temporary file is what an interrupted save would leave. The store beside it is complete, so
// the leftover is dropped without an error in the log.
TEST_F(TamperStoreTest, StaleTemporaryFileIsIgnoredAndRemoved) {
    MakeSampleStore();
    const std::string temp = StorePath() + ".tmp";
    WriteBytes(temp, "half a write");
    TamperStore store;
    ASSERT_EQ(store.Open(settings), "");
    EXPECT_EQ(store.GetInt("Coins"), 250);
    EXPECT_FALSE(std::filesystem::exists(temp));
    EXPECT_TRUE(log.Errors().empty());
}

// Root reads a chmod-000 file and writes into a chmod-500 folder, so the failures are made in ways
// that stop root too: a folder in place of the key file, an immutable data folder.
TEST_F(TamperStoreTest, UnusableKeyOrFolderIsAFatalErrorThatLeavesTheStoreUntouched) {
    const std::string keyPath = folder.File(TamperStore::KeyFileName);
    // Each case breaks one thing and can undo it, so that all of them run against the same store
    // and key. The lambdas run in the loop further down, after the sample store has created the
    // key file they rename.
    const struct Case {
        const char* name;
        std::function<bool()> breakIt; // false: cannot be arranged on this machine
        std::function<void()> repair;
        std::string namedPath;
        std::string problem;
    } cases[] = {
        {"key file is a folder",
         [&] {
             // The real key is renamed, not deleted, because the sample store opens with no other.
             std::filesystem::rename(keyPath, keyPath + ".saved");
             return std::filesystem::create_directory(keyPath);
         },
         [&] {
             std::filesystem::remove(keyPath);
             std::filesystem::rename(keyPath + ".saved", keyPath);
         },
         keyPath, "cannot read"},
        {"key file holds a short key",
         [&] {
             std::filesystem::rename(keyPath, keyPath + ".saved");
             // The mode is set to 0600 afterwards so that the length of the key is what fails and
             // not the permissions. In repair, the rename replaces this file with the saved one.
             WriteBytes(keyPath, "abcd\n");
             return ::chmod(keyPath.c_str(), 0600) == 0;
         },
         [&] { std::filesystem::rename(keyPath + ".saved", keyPath); }, keyPath, "64 hexadecimal digits"},
        {"key file readable by others", [&] { return ::chmod(keyPath.c_str(), 0644) == 0; },
         [&] { ::chmod(keyPath.c_str(), 0600); }, keyPath, "chmod 600 " + keyPath},
        {"key file is a device",
         [&] {
             std::filesystem::rename(keyPath, keyPath + ".saved");
             // Reading /dev/zero never reaches an end, so the kind of file has to be checked
             // before its contents are read to the end.
             std::filesystem::create_symlink("/dev/zero", keyPath);
             return true;
         },
         [&] {
             std::filesystem::remove(keyPath);
             std::filesystem::rename(keyPath + ".saved", keyPath);
         },
         keyPath, "not a regular file"},
        {"key file is a named pipe",
         [&] {
             std::filesystem::rename(keyPath, keyPath + ".saved");
             // Opening a pipe for reading normally blocks until a writer appears. A store that did
             // so here would hang the test instead of failing it.
             return ::mkfifo(keyPath.c_str(), 0600) == 0;
         },
         [&] {
             std::filesystem::remove(keyPath);
             std::filesystem::rename(keyPath + ".saved", keyPath);
         },
         keyPath, "not a regular file"},
        {"key file far too large",
         [&] {
             std::filesystem::rename(keyPath, keyPath + ".saved");
             // One megabyte of valid hexadecimal digits, so the size is what must be refused.
             WriteBytes(keyPath, std::string(1 << 20, 'a'));
             return ::chmod(keyPath.c_str(), 0600) == 0;
         },
         [&] { std::filesystem::rename(keyPath + ".saved", keyPath); }, keyPath, "more than 256 bytes"},
        {"data folder is not writable",
         [&] {
             // For an ordinary user, taking away write permission is enough. Root passes that
             // check and needs the immutable flag instead.
             if (::geteuid() != 0) {
                 return ::chmod(folder.Path().c_str(), 0500) == 0;
             }
             const int fd = ::open(folder.Path().c_str(), O_RDONLY | O_DIRECTORY);
             int flags = 0;
             // The current flags are read first and the new one is added, so the others are kept.
             // The comma expression sets the bit just before the second call uses it.
             const bool ok = fd >= 0 && ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0 &&
                             (flags |= FS_IMMUTABLE_FL, ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0);
             if (fd >= 0) {
                 ::close(fd);
             }
             // False where the file system has no such flag or the process may not set it, as in
             // some containers. The loop then leaves the case out.
             return ok;
         },
         [&] {
             ::chmod(folder.Path().c_str(), 0700);
             const int fd = ::open(folder.Path().c_str(), O_RDONLY | O_DIRECTORY);
             int flags = 0;
             if (fd >= 0 && ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
                 // Clears this one bit and writes the rest back. While it is set, nothing in the
                 // folder can be created or removed, which would also stop the clean-up of the
                 // temporary folder.
                 flags &= ~FS_IMMUTABLE_FL;
                 ::ioctl(fd, FS_IOC_SETFLAGS, &flags);
             }
             if (fd >= 0) {
                 ::close(fd);
             }
         },
         folder.Path(), "not writable"},
    };

    const std::string good = MakeSampleStore();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (!c.breakIt()) {
            // Repair runs here too, since breakIt may have done part of its work before it failed.
            c.repair();
            std::cout << "[ NOTE     ] cannot arrange \"" << c.name << "\" here; case left out\n";
            continue;
        }
        TamperStore store;
        const std::string error = store.Open(settings);
        // Repaired before the checks, so that a failed check cannot leave the folder broken for
        // the next case.
        c.repair();
        EXPECT_THAT(error, HasSubstr(c.namedPath));
        EXPECT_THAT(error, HasSubstr(c.problem));
        EXPECT_FALSE(store.IsOpen());
        // A fatal error must not have changed the store: it still equals the sample byte for byte,
        // and the next check shows that it was not treated as damaged either.
        EXPECT_EQ(ReadBytes(StorePath()), good);
        EXPECT_TRUE(folder.Named(std::string(TamperStore::FileName) + ".corrupt-").empty());
    }
    // After the last repair the original key and store still belong together, which shows that no
    // case replaced the key for good.
    TamperStore store;
    ASSERT_EQ(store.Open(settings), "");
    EXPECT_EQ(store.GetInt("Coins"), 250);
}

} // namespace
} // namespace ringside
