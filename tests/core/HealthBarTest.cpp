/*
 * Checks the arithmetic and the display of the health bars. CanKill predicts the outcome of a
 * blow, GetDamage applies it and updates the view, and Reset takes the maximum from the saved
 * levels.
 */
#include "support/FightWorld.h"

#include "core/HpBarController.h"
#include "saves/PlayerSaves.h"

#include <gtest/gtest.h>

namespace ringside {
namespace {

using testing::FightWorld;

// The log keeps the unclamped result while the bar stops at 0: 50 - 999999 logs -999949 and shows
// 0. A blow equal to the health kills, as 30 against 30 does.
TEST(HealthBar, BlowsLogTheRawValueAndNeverGoBelowZero) {
    FightWorld fight;
    HpBarController& bar = *fight.Controller().PlayerHP;
    struct Case {
        int start, blow;
        const char* logged;
        int shown;
        bool dead;
    };
    for (const Case& c : {Case{50, 999999, "-999949", 0, true}, Case{30, 30, "0", 0, true},
                          Case{0, 12, "-12", 0, true}, Case{80, 20, "60", 60, false}}) {
        bar.CurrentHP = c.start;
        EXPECT_EQ(bar.CanKill(c.blow), c.dead);
        EXPECT_EQ(bar.CurrentHP, c.start); // asking changes nothing
        EXPECT_EQ(bar.GetDamage(c.blow), c.dead);
        // Reads the last line of the log, so GetDamage must write nothing after the health value.
        EXPECT_EQ(fight.Lines().back().Text, c.logged);
        EXPECT_EQ(bar.CurrentHP, c.shown);
        EXPECT_EQ(bar.IsDead(), c.dead);
        EXPECT_EQ(bar.TextHP->Text, std::to_string(c.shown));
        EXPECT_FLOAT_EQ(bar.HpFill->FillAmount(),
                        static_cast<float>(c.shown) / static_cast<float>(bar.MaxHP));
    }
}

TEST(HealthBar, ResetFollowsTheBalanceAndTheMachineShowsAFullBarWithoutANumber) {
    FightWorld fight;
    GameController& gc = fight.Controller();
    PlayerSaves::Instance->CurrentUserInfo.HealthLevel = 3;
    PlayerSaves::Instance->CurrentUserInfo.CompanyLevel = 5;
    // Reset reads the saved levels, so they are set first.
    gc.PlayerHP->Reset();
    gc.EnemyHP->Reset();
    EXPECT_EQ(gc.PlayerHP->MaxHP, 150);
    EXPECT_EQ(gc.PlayerHP->CurrentHP, 150);
    EXPECT_EQ(gc.EnemyHP->MaxHP, 248);
    PlayerSaves::Instance->CurrentUserInfo.CompanyLevel = 8;
    gc.EnemyHP->CurrentHP = 3;
    // The level changed without a Reset, so RefreshView itself must notice the machine and ignore
    // the 3 left in CurrentHP.
    gc.EnemyHP->RefreshView();
    EXPECT_EQ(gc.EnemyHP->TextHP->Text, "");
    EXPECT_EQ(gc.EnemyHP->HpFill->FillAmount(), 1.0f);
    gc.PlayerHP->CurrentHP = 3;
    gc.PlayerHP->RefreshView();
    EXPECT_EQ(gc.PlayerHP->TextHP->Text, "3"); // only the enemy's bar belongs to the machine
}

} // namespace
} // namespace ringside
