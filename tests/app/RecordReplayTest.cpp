/*
 * Records runs of the headless game, replays them in a second process and compares the two by log,
 * final state hash and exit status. A replay that ends on the recorded hash exits with 0, one that
 * plays but ends elsewhere with 1, and one that cannot start with 2. Progress carried in a
 * recording opens only with the store key it was made with, so those replays are given the
 * player's data folder, while the play itself happens in a private folder under TMPDIR. Each test
 * works in a temporary folder of its own.
 */
#include "platform/engine/AssetFile.h"
#include "platform/services/DataFolderLock.h"
#include "support/GameRun.h"

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;
using ringside::testing::GameRun;
using ringside::testing::RunGame;
using ringside::testing::TempFolder;

// Binary mode keeps the bytes as they are, which the store comparisons need. A file that cannot be
// opened reads as an empty string rather than failing here.
std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The stream is a temporary, so the file is flushed and closed when the statement ends, before a
// game started next reads it.
void WriteText(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// The replay's own verdict is its last line; everything before it is the game's log.
std::string WithoutLastLine(const std::string& output) {
    // The search starts one character before the final newline, so it finds the newline that ends
    // the line above: "a\nb\n" has size 4, the search from index 2 stops at 1, and "a\n" is
    // returned.
    const auto end = output.rfind('\n', output.size() - 2);
    return end == std::string::npos ? std::string() : output.substr(0, end + 1);
}

TEST(RecordReplay, ReplayRepeatsTheRecordedLogAndEndsOnTheRecordedHash) {
    struct Case {
        std::string bot;
        int seed;
        std::string ads;
    };
    for (const Case& c :
         {Case{"random", 3, "none"}, Case{"0.5", 11, "finish"}, Case{"random", 7, "random"}}) {
        // The folder is named after the seed alone, so the cases need different seeds to stay
        // apart.
        const fs::path folder = TempFolder("record-" + std::to_string(c.seed));
        const std::string file = (folder / "run.json").string();
        const GameRun recorded = RunGame(fmt::format(
            "--headless --log --fights 2 --autoplay {} --seed {} --ads {} --data-dir {} --record {}", c.bot,
            c.seed, c.ads, (folder / "data").string(), file));
        ASSERT_EQ(recorded.Status, 0) << recorded.Output;
        const GameRun replayed =
            RunGame("--headless --log --replay " + file + " --data-dir " + (folder / "replay").string());
        ASSERT_EQ(replayed.Status, 0) << replayed.Output;
        EXPECT_NE(replayed.Output.find("replay: final state hash matches the recording"), std::string::npos)
            << replayed.Output;
        // The recorded run prints no verdict, so its whole output is the reference. Comparing the
        // logs also catches a replay that strays on the way and still ends in the right state.
        EXPECT_EQ(WithoutLastLine(replayed.Output), recorded.Output) << c.bot << " seed " << c.seed;
        // The replay plays in a folder of its own and leaves the one it was given empty.
        EXPECT_FALSE(fs::exists(folder / "replay" / "progress.store"));
    }
}

// Two fights are played first so that the recorded one starts from stored progress, which the
// recording then has to carry.
TEST(RecordReplay, RunFromStoredProgressCarriesItEncryptedAndReplaysWithThePlayersKey) {
    const fs::path folder = TempFolder("record-progress");
    const std::string data = (folder / "data").string();
    ASSERT_EQ(RunGame("--headless --fights 2 --autoplay perfect --data-dir " + data).Status, 0);
    const std::string storeBefore = ReadText(fs::path(data) / "progress.store");
    const std::string file = (folder / "run.json").string();
    const GameRun recorded = RunGame("--headless --fights 1 --autoplay perfect --summary --data-dir " + data +
                                     " --record " + file);
    ASSERT_EQ(recorded.Status, 0) << recorded.Output;
    const nlohmann::json doc = nlohmann::json::parse(ReadText(file));
    ASSERT_TRUE(doc["progress_store"].is_string());
    // Coins and levels never appear as plain values in the file.
    EXPECT_EQ(ReadText(file).find("Coins"), std::string::npos);
    // Taken after the recorded fight and before the replay, so a difference found later can only
    // come from the replay.
    const std::string storeAfter = ReadText(fs::path(data) / "progress.store");

    const GameRun replayed = RunGame("--headless --replay " + file + " --data-dir " + data);
    EXPECT_EQ(replayed.Status, 0) << replayed.Output;
    EXPECT_NE(replayed.Output.find("matches the recording"), std::string::npos) << replayed.Output;
    EXPECT_EQ(ReadText(fs::path(data) / "progress.store"), storeAfter)
        << "the replay wrote the player's store";
    // Shows that a fight does change the store; otherwise the equality above could hold even for a
    // replay that had written to it.
    EXPECT_NE(storeBefore, storeAfter);

    // Without the player's store key, or with another, the progress cannot be opened: the replay says
    // how to pass the right key, and names no private folder of its own.
    const struct {
        // The text in before is put in front of the command, where the shell reads it as an
        // environment assignment. Both cases point at a folder that holds no key, so the second
        // can only be judged by the key in the environment.
        const char* name;
        std::string before, folder, says;
    } strangers[] = {
        {"a folder without a key", "", (folder / "other").string(),
         (folder / "other").string() + " has none"},
        {"another key in the environment", "RINGSIDE_STORE_KEY=" + std::string(64, 'a') + " ",
         (folder / "other").string(), "the store key of environment variable RINGSIDE_STORE_KEY"},
    };
    for (const auto& c : strangers) {
        SCOPED_TRACE(c.name);
        const GameRun stranger = RunGame("--headless --replay " + file + " --data-dir " + c.folder, c.before);
        EXPECT_EQ(stranger.Status, 2) << stranger.Output;
        EXPECT_NE(stranger.Output.find(c.says), std::string::npos) << stranger.Output;
        EXPECT_NE(stranger.Output.find("--data-dir or RINGSIDE_STORE_KEY"), std::string::npos)
            << stranger.Output;
        EXPECT_EQ(stranger.Output.find("ringside-replay-"), std::string::npos) << stranger.Output;
    }
}

// A replay killed half-way leaves its private folder behind; the player's store key is not in it, and
// the next replay cleans it up.
TEST(RecordReplay, AKilledReplayLeavesNoCopyOfThePlayersKey) {
    const fs::path folder = TempFolder("replay-killed");
    const std::string data = (folder / "data").string();
    ASSERT_EQ(RunGame("--headless --fights 1 --autoplay perfect --data-dir " + data).Status, 0);
    const std::string file = (folder / "run.json").string();
    // Twenty fights give the replay enough to do that it is still playing when the kill arrives.
    ASSERT_EQ(
        RunGame("--headless --fights 20 --autoplay perfect --data-dir " + data + " --record " + file).Status,
        0);
    // With TMPDIR set to this folder, private folders of other replays on the machine cannot enter
    // the counts below.
    const fs::path temp = folder / "tmp";
    fs::create_directories(temp);
    // Killed once its private folder exists, however slow the machine (a sanitizer build under load
    // took more than a second to get there).
    const std::string killAfterFolderAppears =
        "TMPDIR=" + temp.string() +
        " sh -c '\"$0\" \"$@\" & p=$!; n=0; "
        "while kill -0 $p 2>/dev/null && ! ls " +
        temp.string() +
        "/ringside-replay-* >/dev/null 2>&1 && "
        "[ $n -lt 1200 ]; do sleep 0.05; n=$((n+1)); done; sleep 0.2; kill -KILL $p; wait $p' ";
    // The prefix wraps the game command in a shell script, which receives the command's words as
    // $0 and $@ and starts it in the background. It polls every 0.05 s, at most 1200 times or
    // about a minute, until the private folder shows up or the game has ended. After another 0.2
    // s, time to put files into the folder, it sends the kill, and wait passes on the game's
    // status: 128 + 9 = 137 for a process ended by signal 9.
    const GameRun killed =
        RunGame("--headless --replay " + file + " --data-dir " + data, killAfterFolderAppears);
    ASSERT_EQ(killed.Status, 128 + 9) << "the replay must still run when it is killed: " << killed.Output;
    // Only the first line is searched for, without its newline, so a copy stored with other text
    // after it is found too.
    std::string key = ReadText(fs::path(data) / "store.key");
    key = key.substr(0, key.find('\n'));
    int folders = 0;
    for (const auto& left : fs::directory_iterator(temp)) {
        ++folders;
        EXPECT_EQ(left.path().filename().string().rfind("ringside-replay-", 0), 0u) << left.path();
        for (const auto& entry : fs::recursive_directory_iterator(left.path())) {
            EXPECT_NE(entry.path().filename(), "store.key") << entry.path();
            EXPECT_EQ(ReadText(entry.path()).find(key), std::string::npos)
                << entry.path() << " holds the key";
        }
    }
    ASSERT_EQ(folders, 1);

    // The next replay removes what a killed one left, once it is a minute old and nobody holds it; a
    // folder being made or one a replay still runs in stays.
    const fs::path killedFolder = fs::directory_iterator(temp)->path();
    // The killed folder's path is taken while it is the only entry; making these two earlier would
    // leave it open which one the iterator returns. Both carry the prefix of a real private
    // folder, so their names alone do not spare them.
    const fs::path fresh = temp / "ringside-replay-fresh0", held = temp / "ringside-replay-held00";
    fs::create_directories(fresh);
    fs::create_directories(held);
    // This object lives to the end of the test, so the folder is still held while the next replay
    // cleans up.
    ringside::DataFolderLock holder;
    ASSERT_EQ(holder.Acquire(held.string()), "");
    // Set back last, because adding an entry to a folder renews its modification time. At two
    // minutes old, the held folder is past the one-minute limit and stays only because it is
    // locked; the fresh one has no lock and stays only because of its age.
    for (const fs::path& old : {killedFolder, held}) {
        fs::last_write_time(old, fs::file_time_type::clock::now() - std::chrono::minutes(2));
    }
    const GameRun next =
        RunGame("--headless --replay " + file + " --data-dir " + data, "TMPDIR=" + temp.string() + " ");
    EXPECT_EQ(next.Status, 0) << next.Output;
    EXPECT_FALSE(fs::exists(killedFolder));
    EXPECT_TRUE(fs::exists(fresh));
    EXPECT_TRUE(fs::exists(held));
    // Two entries are the fresh and the held folder, so the replay that just ended has removed its
    // own private folder as well.
    EXPECT_EQ(std::distance(fs::directory_iterator(temp), fs::directory_iterator()), 2);
}

// Each case departs from one good recording in a single respect, or replaces its text. The one
// line printed must name the file and the reason.
TEST(RecordReplay, RecordingThatCannotBeReplayedGivesOneLineAndStatusTwo) {
    const fs::path folder = TempFolder("record-bad");
    const fs::path good = folder / "good.json";
    ASSERT_EQ(RunGame("--headless --fights 1 --autoplay perfect --data-dir " + (folder / "data").string() +
                      " --record " + good.string())
                  .Status,
              0);
    const std::string text = ReadText(good);
    nlohmann::json doc = nlohmann::json::parse(text);

    const fs::path assets = folder / "assets";
    // The recording stays unchanged in the case that uses this copy; one added file is enough to
    // make the assets count as different.
    fs::copy(ringside::AssetFile::AssetsFolder(), assets, fs::copy_options::recursive);
    WriteText(assets / "extra.txt", "one more file");

    struct Case {
        std::string name, contents, extraArgs, expected;
    };
    // Works on a copy, so a change made for one case does not reach the next.
    auto with = [&](const char* key, nlohmann::json value) {
        nlohmann::json d = doc;
        d[key] = std::move(value);
        return d.dump();
    };
    // Keeps frames and steps in agreement, so that the size of the count is the only ground for
    // refusal: 50000000 frames are covered by one run of 50000000 steps, yet exceed the limit of
    // 16777216.
    auto covering = [&](std::uint64_t frames) {
        nlohmann::json d = doc;
        d["frames"] = frames;
        d["steps"] = nlohmann::json::array({{frames, 1.0 / 60.0}});
        return d.dump();
    };
    // In "short-steps" the frame count grows by 5 while the steps stay, so they no longer add up
    // to it.
    const std::vector<Case> cases = {
        {"truncated", text.substr(0, text.size() / 2), "", "truncated or corrupt"},
        {"empty", "", "", "truncated or corrupt"},
        {"other-format", R"({"format": "spreadsheet"})", "", "not a Ringside recording"},
        {"newer", with("version", 99), "", "format version 99"},
        {"short-steps", with("frames", doc["frames"].get<int>() + 5), "", "\"steps\""},
        // Counts past what a run can be are refused before anything is built from them (the steps'
        // runs cover them: a file of a few kilobytes).
        {"frames-1e12", covering(1000000000000), "",
         "\"frames\": expected a whole number from 0 to 16777216"},
        {"frames-2e18", covering(2000000000000000000), "", "found 2000000000000000000"},
        {"frames-5e7", covering(50000000), "", "found 50000000"},
        {"frames-negative", with("frames", -1), "", "\"frames\""},
        {"steps-not-pairs", with("steps", nlohmann::json::array({1, 2})), "",
         "\"steps\" entry 0: expected [count, seconds], found 1"},
        {"pointer-text", with("pointer", nlohmann::json::array({{1, "down", 1.0, 1.0}})), "",
         "unknown action \"down\""},
        {"pointer-short", with("pointer", nlohmann::json::array({{1, 0}})), "", "\"pointer\" entry 0"},
        {"videos-number", with("videos", nlohmann::json::array({{1, 2, 3, 4}})), "",
         "\"videos\" entry 0 event"},
        {"screen-huge", with("screen", nlohmann::json::array({1080, 1e9})), "", "\"screen\" height"},
        {"switches-list", with("switches", nlohmann::json::array()), "", "\"switches\" must be an object"},
        {"seed-float", with("seed", 1.5), "", "\"seed\""},
        {"nested", "{\"format\": " + std::string(100000, '[') + std::string(100000, ']') + "}", "",
         "nested deeper"},
        {"pointer-outside", with("pointer", nlohmann::json::array({{999999, 0, 1.0, 1.0}})), "",
         "\"pointer\""},
        {"no-seed",
         [&] {
             // The helper above can set a key but not remove one, so this case makes its own copy.
             nlohmann::json d = doc;
             d.erase("seed");
             return d.dump();
         }(),
         "", "\"seed\" is missing"},
        {"other-assets", text, " --assets-dir " + assets.string(), "other assets"},
        {"missing", "", "", "no such file"},
    };
    for (const Case& c : cases) {
        const fs::path file = folder / (c.name + ".json");
        // The "missing" case must leave no file at all, unlike "empty", which writes one of zero
        // bytes. File and data folder are named after the case, so names must not repeat.
        if (c.name != "missing") {
            WriteText(file, c.contents);
        }
        const GameRun run = RunGame("--headless --replay " + file.string() + c.extraArgs + " --data-dir " +
                                    (folder / ("d-" + c.name)).string());
        EXPECT_EQ(run.Status, 2) << c.name << ": " << run.Output;
        EXPECT_EQ(std::count(run.Output.begin(), run.Output.end(), '\n'), 1) << c.name << ": " << run.Output;
        EXPECT_NE(run.Output.find(file.string()), std::string::npos) << c.name << ": " << run.Output;
        EXPECT_NE(run.Output.find(c.expected), std::string::npos) << c.name << ": " << run.Output;
    }
}

TEST(RecordReplay, ReplayThatDriftsFromTheRecordingSaysSoAndFails) {
    const fs::path folder = TempFolder("record-drift");
    const fs::path good = folder / "good.json";
    ASSERT_EQ(RunGame("--headless --fights 1 --autoplay perfect --data-dir " + (folder / "data").string() +
                      " --record " + good.string())
                  .Status,
              0);
    nlohmann::json doc = nlohmann::json::parse(ReadText(good));
    // Erasing from an empty array would throw, so a recording without input stops the test here
    // with a clear failure.
    ASSERT_FALSE(doc["pointer"].empty());
    // Drop the first tap: the game waits at the start instead of fighting.
    doc["pointer"].erase(0);
    // The tap takes up two entries, and the first erase moves the second one to index 0.
    doc["pointer"].erase(0);
    const fs::path drifted = folder / "drifted.json";
    WriteText(drifted, doc.dump());
    const GameRun run =
        RunGame("--headless --replay " + drifted.string() + " --data-dir " + (folder / "replay").string());
    // Status 1 rather than 2: the edited file is still a well-formed recording and is played to
    // its end, where the hash kept from the original run no longer fits.
    EXPECT_EQ(run.Status, 1) << run.Output;
    EXPECT_NE(run.Output.find("final state hash differs from the recording"), std::string::npos)
        << run.Output;
}

} // namespace
