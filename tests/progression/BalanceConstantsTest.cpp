/*
 * Checks that balance constants read from a JSON file can stand in for the ones built into the
 * game's formulas. One helper runs the formulas over a grid of levels and upgrades and returns a
 * flat list, so two sets of constants are compared by comparing two lists. The fixture supplies a
 * save store to evaluate on and removes the installed constants after each test. The second test
 * feeds malformed files to the loader, then passes one to the real binary.
 */
#include "progression/BalanceConstants.h"
#include "platform/engine/AssetFile.h"
#include "platform/engine/Random.h"
#include "platform/engine/World.h"
#include "saves/PlayerSaves.h"
#include "support/GameRun.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace ringside {
namespace {

// Every operation's result over a range of progress, the enemy's damage from a fixed random seed.
std::vector<std::int64_t> AllResults(PlayerSaves& saves) {
    UserInfo& info = saves.CurrentUserInfo;
    const BalanceConfig& b = saves.CurrentGeneralConfig.CurrentBalanceConfig;
    std::vector<std::int64_t> out;
    // Reseeding on every call makes two calls draw the same enemy damage, so a difference between
    // their lists comes from the constants and not from chance.
    Random::SetSeed(11);
    for (int level : {1, 2, 3, 4, 5, 7, 8, 12, 16, 20, 21, 33, 64}) {
        for (int upgrade : {1, 2, 3, 10, 41}) {
            info.CompanyLevel = level;
            info.HealthLevel = upgrade;
            // Power stays one above health, so a formula that read the wrong one of the two levels
            // would give a different result.
            info.PowerLevel = upgrade + 1;
            // Even levels get 75 coins more: upgrade 3 has 150 at level 1 and 225 at level 2,
            // which varies the input of the two affordability checks.
            info.Coins = 50 * upgrade + (level % 2 ? 0 : 75);
            for (MiniGameResults grade : {MiniGameResults::Normal, MiniGameResults::Good,
                                          MiniGameResults::Perfect, MiniGameResults::None}) {
                out.push_back(b.GetPlayerDamage(grade));
            }
            // A braced list is evaluated left to right, so the two enemy damage draws keep their
            // order in every call. Booleans are stored as 0 or 1. With the four grades this makes
            // 24 values a step, 1560 over the 13 levels and 5 upgrades.
            out.insert(out.end(),
                       {b.GetPlayerMaxHelath(),       b.GetPlayerMaxHelath(upgrade + 2),
                        b.GetUpgradeCountHP(),        b.GetEnemyMaxHelath(),
                        b.GetEnemyDamage(),           b.GetEnemyDamage(),
                        b.GetLevelRewardWin(),        b.GetLevelRewardWinAD(),
                        b.GetLevelRewardLoose(),      b.GetLevelRewardLooseAD(),
                        b.GetLevelRewardChestNoAds(), b.GetLevelRewardChest(),
                        b.GetUpgradeCost_Health(),    b.GetUpgradeCost_Power(),
                        b.CanUpgradeHP_byCoins(),     b.CanUpgradePower_byCoins(),
                        b.IsItBonusLevel(),           b.IsItDifficultyResetLevel(),
                        b.GetClosestBonusLevel(),     saves.CurrentGeneralConfig.IsHardBalanceEnabled()});
        }
    }
    return out;
}

class WhatIf : public ::testing::Test {
protected:
    void SetUp() override { saves_ = world_.CreateObject("saves")->AddComponent<PlayerSaves>(); }
    // Installed constants are not tied to the fixture object, so they are removed here even when a
    // failed ASSERT leaves the test early.
    void TearDown() override { BalanceConstants::Install(nullptr); }

    World world_;
    PlayerSaves* saves_ = nullptr;
};

// The committed defaults are the formulas' own constants: installed, they change no result.
TEST_F(WhatIf, DefaultsFileGivesEveryResultOfTheGamesOwnConstants) {
    // Taken before anything is installed, as the reference for the later comparison.
    const std::vector<std::int64_t> own = AllResults(*saves_);
    BalanceConstants defaults;
    ASSERT_EQ(BalanceConstants::Load(AssetFile::AssetsFolder() + "/balance/defaults.json", defaults), "");
    // A key absent from the file would fall back to the game's own constant and the comparison
    // below would still pass, so presence is checked key by key.
    for (int i = 0; i < static_cast<int>(BalanceConstants::Key::Count); ++i) {
        EXPECT_TRUE(defaults.Get(static_cast<BalanceConstants::Key>(i)).has_value())
            << "the defaults file lacks "
            << BalanceConstants::NameOf(static_cast<BalanceConstants::Key>(i)).Field;
    }
    BalanceConstants::Install(&defaults);
    EXPECT_EQ(AllResults(*saves_), own);

    // A constant the file names replaces the game's; the rest stay.
    BalanceConstants doubled;
    doubled.Set(BalanceConstants::Key::EnemyDamagePerLevel, 16);
    doubled.Set(BalanceConstants::Key::EnemyDamageBase, 16);
    doubled.Set(BalanceConstants::Key::BonusEvery, 5);
    BalanceConstants::Install(&doubled);
    const BalanceConfig& b = saves_->CurrentGeneralConfig.CurrentBalanceConfig;
    saves_->CurrentUserInfo.CompanyLevel = 4;
    for (int i = 0; i < 20; ++i) {
        const int damage = b.GetEnemyDamage(); // (16 L + 16) x [0.9, 1.1] at L = 4: 72 to 88
        EXPECT_GE(damage, 72);
        EXPECT_LE(damage, 88);
    }
    // Enemy health has no replacement in this set, so level 4 keeps the game's own figure.
    EXPECT_EQ(b.GetEnemyMaxHelath(), 211);
    EXPECT_FALSE(b.IsItBonusLevel());
    EXPECT_EQ(b.GetClosestBonusLevel(), 5);
    // The same reference answers differently right after the removal: level 4 is a bonus level
    // again, with no reload of the saves.
    BalanceConstants::Install(nullptr);
    EXPECT_TRUE(b.IsItBonusLevel());
}

TEST_F(WhatIf, BadFilesAreRefusedNamingTheKey) {
    const std::string folder = testing::TempFolder("what-if");
    struct Case {
        // The expected text is only a fragment of the error, which must also contain the file's
        // path.
        std::string text, expected;
    };
    for (const Case& c : {
             Case{"{\"enemy_damage\": {\"per_level\": 8.5}}",
                  "\"enemy_damage.per_level\": expected an integer"},
             Case{"{\"enemy_damage\": {\"per_levle\": 8}}", "\"enemy_damage.per_levle\""},
             Case{"{\"enemy\": {\"per_level\": 8}}", "\"enemy.per_level\""},
             Case{"{\"levels\": {\"bonus_every\": 0}}", "from 1 to"},
             Case{"{\"rewards\": {\"win_per_level\": -100}}", "from 0 to"},
             Case{"{\"rewards\": {\"win_per_level\": 20000}}", "an integer from 0 to 10000, found 20000"},
             Case{"{\"rewards\": {\"chest_video_multiplier\": 20}}", "an integer from 0 to 10, found 20"},
             Case{"{\"rewards\": 100}", "\"rewards\": expected an object"},
             Case{"{\"enemy_damage\": {\"random_low\": 1.2, \"random_high\": 1.0}}", "random_low"},
             Case{"[1, 2]", "an object of groups"},
             Case{"{\"rewards\": {", "not valid JSON"},
         }) {
        const std::string path = folder + "/what-if.json";
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // the load; each case overwrites the previous one.
        std::ofstream(path) << c.text;
        BalanceConstants constants;
        const std::string error = BalanceConstants::Load(path, constants);
        EXPECT_NE(error.find(c.expected), std::string::npos) << c.text << ": " << error;
        EXPECT_NE(error.find(path), std::string::npos) << error;
    }
    // The game refuses it in one line, and takes what-if constants only without a window.
    const std::string bad = folder + "/bad.json";
    std::ofstream(bad) << "{\"enemy_damage\": {\"per_level\": \"lots\"}}";
    const testing::GameRun run = testing::RunGame("--headless --autoplay perfect --fights 1 --balance " +
                                                  bad + " --data-dir " + folder + "/data");
    EXPECT_EQ(run.Status, 2) << run.Output;
    // Exactly one newline in the whole output means the error is the only thing printed.
    EXPECT_EQ(std::count(run.Output.begin(), run.Output.end(), '\n'), 1) << run.Output;
    EXPECT_NE(run.Output.find("--balance: " + bad + ": key \"enemy_damage.per_level\""), std::string::npos)
        << run.Output;
}

} // namespace
} // namespace ringside
