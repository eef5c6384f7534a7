#include "platform/services/DataFolderLock.h"
#include "platform/services/Settings.h"
#include "platform/services/TamperStore.h"
#include "support/GameRun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using ringside::testing::GameRun;
using ringside::testing::Lines;
using ringside::testing::ReadAll;
using ringside::testing::RunGame;
using ringside::testing::TempFolder;
using ringside::testing::WriteAll;

namespace fs = std::filesystem;

const std::string kOneFight = "--headless --autoplay perfect --fights 1 --summary --data-dir ";

// A folder that one finished fight has left: a store, its key, the preferences.
std::string PlayedFolder(const std::string& name) {
    const std::string data = TempFolder(name);
    const GameRun first = RunGame(kOneFight + data);
    EXPECT_EQ(first.Status, 0) << first.Output;
    return data;
}

TEST(DataFolder, DamagedStoreIsMovedAsideAndSaidOnStderrAndInTheLogWithItsStamp) {
    for (const bool logged : {false, true}) {
        SCOPED_TRACE(logged ? "with --log" : "without --log");
        const std::string data = PlayedFolder(logged ? "damaged-log" : "damaged");
        const fs::path store = fs::path(data) / "progress.store";
        const std::string wreck(fs::file_size(store), '\0');
        WriteAll(store, wreck);
        const GameRun run = RunGame((logged ? "--log " : "") + kOneFight + data);
        EXPECT_EQ(run.Status, 0) << run.Output;
        const std::regex aside("ringside: progress store " + store.string() +
                               " failed its check \\(.*\\); moved it aside as (" + store.string() +
                               "\\.corrupt-[0-9TZ]+) and started with an empty store\n");
        std::smatch match;
        ASSERT_TRUE(std::regex_search(run.Output, match, aside)) << run.Output;
        EXPECT_EQ(ReadAll(match[1].str()), wreck) << "kept byte for byte";
        if (logged) {
            // Logged before the printer existed, delivered to it first, with the clock it had then.
            const auto line =
                run.Output.find("[   0.000] progress store " + store.string() + " failed its check");
            ASSERT_NE(line, std::string::npos) << run.Output;
            EXPECT_LT(line, run.Output.find("] Social network: app activation reported")) << run.Output;
        }
    }
}

// Start-up problems the player must solve stop the game with one line naming the fix; the data
// folder is left as it was.
TEST(DataFolder, KeyProblemsAndABusyFolderStopStartUpWithOneLineAndTouchNothing) {
    const std::string data = PlayedFolder("refused");
    const fs::path store = fs::path(data) / "progress.store";
    const fs::path key = fs::path(data) / "store.key";
    const std::string storeBytes = ReadAll(store);
    const std::string keyBytes = ReadAll(key);

    struct Case {
        std::string name;
        std::function<void()> arrange, repair;
        std::string env;
        std::vector<std::string> said;
    };
    int holder = -1;
    const std::vector<Case> cases = {
        {"key file deleted",
         [&] { fs::remove(key); },
         [&] {
             WriteAll(key, keyBytes);
             ::chmod(key.c_str(), 0600);
         },
         "",
         {store.string(), key.string(), "move " + store.string() + " away"}},
        {"another key in the environment",
         [] {},
         [] {},
         "RINGSIDE_STORE_KEY=" + std::string(64, 'c') + " ",
         {store.string(), "RINGSIDE_STORE_KEY", "move " + store.string() + " away"}},
        {"key file readable by others",
         [&] { ::chmod(key.c_str(), 0644); },
         [&] { ::chmod(key.c_str(), 0600); },
         "",
         {key.string(), "chmod 600 " + key.string()}},
        {"another game has the folder",
         [&] {
             holder = ::open((fs::path(data) / "ringside.lock").c_str(), O_RDWR | O_CREAT, 0600);
             ASSERT_GE(holder, 0);
             ASSERT_EQ(::flock(holder, LOCK_EX | LOCK_NB), 0);
             const std::string pid = std::to_string(::getpid()) + "\n";
             ASSERT_EQ(::ftruncate(holder, 0), 0);
             ASSERT_EQ(::pwrite(holder, pid.data(), pid.size(), 0), static_cast<ssize_t>(pid.size()));
         },
         [&] { ::close(holder); },
         "",
         {"data folder " + data + " is in use by process " + std::to_string(::getpid())}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.arrange();
        const GameRun run = RunGame(kOneFight + data, c.env);
        c.repair();
        EXPECT_EQ(run.Status, 2) << run.Output;
        EXPECT_EQ(Lines(run.Output), 1) << run.Output;
        for (const std::string& part : c.said) {
            EXPECT_NE(run.Output.find(part), std::string::npos) << part << " in " << run.Output;
        }
        EXPECT_EQ(ReadAll(store), storeBytes);
        EXPECT_EQ(ReadAll(key), keyBytes);
        for (const auto& entry : fs::directory_iterator(data)) {
            EXPECT_EQ(entry.path().filename().string().find(".corrupt-"), std::string::npos);
        }
    }
    const GameRun after = RunGame(kOneFight + data);
    EXPECT_EQ(after.Status, 0) << after.Output;
    EXPECT_NE(after.Output.find("\"level\": 3"), std::string::npos)
        << "two fights won in all: " << after.Output;
}

// The folder stays taken while its holder runs, whatever becomes of the lock file: removed, or
// replaced by a file nobody locks.
TEST(DataFolder, ASecondGameIsRefusedEvenWhenTheLockFileIsRemovedOrReplaced) {
    const std::string data = PlayedFolder("lock-removed");
    const fs::path lockFile = fs::path(data) / ringside::DataFolderLock::FileName;
    const std::string storeBytes = ReadAll(fs::path(data) / "progress.store");
    ringside::DataFolderLock first;
    ASSERT_EQ(first.Acquire(data), "");
    for (const bool replaced : {false, true}) {
        SCOPED_TRACE(replaced ? "replaced" : "removed");
        fs::remove(lockFile);
        if (replaced) {
            WriteAll(lockFile, "");
        }
        const GameRun second = RunGame(kOneFight + data);
        EXPECT_EQ(second.Status, 2) << second.Output;
        EXPECT_EQ(Lines(second.Output), 1) << second.Output;
        EXPECT_NE(second.Output.find("data folder " + data + " is in use"), std::string::npos)
            << second.Output;
        EXPECT_TRUE(ReadAll(fs::path(data) / "progress.store") == storeBytes)
            << "the holder's progress is untouched";
    }
    first.Release();
    const GameRun after = RunGame(kOneFight + data);
    EXPECT_EQ(after.Status, 0) << after.Output;
}

// A disk that takes no more bytes: the saves that fail are counted in the summary, said on stderr
// when they start failing and once more at the end, and the run ends with status 1.
TEST(DataFolder, SavesThatFailAreCountedSaidAndEndTheRunWithStatusOne) {
    const std::string data = TempFolder("full");
    // A store filled to the last byte of its 512-byte slots: the fight's first new value needs
    // larger slots, a whole new file of 2048 bytes.
    ringside::Settings settings;
    ASSERT_EQ(settings.Load(data), "");
    const fs::path store = fs::path(data) / "progress.store";
    auto storeWithPad = [&](std::size_t pad) {
        fs::remove(store);
        ringside::TamperStore s;
        EXPECT_EQ(s.Open(settings), "");
        EXPECT_TRUE(s.SetText("Pad", std::string(pad, 'p')));
        s.Close();
        return fs::file_size(store);
    };
    std::size_t fits = 0, tooLong = 512;
    while (tooLong - fits > 1) {
        const std::size_t mid = (fits + tooLong) / 2;
        (storeWithPad(mid) == 1024 ? fits : tooLong) = mid;
    }
    ASSERT_EQ(storeWithPad(fits), 1024u);
    const std::string before = ReadAll(store);

    // The game inherits a file-size limit of 1024 bytes: the store may keep its size, not grow.
    rlimit old{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
    rlimit limited = old;
    limited.rlim_cur = 1024;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);
    const GameRun run = RunGame(kOneFight + data);
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &old), 0);

    EXPECT_EQ(run.Status, 1) << run.Output;
    const std::regex summary("\"saves_failed\": ([0-9]+)");
    std::smatch match;
    ASSERT_TRUE(std::regex_search(run.Output, match, summary)) << run.Output;
    EXPECT_GT(std::stoi(match[1]), 0);
    const std::string failing = "ringside: progress store " + store.string() + ": write failed";
    const std::string last = "ringside: changes of this run could not be saved to " + store.string() + " (";
    EXPECT_NE(run.Output.find(failing), std::string::npos) << run.Output;
    EXPECT_EQ(run.Output.find(failing), run.Output.rfind(failing)) << "said once, not per save";
    ASSERT_NE(run.Output.find(last), std::string::npos) << run.Output;
    EXPECT_GT(run.Output.find(last), run.Output.find("\"saves_failed\""));
    EXPECT_EQ(ReadAll(store), before) << "the last good save is still there";
}

// A store or preferences file that is a link is written through to the link's target; the link
// stays.
TEST(DataFolder, LinkedStoreAndPreferencesAreWrittenThroughToTheirTargets) {
    const std::string data = PlayedFolder("linked");
    const std::string elsewhere = TempFolder("linked-target");
    for (const char* name : {"progress.store", "preferences.json"}) {
        const fs::path at = fs::path(data) / name;
        ASSERT_TRUE(fs::exists(at)) << name;
        fs::rename(at, fs::path(elsewhere) / name);
        fs::create_symlink(fs::path(elsewhere) / name, at);
    }
    const std::string before = ReadAll(fs::path(elsewhere) / "progress.store");
    // Beside the target only a temporary that starts like a store is the game's own.
    const fs::path ours = fs::path(elsewhere) / "progress.store.tmp.77";
    const fs::path theirs = fs::path(elsewhere) / "progress.store.tmp.78";
    WriteAll(ours, before.substr(0, 100));
    WriteAll(theirs, "a file of the player's");
    const GameRun run = RunGame(kOneFight + data);
    EXPECT_FALSE(fs::exists(ours));
    EXPECT_EQ(ReadAll(theirs), "a file of the player's");
    EXPECT_EQ(run.Status, 0) << run.Output;
    EXPECT_NE(run.Output.find("\"level\": 3"), std::string::npos) << run.Output;
    for (const char* name : {"progress.store", "preferences.json"}) {
        EXPECT_TRUE(fs::is_symlink(fs::path(data) / name)) << name;
    }
    EXPECT_NE(ReadAll(fs::path(elsewhere) / "progress.store"), before);
    const GameRun again = RunGame(kOneFight + data);
    EXPECT_NE(again.Output.find("\"level\": 4"), std::string::npos) << again.Output;
}

// A link to a file that holds no store is the player's file, not progress: start-up stops with the
// link and its target named, and nothing is renamed, written or removed, beside the target either.
TEST(DataFolder, ALinkedStoreWhoseTargetIsNoStoreIsRefusedAndTouchesNothing) {
    const std::string data = PlayedFolder("linked-notes");
    const std::string elsewhere = TempFolder("linked-notes-target");
    const fs::path store = fs::path(data) / "progress.store";
    const fs::path notes = fs::path(elsewhere) / "notes.txt";
    fs::remove(store);
    WriteAll(notes, "call the gym on monday\n");
    const std::vector<std::string> besides = {"notes.txt.tmp", "notes.txt.tmp.42", "notes.txt.corrupt-x"};
    for (const std::string& name : besides) {
        WriteAll(fs::path(elsewhere) / name, "the player's " + name);
    }
    fs::create_symlink(notes, store);
    const GameRun run = RunGame(kOneFight + data);
    EXPECT_EQ(run.Status, 2) << run.Output;
    EXPECT_EQ(Lines(run.Output), 1) << run.Output;
    EXPECT_NE(run.Output.find(store.string() + " is a link to " + notes.string()), std::string::npos)
        << run.Output;
    EXPECT_TRUE(ReadAll(notes) == "call the gym on monday\n") << "the target is unchanged";
    for (const std::string& name : besides) {
        EXPECT_EQ(ReadAll(fs::path(elsewhere) / name), "the player's " + name) << name;
    }
    int entries = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(elsewhere)) {
        ++entries;
    }
    EXPECT_EQ(entries, 4) << "nothing new beside the target";
    EXPECT_TRUE(fs::is_symlink(store));
}

// A store deleted from beside its key starts the game over, and the player hears of it.
TEST(DataFolder, AStoreDeletedBesideItsKeyIsSaidOnStderr) {
    const std::string data = PlayedFolder("store-deleted");
    fs::remove(fs::path(data) / "progress.store");
    const GameRun run = RunGame(kOneFight + data);
    EXPECT_EQ(run.Status, 0) << run.Output;
    EXPECT_NE(run.Output.find("ringside: progress store " + data +
                              "/progress.store is missing, though its store key "
                              "file " +
                              data + "/store.key is there; started with an empty store\n"),
              std::string::npos)
        << run.Output;
    EXPECT_NE(run.Output.find("\"level\": 2"), std::string::npos) << run.Output;
    const GameRun again = RunGame(kOneFight + data);
    EXPECT_EQ(again.Output.find("missing"), std::string::npos) << again.Output;
}

// What a crash between writing and renaming leaves behind is removed when the next game starts; a
// folder of such a name is not the game's and is left alone without stopping it.
TEST(DataFolder, StaleTemporariesAreRemovedAtStartUp) {
    const std::string data = PlayedFolder("stale");
    const std::vector<std::string> stale = {"progress.store.tmp", "progress.store.tmp.123456",
                                            "store.key.tmp.42", "preferences.json.tmp.9"};
    for (const std::string& name : stale) {
        WriteAll(fs::path(data) / name, "half a write");
    }
    fs::create_directory(fs::path(data) / "progress.store.tmp.77");
    const GameRun run = RunGame(kOneFight + data);
    EXPECT_EQ(run.Status, 0) << run.Output;
    EXPECT_NE(run.Output.find("\"level\": 3"), std::string::npos) << run.Output;
    for (const std::string& name : stale) {
        EXPECT_FALSE(fs::exists(fs::path(data) / name)) << name;
    }
    EXPECT_TRUE(fs::is_directory(fs::path(data) / "progress.store.tmp.77"));
}

} // namespace
