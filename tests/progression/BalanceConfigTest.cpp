/*
 * Checks the balance formulas for rewards, damage, health, prices and bonus levels against fixed
 * numbers. The formulas mostly take no arguments: they read the saved progress, so each test first
 * writes a level or coin count through Progress() and then asks Config(), which hangs off the same
 * PlayerSaves. An expectation placed before its write would test the previous row.
 */
#include "platform/engine/Random.h"
#include "platform/engine/World.h"
#include "saves/PlayerSaves.h"

#include <gtest/gtest.h>

namespace ringside {
namespace {

class Balance : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture for each test, so progress written by one never reaches the
    // next.
    void SetUp() override { saves_ = world_.CreateObject("saves")->AddComponent<PlayerSaves>(); }
    UserInfo& Progress() { return saves_->CurrentUserInfo; }
    const BalanceConfig& Config() { return saves_->CurrentGeneralConfig.CurrentBalanceConfig; }

    World world_;
    PlayerSaves* saves_ = nullptr;
};

TEST_F(Balance, LevelTable) {
    struct Row {
        int L, enemyHp, dmgMin, dmgMax, win, winAd, lose, loseAd, chest, chestAd, bonus;
    };
    // Rewards grow with the level: at 21 a win gives 2100, a loss a quarter of that (525), a chest
    // one and a half times (3150), and each AD figure is five times its plain one.
    const Row rows[] = {
        {1, 100, 14, 17, 100, 500, 25, 125, 150, 750, 4},
        {4, 211, 36, 44, 400, 2000, 100, 500, 600, 3000, 4},
        {5, 248, 43, 52, 500, 2500, 125, 625, 750, 3750, 8},
        {21, 840, 158, 193, 2100, 10500, 525, 2625, 3150, 15750, 24},
    };
    // A fixed seed keeps the draws repeatable, so the checks near the range's ends don't depend on
    // luck.
    Random::SetSeed(3);
    for (const Row& r : rows) {
        Progress().CompanyLevel = r.L;
        EXPECT_EQ(Config().GetEnemyMaxHelath(), r.enemyHp) << r.L;
        EXPECT_EQ(Config().GetLevelRewardWin(), r.win) << r.L;
        EXPECT_EQ(Config().GetLevelRewardWinAD(), r.winAd) << r.L;
        EXPECT_EQ(Config().GetLevelRewardLoose(), r.lose) << r.L;
        EXPECT_EQ(Config().GetLevelRewardLooseAD(), r.loseAd) << r.L;
        EXPECT_EQ(Config().GetLevelRewardChestNoAds(), r.chest) << r.L;
        EXPECT_EQ(Config().GetLevelRewardChest(), r.chestAd) << r.L;
        EXPECT_EQ(Config().GetClosestBonusLevel(), r.bonus) << r.L;
        // Starting outside the possible range lets the first draw set both ends.
        int low = 1 << 30, high = -1;
        for (int i = 0; i < 4000; ++i) {
            const int d = Config().GetEnemyDamage();
            low = std::min(low, d);
            high = std::max(high, d);
        }
        // The table's ends are the exact draws 0.9 and 1.1, which a few thousand draws rarely hit.
        EXPECT_GE(low, r.dmgMin) << r.L;
        EXPECT_LE(low, r.dmgMin + 1) << r.L;
        EXPECT_LE(high, r.dmgMax) << r.L;
        EXPECT_GE(high, r.dmgMax - 1) << r.L;
        // The cast drops the fraction: level 1 has base 16, so 14.4 gives 14 and 17.6 gives 17.
        EXPECT_EQ(static_cast<int>(0.9f * static_cast<float>(8 * r.L + 8)), r.dmgMin) << r.L;
        EXPECT_EQ(static_cast<int>(1.1f * static_cast<float>(8 * r.L + 8)), r.dmgMax) << r.L;
    }
}

TEST_F(Balance, PowerAndHealthTables) {
    const int power[][4] = {{1, 9, 14, 19}, {2, 13, 19, 26}, {3, 16, 24, 33}};
    for (const auto& p : power) {
        Progress().PowerLevel = p[0];
        EXPECT_EQ(Config().GetPlayerDamage(MiniGameResults::Normal), p[1]);
        EXPECT_EQ(Config().GetPlayerDamage(MiniGameResults::Good), p[2]);
        EXPECT_EQ(Config().GetPlayerDamage(MiniGameResults::Perfect), p[3]);
        // None deals the same damage as Perfect, not zero.
        EXPECT_EQ(Config().GetPlayerDamage(MiniGameResults::None), p[3]);
    }
    // Columns are level, maximum health, price and health gained: level 10 has 100 + 9 * 25 = 325.
    const int health[][4] = {{1, 100, 50, 25}, {2, 125, 100, 25}, {10, 325, 500, 25}};
    for (const auto& h : health) {
        Progress().HealthLevel = h[0];
        EXPECT_EQ(Config().GetPlayerMaxHelath(), h[1]);
        EXPECT_EQ(Config().GetPlayerMaxHelath(h[0]), h[1]);
        EXPECT_EQ(Config().GetUpgradeCost_Health(), h[2]);
        EXPECT_EQ(Config().GetUpgradeCountHP(), h[3]);
    }
}

TEST_F(Balance, LevelClassesAndAffordability) {
    for (int L = 1; L <= 24; ++L) {
        Progress().CompanyLevel = L;
        EXPECT_EQ(Config().IsItBonusLevel(), L % 4 == 0) << L;
        EXPECT_EQ(Config().IsItDifficultyResetLevel(), L % 8 == 0) << L;
        EXPECT_EQ(saves_->CurrentGeneralConfig.IsHardBalanceEnabled(), L > 20) << L;
        // Integer division rounds up to a multiple of four, and a bonus level counts as its own
        // closest: 4 stays 4, 5 gives 8.
        EXPECT_EQ(Config().GetClosestBonusLevel(), ((L + 3) / 4) * 4) << L;
    }
    Progress().HealthLevel = 3;
    Progress().PowerLevel = 2;
    // Exactly the price is enough: health level 3 costs 150, so 149 fails.
    Progress().Coins = 150;
    EXPECT_TRUE(Config().CanUpgradeHP_byCoins());
    EXPECT_TRUE(Config().CanUpgradePower_byCoins());
    Progress().Coins = 149;
    EXPECT_FALSE(Config().CanUpgradeHP_byCoins());
    EXPECT_TRUE(Config().CanUpgradePower_byCoins());
    Progress().Coins = 99;
    EXPECT_FALSE(Config().CanUpgradePower_byCoins());
}

} // namespace
} // namespace ringside
