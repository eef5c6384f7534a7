/*
 * Plays a flawless four-level campaign in the headless game, once without videos and once with
 * them, then audits the fight table as a ledger. A row's gain is checked against the level reward,
 * and the drop from one row's closing balance to the next row's opening balance against the
 * upgrades bought in between. Balance and upgrade levels are carried from row to row, so the check
 * relies on rows in fight order.
 */
#include "support/GameRun.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

using ringside::testing::CsvRow;
using ringside::testing::GameRun;
using ringside::testing::ReadCsv;
using ringside::testing::RunGame;
using ringside::testing::TempFolder;

int Int(const CsvRow& row, const std::string& key) {
    return std::stoi(row.at(key));
}

// A flawless campaign earns 100 coins times the level (150 on a bonus level, the chest declined), five
// times that with the x5 video; the shop between fights takes exactly what the upgrades cost.
TEST(FightLog, FlawlessCampaignEarnsTheLevelRewardAndTheShopTakesTheUpgradePrices) {
    struct Case {
        std::string ads;
        int normal, bonus;
    };
    for (const Case& c : {Case{"none", 100, 150}, Case{"finish", 500, 750}}) {
        const std::string folder = TempFolder("fight-log-" + c.ads);
        const std::string csv = folder + "/fights.csv";
        const GameRun run = RunGame("--headless --autoplay perfect --until-level 4 --ads " + c.ads +
                                    " --data-dir " + folder + "/data --fight-csv " + csv);
        ASSERT_EQ(run.Status, 0) << run.Output;
        const std::vector<CsvRow> rows = ReadCsv(csv);
        ASSERT_EQ(rows.size(), 4u) << c.ads;
        // The ledger opens at 0 coins with both upgrades at level 1, so a purchase before the
        // first fight would need a negative opening balance.
        int coinsAfterPrevious = 0, health = 1, power = 1;
        for (const CsvRow& row : rows) {
            const int level = Int(row, "level");
            EXPECT_EQ(level, Int(row, "fight"));
            EXPECT_EQ(row.at("result"), "won");
            EXPECT_EQ(Int(row, "rounds"), 1) << "flawless: one round";
            EXPECT_EQ(Int(row, "hits_perfect"), 3);
            EXPECT_EQ(Int(row, "bonus"), level == 4 ? 1 : 0);
            EXPECT_EQ(Int(row, "coins_after") - Int(row, "coins_before"),
                      (level == 4 ? c.bonus : c.normal) * level)
                << c.ads << " level " << level;
            // Upgrades bought with coins cost 50 times the level being raised.
            int cost = 0;
            // Raising health from level 1 to 3 costs 50 + 100 = 150; an unchanged level skips the
            // loop and costs nothing.
            for (int h = health; h < Int(row, "health_level"); ++h) {
                cost += 50 * h;
            }
            for (int p = power; p < Int(row, "power_level"); ++p) {
                cost += 50 * p;
            }
            EXPECT_EQ(Int(row, "coins_spent"), cost) << c.ads << " level " << level;
            // Without videos, level 1 leaves 100 coins; one upgrade from level 1 costs 50, so the
            // next row must open at 50.
            EXPECT_EQ(Int(row, "coins_before"), coinsAfterPrevious - cost) << c.ads << " level " << level;
            coinsAfterPrevious = Int(row, "coins_after");
            health = Int(row, "health_level");
            power = Int(row, "power_level");
        }
    }
}

} // namespace
