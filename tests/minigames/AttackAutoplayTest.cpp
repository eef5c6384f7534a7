/*
 * Plays the aiming phase with the autoplay bot for four attack choices at three skills and judges
 * it by the recorded hit grades and the fight's log. The choice is made in the grid before
 * ReachAiming, and PlayWithBot then runs until FinishAiming is logged. A fresh FightWorld for each
 * pair keeps its log counts apart from the others.
 */
#include "support/AimFight.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ringside::testing {
namespace {

int CountStartingWith(const FightWorld& fight, const std::string& prefix) {
    int n = 0;
    for (const auto& line : fight.Lines()) {
        // With start position 0, rfind can match only at index 0, which makes this a prefix test.
        n += line.Text.rfind(prefix, 0) == 0 ? 1 : 0;
    }
    return n;
}

// The bot plays the pendulum, the two bars and the slingshot from what each shows, at its skill.
TEST(AttackAutoplay, EachGameChosenInTheGridAloneIsPlayedForTheThreeHitsOfAimingAtTheBotsSkill) {
    struct Game {
        int Entry;
        const char* Input; // the log line of the player's input in this game
    };
    struct Skill {
        const char* Name;
        MiniGameResults Grade;
    };
    const Game games[] = {{3, "CurrentStickPos: "}, {4, "StopHold"}, {5, "StopHold"}, {6, "StopHold"}};
    const Skill skills[] = {{"perfect", MiniGameResults::Perfect},
                            {"good", MiniGameResults::Good},
                            {"normal", MiniGameResults::Normal}};
    for (const Game& g : games) {
        for (const Skill& s : skills) {
            FightWorld fight;
            ChooseAttackInTheGrid(fight, g.Entry);
            ASSERT_EQ(ChosenAttackEntries(fight.Controller()), std::vector<int>{g.Entry});
            ASSERT_TRUE(ReachAiming(fight));
            AutoplayBot bot(*BotSkill::Parse(s.Name));
            ASSERT_TRUE(PlayWithBot(
                fight, bot, [&] { return fight.Count("FinishAiming") == 1; }, 60 * 40))
                << g.Entry << " " << s.Name;
            EXPECT_EQ(HitGrades(fight), std::vector<MiniGameResults>(3, s.Grade)) << g.Entry << " " << s.Name;
            // One input line for each of the three hits; a higher count would mean extra input
            // beside the right grades.
            EXPECT_EQ(CountStartingWith(fight, g.Input), 3) << g.Entry << " " << s.Name;
            EXPECT_EQ(fight.Count("AimingClick"), 0) << g.Entry << " " << s.Name;
        }
    }
}

} // namespace
} // namespace ringside::testing
