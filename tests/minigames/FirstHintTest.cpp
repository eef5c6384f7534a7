#include "minigames/MiniGameBase.h"
#include "platform/engine/TextLabel.h"
#include "platform/services/PlainPreferences.h"
#include "support/FightWorld.h"
#include "support/GameRun.h"
#include "support/SeenAlpha.h"

#include <gtest/gtest.h>

#include <string>

namespace ringside::testing {
namespace {

const TextLabel& HintOf(FightWorld& fight, const std::string& game) {
    return *fight.GetWorld().Find(game + "Hint")->GetComponent<TextLabel>();
}

void StartAiming(FightWorld& fight) {
    fight.Controller().StartNewGame();
    ASSERT_TRUE(fight.StepUntil([&] { return fight.Controller().CurrentGameState == GameState::Aiming; }));
    fight.Step(40); // the game's overlay has faded in
}

// A new player is told how to play each attack game under it until they have played it well once;
// a Normal or a missed attempt does not count. What they learnt is kept for the next run.
TEST(FirstHint, ShownUnderAGameUntilItIsPlayedWellAndNotAgainInTheNextRun) {
    const std::string folder = TempFolder("first-hint");
    {
        FightWorld fight(1, folder);
        StartAiming(fight);
        MiniGameBase& aim = *fight.Controller().AllAttackMiniGames[0];
        const TextLabel& hint = HintOf(fight, "AimMiniGame");
        EXPECT_EQ(hint.Text, "TAP WHEN THE AIM IS BIGGEST");
        EXPECT_GT(SeenAlpha(hint.Object()), 0.9f);
        for (MiniGameResults grade :
             {MiniGameResults::Normal, MiniGameResults::None, MiniGameResults::Good}) {
            EXPECT_GT(SeenAlpha(hint.Object()), 0.9f) << "before a " << static_cast<int>(grade);
            aim.SendResult(grade);
            fight.Step(5);
        }
        EXPECT_EQ(SeenAlpha(hint.Object()), 0.0f); // gone once the Good was earned
        fight.Step(2);                             // the preferences are written at the end of the frame
    }
    FightWorld again(1, folder);
    // The aim and the sweep together (both flags set, both play): the sweep is still to be learnt.
    again.Controller().WhichAttackMiniGameUse[2] = true;
    StartAiming(again);
    EXPECT_EQ(SeenAlpha(HintOf(again, "AimMiniGame").Object()), 0.0f);
    const TextLabel& sweep = HintOf(again, "LeftToRightMiniGame");
    EXPECT_EQ(sweep.Text, "TAP WHEN IT IS IN THE ZONE");
    EXPECT_GT(SeenAlpha(sweep.Object()), 0.9f);
}

} // namespace
} // namespace ringside::testing
