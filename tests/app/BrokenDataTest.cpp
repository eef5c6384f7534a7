/*
 * Starts the game on deliberately damaged copies of its assets and checks how it gives up. The
 * start-up test takes a table of cases, breaks one file per case through EditJson, WriteText or
 * direct file calls, and expects status 2 with one line that names the file. The other two tests
 * cover what start-up cannot catch: a fight that no longer advances is ended with status 1, while
 * a long wait between fights is left to run. The copy of the assets has to be complete before a
 * file in it is changed, and the change has to be on disk before RunGame.
 */
#include "platform/engine/AssetFile.h"
#include "support/GameRun.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

namespace {

using ringside::testing::GameRun;
using ringside::testing::RunGame;
using ringside::testing::TempFolder;
using ::testing::HasSubstr;
using Json = nlohmann::json;

// Throws if the file is missing or is not valid JSON, so it suits files that are still intact.
Json ReadJson(const std::filesystem::path& path) {
    std::ifstream in(path);
    return Json::parse(in);
}

// The old file is removed first, so a new one is created instead of writing through whatever stood
// there, such as a link or a read-only copy. The stream is a temporary, closed by the end of its
// statement, so the text is complete when the function returns.
void WriteText(const std::filesystem::path& path, const std::string& text) {
    std::filesystem::remove(path);
    std::ofstream(path) << text;
}

// Reads, changes and rewrites the file as a whole. The result has other spacing and its keys in
// sorted order, so a later search for a piece of the original text may fail; cases that depend on
// the exact text work on the raw file.
void EditJson(const std::filesystem::path& path, const std::function<void(Json&)>& edit) {
    Json json = ReadJson(path);
    edit(json);
    WriteText(path, json.dump(1));
}

// Drops every event of the clip raised by `method`.
std::function<void(Json&)> WithoutEvent(const std::string& method) {
    // The method name is captured by value because the returned function runs long after the
    // argument is gone. Each event must have a "method" key, as reading a missing one from a
    // constant Json is undefined. If no event matches, the clip stays as it was.
    return [method](Json& clip) {
        auto& events = clip["events"];
        events.erase(std::remove_if(events.begin(), events.end(),
                                    [&](const Json& e) { return e["method"] == method; }),
                     events.end());
    };
}

// Data the game would accept but could not finish a fight with, or could not read without crashing
// or hanging, stops start-up: status 2, one short line naming the file and what is wrong.
TEST(BrokenData, StartUpStopsWithOneLineNamingTheFileAndTheProblem) {
    // The file is relative to the assets folder and breakIt receives its full path in the copy.
    // The expected text may hold {file} and {assets}, which stand for paths known only once the
    // copy exists.
    struct Case {
        std::string name;
        std::string file;
        std::function<void(const std::filesystem::path&)> breakIt;
        std::string expected;
    };
    // Turns a change to parsed JSON into a change to a file, for damage that still leaves valid
    // JSON.
    const auto edit = [](std::function<void(Json&)> change) {
        return [change](const std::filesystem::path& path) { EditJson(path, change); };
    };
    // Replaces the whole contents without parsing them, which allows text that no Json value could
    // produce, such as 1e400 or brackets nested 100000 deep.
    const auto text = [](std::string contents) {
        return [contents](const std::filesystem::path& path) { WriteText(path, contents); };
    };
    const std::vector<Case> cases = {
        {"an attack clip without marks", "animators/fighter/Jab.json",
         edit([](Json& clip) { clip["events"] = Json::array(); }),
         "animators/fighter.json: state \"Jab\" is an attack, so its clip {file} must raise \"Attack\" "
         "exactly "
         "once at the blow; it raises it 0 times"},
        {"an attack clip that lands twice", "animators/fighter/Uppercut.json",
         edit([](Json& clip) { clip["events"].push_back(clip["events"].back()); }), "it raises it 2 times"},
        {"an attack in no direction", "animators/fighter/Cross.json", edit([](Json& clip) {
             // The reference matters: a copy of the event would take the 7 and leave the clip
             // unchanged.
             for (auto& e : clip["events"]) {
                 if (e["method"] == "Attack") {
                     e["argument"] = 7;
                 }
             }
         }),
         "state \"Cross\" is an attack whose clip {file} raises \"Attack\" with direction 7"},
        {"a finishing move that never ends", "animators/fighter/FinishHook.json",
         edit(WithoutEvent("FinishedFinishingMove")),
         "\"FinishHook\" is a finishing move, so its clip {file} must raise \"FinishedFinishingMove\""},
        {"a finishing move without its blow", "animators/fighter/FinishSpinHook.json",
         edit(WithoutEvent("FinishAttack_Head_Horizontal")), "must raise \"FinishAttack_Head\" or"},
        {"an attack that stands still", "animators/fighter.json",
         edit([](Json& controller) { controller["states"]["Overhand"]["speed"] = 0; }),
         "state \"Overhand\" plays its clip {assets}/animators/fighter/Overhand.json at speed 0"},
        // Values in range of their type that would leave a fight undecided for ever.
        {"an attack that starts again every frame", "animators/fighter.json",
         edit([](Json& controller) { controller["transitions"][11]["exitTime"] = 0; }),
         "key \"transitions.11.exitTime\": expected a normalised time above 0 and at most 100, found 0"},
        {"a round of a million hits", "scenes/fight.json",
         edit([](Json& fight) { fight["controller"]["hitsCount"] = 1000000; }),
         "key \"controller.hitsCount\": expected a count of hits per round from 1 to 10, found 1000000"},
        {"a dodge window that never closes", "minigames/swipe_difficulty.json",
         edit([](Json& swipe) { swipe["records"][2]["maxTimeOverride"] = 1e9; }),
         "key \"records.2.maxTimeOverride\": expected a dodge window from 0.05 to 60 seconds"},
        {"a move a day long", "animators/fighter/Jab.json", edit([](Json& clip) { clip["length"] = 86400; }),
         "expected a length from 0 to 60 seconds, found 86400"},
        {"a colour far past white", "scenes/fight.json", edit([](Json& fight) {
             // A braced list of plain numbers becomes a JSON array, so this is a well-formed
             // colour whose entry 0 alone is out of range.
             fight["controller"]["goodColor"] = {3e38, 0, 0};
         }),
         "key \"controller.goodColor\": expected [r, g, b] or [r, g, b, a] of 0 to 1, entry 0 is 3e+38"},
        {"a key given twice", "minigames/circle_difficulty.json",
         [](const std::filesystem::path& path) {
             // A Json object holds a key once, so a duplicate can only be made in the raw text.
             // The extra speedZone goes in right after the first record's difficulty, beside the
             // one that record already has. If that spelling is no longer in the file, replace
             // throws and the test fails.
             std::ifstream in(path);
             std::string text{std::istreambuf_iterator<char>(in), {}};
             const std::string first = "\"difficulty\": \"SuperEasy\",";
             text.replace(text.find(first), first.size(), first + " \"speedZone\": [9, 9],");
             WriteText(path, text);
         },
         "the key \"records.0.speedZone\" appears twice in one object"},
        {"a broken crowd animator", "animators/crowd.json",
         edit([](Json& controller) { controller["defaultState"] = "Nowhere"; }), "Nowhere"},
        {"a number beyond any double", "localization.json", text(R"({"English": {"Level": 1e400}})"),
         "number overflow parsing '1e400'"},
        {"nesting without end", "fighters/constitution.json",
         text(std::string(100000, '[') + std::string(100000, ']')), "nested deeper than 64 levels"},
        {"a huge wrong value", "scenes/fight.json",
         edit([](Json& fight) { fight["controller"]["hitsCount"] = std::string(20000, 'x'); }),
         "found \"xxxxxxxx"},
        {"a named pipe instead of a file", "fighters/fighter_model.json",
         [](const std::filesystem::path& path) {
             // The name must be free before mkfifo can take it. Opening a pipe for reading
             // normally blocks until someone writes to it, so a game that opened this one would
             // hang instead of reporting an error. The assertion returns from this lambda only;
             // the case then continues.
             std::filesystem::remove(path);
             ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
         },
         "it is not a regular file"},
        {"an interface icon the set lacks", "icons.json",
         edit([](Json& icons) { icons["interface"]["power"] = "boxing_glove"; }),
         "key \"interface.power\": expected the name of one of the icons under \"icons\""},
        {"a folder instead of a file", "animators/phrase.json",
         [](const std::filesystem::path& path) {
             // The path still exists, so a check for existence alone would not catch this case.
             std::filesystem::remove(path);
             std::filesystem::create_directory(path);
         },
         "it is not a regular file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own copy of the intact assets, so the one line printed can only be
        // about the file broken here.
        const std::filesystem::path assets = TempFolder("broken-assets");
        std::filesystem::copy(ringside::AssetFile::AssetsFolder(), assets,
                              std::filesystem::copy_options::recursive |
                                  std::filesystem::copy_options::overwrite_existing);
        const std::filesystem::path file = assets / c.file;
        c.breakIt(file);
        const std::string data = TempFolder("broken-assets-data");
        const GameRun run = RunGame("--headless --autoplay perfect --fights 1 --assets-dir " +
                                    assets.string() + " --data-dir " + data);
        EXPECT_EQ(run.Status, 2) << run.Output;
        EXPECT_THAT(run.Output, HasSubstr(file.string())) << run.Output;
        std::string expected = c.expected;
        // Fills in the first occurrence of each placeholder; no case uses one twice. Two are
        // needed because the file at fault is not always the one broken: the speed 0 case edits
        // fighter.json, yet its message also names the clip Overhand.json under {assets}.
        for (const auto& [name, value] :
             {std::pair{"{file}", file.string()}, {"{assets}", assets.string()}}) {
            if (const auto at = expected.find(name); at != std::string::npos) {
                expected.replace(at, std::string_view(name).size(), value);
            }
        }
        EXPECT_THAT(run.Output, HasSubstr(expected)) << run.Output;
        EXPECT_EQ(std::count(run.Output.begin(), run.Output.end(), '\n'), 1) << run.Output;
        // The allowance is on top of the path, whose length depends on the temporary folder. It
        // makes sure that a huge value, like the string of 20000 characters, is shortened in the
        // message.
        EXPECT_LT(run.Output.size(), file.string().size() + 300) << run.Output;
        EXPECT_TRUE(std::filesystem::is_empty(data)) << "start-up stopped before touching the data folder";
    }
}

// Data within every range can still stall a fight (here: attacks played at a hundredth of their speed,
// each waiting out a hundred plays of its clip). A run nobody watches stops after 600 game seconds in
// one fight state with one line naming it, and fails.
TEST(BrokenData, AFightThatStandsStillStopsARunNobodyWatches) {
    const std::filesystem::path assets = TempFolder("stalling-assets");
    std::filesystem::copy(ringside::AssetFile::AssetsFolder(), assets,
                          std::filesystem::copy_options::recursive |
                              std::filesystem::copy_options::overwrite_existing);
    // Both values pass the start-up checks, 100 being the highest exit time allowed. Together they
    // stretch an attack 10000 times: at speed 0.01 a clip of one second takes 100 seconds per
    // play, and 100 plays take 10000, far beyond the 600 second limit. The transitions are picked
    // by position, so reordering them in fighter.json would slow down others.
    EditJson(assets / "animators/fighter.json", [](Json& controller) {
        for (const char* attack : {"Jab", "Cross", "BodyHook", "Uppercut", "HeadHook", "Overhand"}) {
            controller["states"][attack]["speed"] = 0.01;
        }
        for (const int transition : {11, 12, 13}) {
            controller["transitions"][transition]["exitTime"] = 100;
        }
    });
    const GameRun run = RunGame("--headless --autoplay perfect --fights 1 --assets-dir " + assets.string() +
                                " --data-dir " + TempFolder("stalling-data"));
    // Status 1 tells a run that failed while playing from data refused at start-up, which gives 2.
    EXPECT_EQ(run.Status, 1) << run.Output;
    EXPECT_THAT(run.Output, HasSubstr("ringside: the fight has stood in PlayerAttack for 600 game seconds"))
        << run.Output;
    EXPECT_EQ(std::count(run.Output.begin(), run.Output.end(), '\n'), 1) << run.Output;
}

// The states between fights wait for a player: a replay of a run that idled there for longer than the
// backstop's 600 seconds plays to its end and matches.
TEST(BrokenData, APlayerIdlingBetweenFightsIsNeverStopped) {
    const std::filesystem::path folder = TempFolder("idle-replay");
    const std::string recording = (folder / "idle.json").string();
    // No autoplay is given, so nobody starts a fight and the run idles for its 650 seconds, 50
    // more than the limit for a standing fight. Without a recording there is nothing to replay,
    // hence the assertion.
    ASSERT_EQ(
        RunGame("--headless --seconds 650 --record " + recording + " --data-dir " + (folder / "a").string())
            .Status,
        0);
    // The replay gets a data folder of its own, so that what the recorded run saved cannot alter
    // its starting state and with it the final hash.
    const GameRun replay =
        RunGame("--headless --replay " + recording + " --data-dir " + (folder / "b").string());
    EXPECT_EQ(replay.Status, 0) << replay.Output;
    // The status alone would not show that the replay got to the end; the hash line shows that it
    // finished in the same state as the recorded run.
    EXPECT_THAT(replay.Output, HasSubstr("final state hash matches")) << replay.Output;
}

} // namespace
