#include "app/WindowBot.h"
#include "platform/services/RewardedVideosScripted.h"
#include "progression/ProgressionBridge.h"
#include "saves/PlayerSaves.h"
#include "support/FightWorld.h"
#include "support/GameRun.h"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace ringside::testing {
namespace {

// The coins after `wins` victories from a fresh start, with Health and Power bought in turn whenever
// the coins allow between two fights (none after the last one). A win pays the window's reward (five
// times with a watched video); a bonus level pays the chest instead (five times with a video).
std::int32_t CoinsAfterWins(int wins, bool videos) {
    UserInfo& info = PlayerSaves::Instance->CurrentUserInfo;
    const BalanceConfig& balance = PlayerSaves::Instance->CurrentGeneralConfig.CurrentBalanceConfig;
    const UserInfo saved = info;
    std::int32_t coins = 0;
    std::int32_t level = 1;
    std::int32_t health = 1;
    std::int32_t power = 1;
    bool healthNext = true;
    auto use = [&] {
        info.Coins = coins;
        info.CompanyLevel = level;
        info.HealthLevel = health;
        info.PowerLevel = power;
    };
    for (int fight = 0; fight < wins; ++fight) {
        use();
        if (balance.IsItBonusLevel()) {
            coins += videos ? balance.GetLevelRewardChest() : balance.GetLevelRewardChestNoAds();
        } else {
            coins += videos ? balance.GetLevelRewardWinAD() : balance.GetLevelRewardWin();
        }
        ++level;
        while (fight + 1 < wins) {
            use();
            const std::int32_t price =
                healthNext ? balance.GetUpgradeCost_Health() : balance.GetUpgradeCost_Power();
            if (coins < price) {
                break;
            }
            coins -= price;
            (healthNext ? health : power) += 1;
            healthNext = !healthNext;
        }
    }
    info = saved;
    return coins;
}

std::int32_t CoinsAfterDeclinedWins(int wins) {
    return CoinsAfterWins(wins, false);
}

template <typename Predicate>
bool PlayUntil(FightWorld& fight, WindowBot& bot, Predicate done, int maxFrames = 1200) {
    for (int i = 0; i < maxFrames; ++i) {
        if (done()) {
            return true;
        }
        bot.BeforeFrame(fight.GetWorld());
        fight.Step();
    }
    return done();
}

// The fights are decided by hand here; the window bot makes every choice through the pointer queue.
TEST(AutoplayWindow, DeclinesEveryWindowAndBuysUpgradesInTurnWhenTheCoinsAllow) {
    ScriptedRewardedVideos ads;
    ads.DefaultOutcome = ShowResult::Skipped;
    RewardedVideos::Scope scope(ads);
    FightWorld fight;
    WindowBot bot(PlayerModel{}, 1);
    GameController& gc = fight.Controller();
    for (int won = 1; won <= 3; ++won) {
        if (won > 1) {
            PlayUntil(
                fight, bot, [] { return false; }, 60); // a second of the pause before the next fight
        }
        gc.CurrentGameState = GameState::Victory;
        ProgressionBridge::Instance->OpenVictoryWindow(true);
        ASSERT_TRUE(PlayUntil(fight, bot, [&] { return gc.CurrentGameState == GameState::Calm; })) << won;
    }
    EXPECT_EQ(fight.Count("ClickedNoThx"), 3);
    EXPECT_EQ(bot.Purchases(), 4);
    EXPECT_EQ(PlayerSaves::Instance->CurrentUserInfo.CompanyLevel, 4);
    EXPECT_EQ(PlayerSaves::Instance->CurrentUserInfo.Coins, CoinsAfterDeclinedWins(3));
    EXPECT_TRUE(ads.Shown().empty()); // three declines: the skippable video comes with the fourth
}

TEST(AutoplayWindow, WithFinishedVideosTakesTheExtraPunchAfterADefeatThenTheX5Offer) {
    ScriptedRewardedVideos ads;
    RewardedVideos::Scope scope(ads);
    FightWorld fight;
    WindowBot bot(PlayerModel{1.0}, 1);
    GameController& gc = fight.Controller();
    gc.CurrentGameState = GameState::Defeat;
    ProgressionBridge::Instance->OpenVictoryWindow(false);
    ASSERT_TRUE(PlayUntil(fight, bot, [&] { return gc.RoundNumber == 6666; }));
    EXPECT_EQ(gc.CurrentGameState, GameState::Countdown);
    fight.Step(40);
    ProgressionBridge::Instance->OpenVictoryWindow(false); // the extra-punch fight is lost too
    ASSERT_TRUE(PlayUntil(fight, bot, [&] { return gc.CurrentGameState == GameState::Calm; }));
    EXPECT_EQ(ads.Shown(), (std::vector<std::string>{"rewardedVideo", "rewardedVideo"}));
    EXPECT_EQ(fight.Count("ClickedX5"), 1);
    EXPECT_EQ(PlayerSaves::Instance->CurrentUserInfo.Coins, 125);
}

TEST(AutoplayWindow, BadAdsFlagOrGameIdStopsTheAppWithAnErrorNamingIt) {
    const GameRun flag = RunGame("--headless --ads sometimes --data-dir " + TempFolder("ads-flag"));
    EXPECT_EQ(flag.Status, 2) << flag.Output;
    EXPECT_NE(flag.Output.find("--ads"), std::string::npos) << flag.Output;

    const std::string folder = TempFolder("ads-id");
    std::ofstream(folder + "/settings.json") << R"({"ad_game_id": "98765"})";
    const GameRun id = RunGame("--headless --seconds 1 --data-dir " + folder);
    EXPECT_EQ(id.Status, 2) << id.Output;
    EXPECT_NE(id.Output.find("ad_game_id"), std::string::npos) << id.Output;
    EXPECT_NE(id.Output.find("7 decimal digits"), std::string::npos) << id.Output;
    EXPECT_EQ(id.Output.find("98765"), std::string::npos) << id.Output; // the identifier is never written out
}

// The real binary over two groups of levels, both bonus levels with the punching machine and the
// chest included: every window declined (skipped videos never pay), or every video watched.
TEST(AutoplayWindow, RealBinaryEndsEightWinsWithTheFormulasCoinsMinusUpgrades) {
    struct Case {
        const char* ads;
        bool videos;
    };
    for (const Case& c : {Case{"skip", false}, Case{"finish", true}}) {
        const GameRun run = RunGame(std::string("--headless --autoplay perfect --ads ") + c.ads +
                                    " --fights 8 --seconds 3000 --summary --data-dir " +
                                    TempFolder(std::string("window-run-") + c.ads));
        ASSERT_EQ(run.Status, 0) << run.Output;
        std::smatch m;
        ASSERT_TRUE(std::regex_search(
            run.Output, m,
            std::regex(R"re("level": (\d+), "coins": (-?\d+), "fights": (\d+), "victories": (\d+))re")))
            << run.Output;
        EXPECT_EQ(std::stoi(m[3]), 8) << c.ads << run.Output;
        ASSERT_EQ(std::stoi(m[4]), 8) << c.ads << run.Output;
        EXPECT_EQ(std::stoi(m[1]), 9) << c.ads << run.Output;
        FightWorld formulas; // a save store to evaluate the balance formulas on
        EXPECT_EQ(std::stoi(m[2]), CoinsAfterWins(8, c.videos)) << c.ads << run.Output;
    }
}

// The player model's extremes are the bots of before: never watching is the bot of every --ads mode but
// finish, draws and all, since the window bot draws from a stream of its own and the game's is untouched;
// always watching takes every offer of a window as the bot of --ads finish does, and also watches the
// upgrade videos that the coins do not pay for.
TEST(AutoplayWindow, WatchChanceZeroAndOneAreTheBotsOfBeforeAndBetweenTakesSomeOffers) {
    auto run = [](const std::string& args) {
        const std::string out =
            RunGame("--headless --log --summary " + args + " --data-dir " + TempFolder("watch")).Output;
        return std::regex_replace(out, std::regex(R"("wall_ms": [0-9.]+, )"), "");
    };
    for (const char* ads : {"random", "skip"}) {
        const std::string args = std::string("--autoplay 0.5 --fights 4 --seed 13 --ads ") + ads;
        EXPECT_TRUE(run(args + " --watch 0") == run(args)) << ads << ": the logs differ";
    }
    auto count = [](const std::string& log, const std::string& line) {
        int n = 0;
        for (std::size_t at = log.find(line); at != std::string::npos; at = log.find(line, at + 1)) {
            ++n;
        }
        return n;
    };
    const std::string before = run("--autoplay perfect --fights 5 --seed 1 --ads finish");
    const std::string always = run("--autoplay perfect --fights 5 --seed 1 --ads finish --watch 1");
    EXPECT_EQ(count(always, "ClickedX5"), count(before, "ClickedX5"));
    EXPECT_EQ(count(always, "ClickedTakeChest"), count(before, "ClickedTakeChest"));
    EXPECT_EQ(count(before, "VideoAdCompleted: Upgrade"), 0);
    EXPECT_GT(count(always, "VideoAdCompleted: Upgrade"), 0) << always;

    const std::string half = run("--autoplay perfect --fights 8 --seed 3 --ads finish --watch 0.5");
    EXPECT_GT(count(half, "ClickedX5") + count(half, "ClickedTakeChest"), 0) << half;
    EXPECT_GT(count(half, "ClickedNoThx") + count(half, "ClickedNothxChest"), 0) << half;
}

// A flawless campaign of eight fights without videos, by each upgrade plan.
TEST(AutoplayWindow, UpgradePlansBuyWhatTheyName) {
    struct Case {
        const char* plan;
        bool health, power; // bought at all
    };
    for (const Case& c :
         {Case{"alternate", true, true}, Case{"health", true, false}, Case{"power", false, true},
          Case{"cheapest", true, true}, Case{"none", false, false}}) {
        const std::string folder = TempFolder(std::string("plan-") + c.plan);
        const GameRun run =
            RunGame(std::string("--headless --autoplay perfect --fights 8 --upgrades ") + c.plan +
                    " --data-dir " + folder + "/data --fight-csv " + folder + "/fights.csv");
        ASSERT_EQ(run.Status, 0) << run.Output;
        std::ifstream in(folder + "/fights.csv");
        std::string line, last;
        while (std::getline(in, line)) {
            last = line;
        }
        // health_level and power_level are the 15th and 16th cells.
        std::stringstream cells(last);
        std::vector<std::string> row;
        for (std::string cell; std::getline(cells, cell, ',');) {
            row.push_back(cell);
        }
        ASSERT_GE(row.size(), 16u) << last;
        const int health = std::stoi(row[14]), power = std::stoi(row[15]);
        EXPECT_EQ(health > 1, c.health) << c.plan << ": " << last;
        EXPECT_EQ(power > 1, c.power) << c.plan << ": " << last;
        if (std::string(c.plan) == "alternate" || std::string(c.plan) == "cheapest") {
            EXPECT_LE(std::abs(health - power), 1) << c.plan << ": " << last;
        }
    }
    const GameRun bad = RunGame("--headless --upgrades power --data-dir " + TempFolder("plan-no-bot"));
    EXPECT_EQ(bad.Status, 2) << bad.Output;
    EXPECT_NE(bad.Output.find("--upgrades: only the autoplay bot"), std::string::npos) << bad.Output;
}

} // namespace
} // namespace ringside::testing
