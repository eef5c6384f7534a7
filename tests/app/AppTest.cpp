/*
 * Plays the game without a window from the command line and judges it by its exit status and its
 * printed text. A test builds an argument string, hands it to RunGame and reads Status and Output
 * of the returned GameRun; ClockOf turns a line of the log into its time, so that events can be
 * put in order. Runs that play to a result get a data folder from TempFolder, which keeps the
 * progress of one from leaking into another. Refused input is expected to give status 2 and one
 * line, while a run that ends at its goal or at a cap gives status 0.
 */
#include "platform/engine/AssetFile.h"
#include "support/GameRun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

namespace {

using ringside::testing::GameRun;
using ringside::testing::RunGame;
using ringside::testing::TempFolder;

// Returns the time printed in square brackets before the first log line that ends in the text, so
// the run needs --log. The text is spliced into the pattern as it is, so characters special to a
// regex would have to be escaped by the caller. The newline after it keeps "state: Aiming" from
// matching a longer line that merely starts that way.
double ClockOf(const std::string& output, const std::string& text) {
    const std::regex line(R"(\[\s*([0-9.]+)\] )" + text + "\n");
    std::smatch match;
    if (std::regex_search(output, match, line)) {
        return std::stod(match[1]);
    }
    // The pattern admits no minus sign, so -1 cannot be a real time. Callers check for a time
    // above 0 before comparing, since two missing lines would otherwise look simultaneous.
    return -1.0;
}

TEST(App, RoundOpensAndReachesAimingOneAndATenthSecondsAfterTheTap) {
    const auto data = TempFolder("round");
    const GameRun run =
        RunGame("--headless --autoplay perfect --seconds 2.5 --log --summary --data-dir " + data);
    ASSERT_EQ(run.Status, 0) << run.Output;
    const double start = ClockOf(run.Output, "StartNewGame");
    const double aiming = ClockOf(run.Output, "StartAiming");
    ASSERT_GT(start, 0.0) << run.Output;
    // The tolerance is one frame at 60 per second plus a millisecond for the printed rounding,
    // about 0.0177, so a gap from roughly 1.082 to 1.118 seconds passes. A missing StartAiming
    // line gives a negative gap and fails here.
    EXPECT_NEAR(aiming - start, 1.1, 1.0 / 60.0 + 1e-3);
    EXPECT_NEAR(ClockOf(run.Output, "state: Aiming"), aiming, 1e-9);
    EXPECT_NE(run.Output.find("\"state\": \"Aiming\""), std::string::npos) << run.Output;
}

TEST(App, TwoRunsWithTheSameSeedPrintTheSameLog) {
    // The two runs share the seed but not the data folder; with a common folder the second would
    // start from the progress the first had saved, and the logs could differ for that reason
    // alone.
    const std::string args = "--headless --autoplay random --seconds 4 --log --seed 7 --data-dir ";
    const GameRun a = RunGame(args + TempFolder("same-a"));
    const GameRun b = RunGame(args + TempFolder("same-b"));
    EXPECT_EQ(a.Status, 0);
    EXPECT_EQ(a.Output, b.Output);
}

TEST(App, BadCommandLinesGiveOneLineAndStatusTwo) {
    for (const std::string args : {"--no-such-flag", "--autoplay sometimes", "--autoplay 1.5", "--seconds -3",
                                   "--fights zero", "--assets-dir /no/such/folder"}) {
        const GameRun run = RunGame("--headless " + args);
        EXPECT_EQ(run.Status, 2) << args << ": " << run.Output;
        EXPECT_EQ(std::count(run.Output.begin(), run.Output.end(), '\n'), 1) << args << ": " << run.Output;
    }
}

// Values the parser's own conversions would bend (NaN passing a positive check, -1 wrapping, clamping,
// empty read as zero or as "not given") are refused with the flag, what it expects and what it got.
TEST(App, NumbersAndEmptyValuesThatWouldBeBentAreRefused) {
    // The upper end is 2^64 - 1, the largest unsigned 64-bit value. The case one above it, ending
    // in 616, must be refused rather than wrap to 0.
    const std::string seedRange = "expected a whole number from 0 to 18446744073709551615";
    const std::string autoplay = "--autoplay: expected perfect, good, normal, random or a number from 0 to 1";
    struct Case {
        std::string args, message;
    };
    // Where the wording for a flag is already checked by another case, the message holds just the
    // tail with the rejected value. The single quotes in the arguments are shell quoting: they
    // pass an empty value, or keep the leading space of ' 0.5'. 1e400 is too large for a double
    // and 1e-400 too small, while 1e308 fits and is merely over the limit. The 400 nines must come
    // back cut to 32 characters and three dots.
    const std::vector<Case> cases = {
        {"--seconds nan", "--seconds: expected a positive number of seconds up to 1000000, got 'nan'"},
        {"--seconds 1e308", "got '1e308'"},
        {"--seconds 1000000.5", "got '1000000.5'"},
        {"--seconds inf", "got 'inf'"},
        {"--seconds 1e400", "got '1e400'"},
        {"--seconds -0.5", "got '-0.5'"},
        {"--seconds ''", "--seconds: expected a positive number of seconds up to 1000000, got ''"},
        {"--seed -1", "--seed: " + seedRange + ", got '-1'"},
        {"--seed 18446744073709551616", "got '18446744073709551616'"},
        {"--seed ''", "--seed: " + seedRange + ", got ''"},
        {"--autoplay ''", autoplay + ", got ''"},
        {"--autoplay nan", autoplay + ", got 'nan'"},
        {"--autoplay 0x1", autoplay + ", got '0x1'"},
        {"--autoplay ' 0.5'", autoplay + ", got ' 0.5'"},
        {"--autoplay 1e-400", autoplay + ", got '1e-400'"},
        {"--autoplay -0", autoplay + ", got '-0'"},
        {"--fights abc", "--fights: expected a whole number of fights from 1 to 1000000, got 'abc'"},
        {"--fights 1000001", "got '1000001'"},
        {"--until-level 10001", "--until-level: expected a whole number of levels from 1 to 10000"},
        {"--frames 100000001", "--frames: expected a whole number of frames from 1 to 100000000"},
        {"--fights 1", "--fights: a run without a window needs --autoplay to decide the fights"},
        {"--ads ''", "--ads: expected finish, skip, fail, random or none, got ''"},
        {"--data-dir ''", "--data-dir: expected a folder, got ''"},
        {"--assets-dir ''", "--assets-dir: expected an existing folder, got ''"},
        {"--seconds " + std::string(400, '9'), "got '" + std::string(32, '9') + "...'"},
        {"--attack hook",
         "--attack: expected aim, pendulum, circle, rise, widen, sweep or slingshot, got 'hook'"},
        {"--dodge duck", "--dodge: expected swipe or slowmo, got 'duck'"},
    };
    for (const Case& c : cases) {
        const GameRun run = RunGame("--headless " + c.args);
        EXPECT_EQ(run.Status, 2) << c.args << ": " << run.Output;
        // Searching backwards from position 0 can match only at position 0, so this asks whether
        // the output starts with the prefix.
        EXPECT_EQ(run.Output.rfind("ringside: ", 0), 0u) << c.args << ": " << run.Output;
        EXPECT_NE(run.Output.find(c.message), std::string::npos) << c.args << ": " << run.Output;
        EXPECT_EQ(std::count(run.Output.begin(), run.Output.end(), '\n'), 1) << c.args << ": " << run.Output;
        // The bound proves that a long value is not echoed whole: the 400 nines alone would exceed
        // it.
        EXPECT_LT(run.Output.size(), 120u) << c.args << ": " << run.Output;
    }
}

// The grid's buttons are pressed before the first fight starts; the scene's own choice is not pressed.
TEST(App, AttackAndDodgeFlagsPressTheGridButtonsBeforeTheFirstFight) {
    const GameRun chosen =
        RunGame("--headless --autoplay good --attack sweep --dodge slowmo --seconds 2 --log "
                "--data-dir " +
                TempFolder("grid-chosen"));
    ASSERT_EQ(chosen.Status, 0) << chosen.Output;
    const double attack = ClockOf(chosen.Output, "SwitchToAttackMiniGameNUM: 2");
    const double dodge = ClockOf(chosen.Output, "SwitchToDodgeMiniGameNUM: 0");
    // Both presses must be found before their order means anything: a missing line has time -1,
    // which would pass as earlier than StartNewGame. A missing StartNewGame needs no check of its
    // own, because -1 is below both times and fails the comparison.
    EXPECT_GT(attack, 0.0) << chosen.Output;
    EXPECT_GT(dodge, 0.0) << chosen.Output;
    EXPECT_LT(std::max(attack, dodge), ClockOf(chosen.Output, "StartNewGame")) << chosen.Output;

    // Aim and swipe are what the scene selects by itself, so naming them on the command line must
    // leave no switch line in the log at all.
    const GameRun defaults =
        RunGame("--headless --autoplay good --attack aim --dodge swipe --seconds 2 --log "
                "--data-dir " +
                TempFolder("grid-defaults"));
    ASSERT_EQ(defaults.Status, 0) << defaults.Output;
    EXPECT_EQ(defaults.Output.find("SwitchTo"), std::string::npos) << defaults.Output;
}

TEST(App, PendulumLevelIsLoggedWhenALostFightLowersIt) {
    const GameRun run =
        RunGame("--headless --autoplay normal --attack pendulum --fights 1 --log --data-dir " +
                TempFolder("pendulum-level"));
    ASSERT_EQ(run.Status, 0) << run.Output;
    const double defeat = ClockOf(run.Output, "state: Defeat");
    const double lowered = ClockOf(run.Output, "pendulum: Easy");
    // Without this check a log lacking both lines would pass the next one, as -1 is not less than
    // -1.
    ASSERT_GT(defeat, 0.0) << run.Output;
    EXPECT_GE(lowered, defeat) << run.Output;
    // Its level never moved before: a Normal player's taps never raise it.
    std::size_t lines = 0;
    // Counts each occurrence by resuming one character past the last hit. Exactly one means that
    // the "pendulum: Easy" line found above is the sole level change of the run.
    for (std::size_t at = run.Output.find("pendulum: "); at != std::string::npos;
         at = run.Output.find("pendulum: ", at + 1)) {
        ++lines;
    }
    EXPECT_EQ(lines, 1u) << run.Output;
}

TEST(App, LargestSeedIsAccepted) {
    // The accepting side of the seed limit: one more than this value is among the refused cases
    // above.
    const GameRun run = RunGame("--headless --seconds 0.5 --seed 18446744073709551615 --data-dir " +
                                TempFolder("largest-seed"));
    EXPECT_EQ(run.Status, 0) << run.Output;
}

TEST(App, BrokenAssetStopsStartUpNamingFileAndKey) {
    const std::filesystem::path assets = TempFolder("assets");
    // The cases damage a copy, so the real assets stay intact for the other tests.
    std::filesystem::copy(ringside::AssetFile::AssetsFolder(), assets,
                          std::filesystem::copy_options::recursive |
                              std::filesystem::copy_options::overwrite_existing);
    const auto fight = assets / "scenes" / "fight.json";
    std::string text;
    {
        // The inner block closes the file before the loop below opens the same path for writing.
        std::ifstream in(fight);
        text.assign(std::istreambuf_iterator<char>(in), {});
    }
    struct Case {
        std::string from, to, expected;
    };
    // Each "from" has to match the spelling in fight.json to the character, spaces included. The
    // last case doubles the first brace of the file, which breaks the syntax instead of a single
    // value.
    const std::vector<Case> cases = {
        {"\"hitsCount\": 3", "\"hitsCount\": \"three\"", "controller.hitsCount"},
        {"\"stickRange\": [-387, 387]", "\"stickRange\": [-387]", "controller.stickRange"},
        {"\"startDifficulty\": \"Normal\"", "\"startDifficulty\": \"Medium\"", "controller.startDifficulty"},
        {"{", "{{", "not valid JSON"},
    };
    for (const Case& c : cases) {
        std::string broken = text;
        const auto at = broken.find(c.from);
        // If fight.json is edited so that a fragment no longer occurs, the test stops here and
        // names it, instead of running the game on unbroken data.
        ASSERT_NE(at, std::string::npos) << c.from;
        broken.replace(at, c.from.size(), c.to);
        // Every case starts again from the untouched text, so damage does not add up. The unnamed
        // stream is flushed and closed at the end of this statement, before the game reads the
        // file.
        std::ofstream(fight) << broken;
        const GameRun run = RunGame("--headless --seconds 1 --assets-dir " + assets.string());
        EXPECT_EQ(run.Status, 2) << run.Output;
        EXPECT_NE(run.Output.find(fight.string()), std::string::npos) << run.Output;
        EXPECT_NE(run.Output.find(c.expected), std::string::npos) << run.Output;
        EXPECT_EQ(std::count(run.Output.begin(), run.Output.end(), '\n'), 1) << run.Output;
    }
}

} // namespace

// A campaign goal is not cut short by the cap of a run without one, and a cap that does end a run
// before its goal says so (the status stays 0: the run did what its caps allowed).
TEST(App, UntilLevelOutlastsTheDefaultCapAndACapThatStopsItSaysSo) {
    const GameRun long_ = RunGame("--headless --autoplay perfect --until-level 32 --summary --data-dir " +
                                  TempFolder("until-long"));
    ASSERT_EQ(long_.Status, 0) << long_.Output;
    // The goal is 32 but the summary must show 33. The comma belongs to the search text so that a
    // longer number such as 330 does not match.
    EXPECT_NE(long_.Output.find("\"level\": 33,"), std::string::npos) << long_.Output;
    EXPECT_EQ(long_.Output.find("stopped by"), std::string::npos) << long_.Output;

    struct Case {
        std::string args, note;
    };
    // The notes count from a fresh start: one win leads to level 2, so progress left over from the
    // previous case would change the level they name. The third case has a goal in fights, and its
    // note reports fights instead of a level.
    for (const Case& c : {
             Case{"--until-level 3 --seconds 30",
                  "ringside: stopped by --seconds 30 at level 2, before --until-level 3 was reached\n"},
             Case{"--until-level 3 --fights 1",
                  "ringside: stopped by --fights 1 at level 2, before --until-level 3 was reached\n"},
             Case{"--fights 3 --seconds 30", "ringside: stopped by --seconds 30 after 1 of --fights 3\n"},
         }) {
        const GameRun run = RunGame("--headless --autoplay perfect --summary " + c.args + " --data-dir " +
                                    TempFolder("until-capped"));
        EXPECT_EQ(run.Status, 0) << c.args << ": " << run.Output;
        EXPECT_NE(run.Output.find(c.note), std::string::npos) << c.args << ": " << run.Output;
        // The summary stays the last line.
        EXPECT_EQ(run.Output.rfind("{\"frames\""), run.Output.rfind('\n', run.Output.size() - 2) + 1)
            << c.args << ": " << run.Output;
    }
}
