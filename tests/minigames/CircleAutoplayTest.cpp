/*
 * Checks the bot on the circle game in two settings: a round reached through the grid, judged by
 * hit grades and log lines, and the circle by itself, started by the test at each difficulty
 * level. In the second, a listener on OnFinished gathers the grades, and a growing count is the
 * signal that an attempt has ended.
 */
#include "minigames/CircleMiniGame.h"
#include "support/AimFight.h"

#include <gtest/gtest.h>

#include <vector>

namespace ringside::testing {
namespace {

TEST(CircleAutoplay, ChosenInTheGridTheCircleAloneIsPlayedForTheThreeHitsOfAimingAtTheBotsSkill) {
    struct Case {
        const char* Skill;
        MiniGameResults Grade;
    };
    for (const Case& c : {Case{"perfect", MiniGameResults::Perfect}, Case{"good", MiniGameResults::Good},
                          Case{"normal", MiniGameResults::Normal}}) {
        FightWorld fight;
        ChooseAttackInTheGrid(fight, 1);
        EXPECT_EQ(ChosenAttackEntries(fight.Controller()), std::vector<int>{1});
        EXPECT_EQ(fight.Count("SwitchToAttackMiniGameNUM: 1"), 1);
        ASSERT_TRUE(ReachAiming(fight));
        AutoplayBot bot(*BotSkill::Parse(c.Skill));
        ASSERT_TRUE(PlayWithBot(
            fight, bot, [&] { return fight.Count("FinishAiming") == 1; }, 60 * 30))
            << c.Skill;
        EXPECT_EQ(HitGrades(fight), std::vector<MiniGameResults>(3, c.Grade)) << c.Skill;
        // Three presses and three releases for three hits, so no attempt took a second hold.
        EXPECT_EQ(fight.Count("StartHold"), 3) << c.Skill;
        EXPECT_EQ(fight.Count("StopHold"), 3) << c.Skill;
        // The aim was never started.
        EXPECT_EQ(fight.Count("AimingCatcherCoro!!!!!!!!!!!!"), 0) << c.Skill;
        EXPECT_FALSE(AimOf(fight).CurCanv->IsEnabled()) << c.Skill;
    }
}

// Ring sizes and growth speed are drawn anew at each start, so several attempts per level try the
// bot on different bands.
TEST(CircleAutoplay, PerfectBotReleasesInsideThePerfectBandAtEveryLevel) {
    FightWorld fight;
    fight.Controller().BeforeFightCanvas->SetEnabled(false); // the Calm prompt would cover the catcher
    CircleMiniGame& circle = *fight.GetWorld().Find("CircleMiniGame")->GetComponent<CircleMiniGame>();
    std::vector<MiniGameResults> reports;
    circle.OnFinished.Add([&](MiniGameResults r) { reports.push_back(r); });
    AutoplayBot bot(*BotSkill::Parse("perfect"));
    for (int level = 0; level <= static_cast<int>(DifficultyLevels::Impossible); ++level) {
        // The level has to be set before StartAction, which picks the record for the level in
        // force at that moment.
        fight.Controller().ChangeDifficultyLevel(level);
        for (int attempt = 0; attempt < 6; ++attempt) {
            // Reports are not cleared between attempts, so the count taken before the start tells
            // a new grade from the old ones.
            const std::size_t before = reports.size();
            circle.StartAction();
            ASSERT_TRUE(PlayWithBot(
                fight, bot, [&] { return reports.size() > before; }, 60 * 5))
                << level;
            EXPECT_EQ(reports.back(), MiniGameResults::Perfect)
                << "level " << level << " attempt " << attempt;
        }
    }
}

} // namespace
} // namespace ringside::testing
