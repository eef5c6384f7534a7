/*
 * Lets the autoplay bot play the left-to-right sweep, first as the attack chosen in a fight's grid
 * and then on its own at each difficulty level. Both tests let PlayWithBot run until a condition
 * holds or its limit is used up, then compare the reported grades with those the bot's skill
 * should give.
 */
#include "minigames/LeftToRightMiniGame.h"
#include "support/AimFight.h"

#include <gtest/gtest.h>

#include <vector>

namespace ringside::testing {
namespace {

TEST(LeftToRightAutoplay, ChosenInTheGridTheSweepAloneIsPlayedForTheThreeHitsOfAimingAtTheBotsSkill) {
    struct Case {
        const char* Skill;
        MiniGameResults Grade;
    };
    for (const Case& c : {Case{"perfect", MiniGameResults::Perfect}, Case{"good", MiniGameResults::Good},
                          Case{"normal", MiniGameResults::Normal}}) {
        FightWorld fight;
        ChooseAttackInTheGrid(fight, 2);
        EXPECT_EQ(ChosenAttackEntries(fight.Controller()), std::vector<int>{2});
        EXPECT_EQ(fight.Count("SwitchToAttackMiniGameNUM: 2"), 1);
        ASSERT_TRUE(ReachAiming(fight));
        AutoplayBot bot(*BotSkill::Parse(c.Skill));
        ASSERT_TRUE(PlayWithBot(
            fight, bot, [&] { return fight.Count("FinishAiming") == 1; }, 60 * 30))
            << c.Skill;
        // The expected vector is three copies of one grade, so a single stray grade fails, and so
        // does a missing or a fourth hit.
        EXPECT_EQ(HitGrades(fight), std::vector<MiniGameResults>(3, c.Grade)) << c.Skill;
        EXPECT_EQ(fight.Count("StartAction"), 3) << c.Skill;
        // The aim was never started.
        EXPECT_EQ(fight.Count("AimingCatcherCoro!!!!!!!!!!!!"), 0) << c.Skill;
        EXPECT_FALSE(AimOf(fight).CurCanv->IsEnabled()) << c.Skill;
    }
}

TEST(LeftToRightAutoplay, PerfectBotTapsInsideThePerfectZoneAtEveryLevel) {
    FightWorld fight;
    fight.Controller().BeforeFightCanvas->SetEnabled(false); // the Calm prompt would cover the catcher
    LeftToRightMiniGame& sweep =
        *fight.GetWorld().Find("LeftToRightMiniGame")->GetComponent<LeftToRightMiniGame>();
    std::vector<MiniGameResults> reports;
    sweep.OnFinished.Add([&](MiniGameResults r) { reports.push_back(r); });
    AutoplayBot bot(*BotSkill::Parse("perfect"));
    // Levels are walked as consecutive integers from 0 up to Impossible.
    for (int level = 0; level <= static_cast<int>(DifficultyLevels::Impossible); ++level) {
        fight.Controller().ChangeDifficultyLevel(level);
        // StartAction draws new zones and a new sweep time, so six attempts try several draws per
        // level.
        for (int attempt = 0; attempt < 6; ++attempt) {
            // Reports pile up over all attempts, so the wait ends when the count rises above this
            // one.
            const std::size_t before = reports.size();
            sweep.StartAction();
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
