#include "support/GameRun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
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

// Every file named on the command line is checked before anything is played: one that is, or leads
// to, a file of the data folder, one that is not a regular file and one in a missing folder stop
// the game with one line and status 2, and nothing of the player's changes.
TEST(OutputFlags, UnsafeTargetsAreRefusedBeforeTheRunAndTouchNothing) {
    const std::string data = TempFolder("output-refused");
    const std::string other = TempFolder("output-refused-other");
    ASSERT_EQ(RunGame(kOneFight + data).Status, 0);
    const fs::path store = fs::path(data) / "progress.store", key = fs::path(data) / "store.key";
    const std::string storeBytes = ReadAll(store), keyBytes = ReadAll(key);
    const fs::path fifo = fs::path(other) / "pipe";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const fs::path keyLink = fs::path(other) / "key-link.csv";
    fs::create_symlink(key, keyLink);
    // As root a fault here would replace the machine's /dev/full: root gets a device node of its own.
    std::string device = "/dev/full";
    if (::geteuid() == 0) {
        device = other + "/full";
        ASSERT_EQ(::mknod(device.c_str(), S_IFCHR | 0666, makedev(1, 7)), 0);
    }
    const fs::path deviceLink = fs::path(other) / "full.json";
    fs::create_symlink(device, deviceLink);

    const struct Case {
        std::string flags;
        std::string says;
    } cases[] = {
        {"--fight-csv " + key.string(), "lies in the data folder " + data},
        {"--record " + store.string(), "lies in the data folder " + data},
        {"--fight-csv " + data + "/../" + fs::path(data).filename().string() + "/settings.json",
         "lies in the data folder"},
        {"--fight-csv " + keyLink.string(), "(a link to " + key.string() + "): it lies in the data folder"},
        {"--fight-csv " + fifo.string(), "it is a named pipe, not a regular file"},
        {"--record " + device, "it is a device, not a regular file"},
        {"--fight-csv " + device, "it is a device, not a regular file"},
        {"--record " + deviceLink.string(), "(a link to " + device + "): it is a device"},
        {"--record /missing/dir/x", "the folder /missing/dir does not exist"},
        {"--fight-csv " + other + "/missing/x.csv", "the folder " + other + "/missing does not exist"},
        {"--record " + other, "it is a folder, not a regular file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        // A reader of the pipe never comes: a game that opened it would wait for ever.
        const GameRun run = RunGame(kOneFight + data + " " + c.flags, "timeout 60 ");
        EXPECT_EQ(run.Status, 2) << run.Output;
        EXPECT_EQ(Lines(run.Output), 1) << "refused before playing: " << run.Output;
        EXPECT_NE(run.Output.find(c.says), std::string::npos) << run.Output;
        EXPECT_TRUE(ReadAll(store) == storeBytes);
        EXPECT_TRUE(ReadAll(key) == keyBytes);
    }
    struct stat info {};
    ASSERT_EQ(::stat(device.c_str(), &info), 0);
    EXPECT_TRUE(S_ISCHR(info.st_mode)) << "the device stays a device";
    EXPECT_TRUE(fs::is_fifo(fifo));
    EXPECT_TRUE(fs::is_symlink(keyLink));
    const GameRun after = RunGame(kOneFight + data);
    EXPECT_EQ(after.Status, 0) << after.Output;
    EXPECT_NE(after.Output.find("\"level\": 3"), std::string::npos) << after.Output;
}

// What is written goes in as a new file: over a regular file or through a link to one (the link
// stays), never leaving a temporary behind.
TEST(OutputFlags, FilesReplaceRegularFilesAndWriteThroughLinks) {
    const std::string data = TempFolder("output-written");
    const std::string out = TempFolder("output-written-out");
    const fs::path csv = fs::path(out) / "fights.csv", recording = fs::path(out) / "run.json";
    const fs::path link = fs::path(out) / "latest.json";
    WriteAll(csv, "an old table\n");
    WriteAll(recording, "an old recording\n");
    fs::create_symlink(recording, link);
    const GameRun run =
        RunGame(kOneFight + data + " --fight-csv " + csv.string() + " --record " + link.string());
    EXPECT_EQ(run.Status, 0) << run.Output;
    EXPECT_EQ(ReadAll(csv).rfind("fight,level,", 0), 0u) << ReadAll(csv);
    EXPECT_EQ(Lines(ReadAll(csv)), 2);
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_NE(ReadAll(recording).find("\"format\":\"ringside-recording\""), std::string::npos);
    int entries = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(out)) {
        ++entries;
    }
    EXPECT_EQ(entries, 3) << "no temporary left";
}

// A disk that takes no more: the run ends with status 1 and says what was lost; the table keeps its
// whole rows written before.
TEST(OutputFlags, WriteErrorsEndTheRunWithStatusOneAndNameWhatWasLost) {
    const std::string data = TempFolder("output-full");
    const std::string out = TempFolder("output-full-out");
    const fs::path csv = fs::path(out) / "fights.csv", recording = fs::path(out) / "run.json";
    // 1 KB per file: the store of one-sector slots fits, twenty fights' rows and their recording do not.
    rlimit old{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
    rlimit limited = old;
    limited.rlim_cur = 1024;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);
    const GameRun run = RunGame("--headless --autoplay perfect --fights 20 --data-dir " + data +
                                " --fight-csv " + csv.string() + " --record " + recording.string());
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &old), 0);
    EXPECT_EQ(run.Status, 1) << run.Output;
    EXPECT_NE(run.Output.find("ringside: --fight-csv: cannot write " + csv.string() + ": File too large; "),
              std::string::npos)
        << run.Output;
    EXPECT_NE(run.Output.find(" of the run's 20 rows are lost\n"), std::string::npos) << run.Output;
    EXPECT_NE(run.Output.find("ringside: --record: cannot write " + recording.string()), std::string::npos)
        << run.Output;
    EXPECT_NE(run.Output.find("frames is lost\n"), std::string::npos) << run.Output;
    const std::string table = ReadAll(csv);
    ASSERT_GT(Lines(table), 1);
    EXPECT_EQ(table.back(), '\n') << "whole rows only";
    EXPECT_FALSE(fs::exists(recording));
}

} // namespace
