/*
 * Drives the player's attack phase of a fight by hand and checks the damage, the phase that
 * follows and when it begins. Aim values are queued and aiming is ended. The tests then call the
 * controller methods that the frozen animations would otherwise trigger, and step the world frame
 * by frame. Sixty steps make one second, so a pair such as 29 steps and then 1 pins a delay to an
 * exact frame. Checks on counted messages tell which branch a hit took, since different branches
 * can leave the same HP.
 */
#include "support/FightWorld.h"

#include "core/HpBarController.h"
#include "fighters/FighterAnimEventsCatcher.h"
#include "fighters/FighterController.h"
#include "platform/engine/Random.h"
#include "progression/ProgressionBridge.h"
#include "saves/PlayerSaves.h"

#include <gtest/gtest.h>

namespace ringside {
namespace {

using testing::FightWorld;

// Ends aiming with these hits earned; a second later the first hit has started.
void EarnHits(FightWorld& fight, std::vector<MiniGameResults> grades, std::int32_t round = 1) {
    GameController& gc = fight.Controller();
    gc.RoundNumber = round;
    gc.AimedHits.clear();
    for (MiniGameResults g : grades) {
        // A value exactly on PerfectBot or GoodBot already earns that grade, and 0 earns Normal;
        // the damage checked in the tests depends on this.
        gc.AimedHits.push_back(g == MiniGameResults::Perfect ? gc.PerfectBot
                               : g == MiniGameResults::Good  ? gc.GoodBot
                                                             : 0.0f);
    }
    gc.CurrentGameState = GameState::Aiming;
    gc.FinishAiming();
    fight.Step(60);
}

// One blow of the player's animation: its slow-motion mark, then its hit moment.
void Blow(GameController& gc) {
    // The slow-motion mark is where the enemy decides whether to dodge, and the hit moment acts on
    // that decision, so the order matters. The tests that use this helper earn only Perfect hits,
    // which are never dodged, so their results do not hang on the random draw.
    gc.PlayerStartedSlowMo();
    gc.PlayerAttacked(0);
}

TEST(PlayerAttack, FlawlessFirstRoundEndsWithTheFinishingMoveOnTheThirdHit) {
    FightWorld fight;
    fight.FreezeAnimations(); // this test plays the animation marks itself
    GameController& gc = fight.Controller();
    EarnHits(fight, {MiniGameResults::Perfect, MiniGameResults::Perfect, MiniGameResults::Perfect});
    // Damage is read from the balance config, so retuning it does not break the sums below.
    const int perfect = PlayerSaves::Instance->CurrentGeneralConfig.CurrentBalanceConfig.GetPlayerDamage(
        MiniGameResults::Perfect);
    EXPECT_EQ(gc.PlayerFighter->FighterAnimator->GetInteger("AttakingNow"), 2);
    Blow(gc);
    Blow(gc);
    EXPECT_EQ(gc.EnemyHP->CurrentHP, gc.EnemyHP->MaxHP - 2 * perfect);
    Blow(gc);
    EXPECT_EQ(fight.Count("esli u enemy over mnogo HP"), 1);
    EXPECT_EQ(gc.EnemyHP->CurrentHP, 0);
    // The last blow of a flawless first round takes the HP to 0 but leaves the enemy stunned
    // instead of dead, because the finishing move still has to land.
    EXPECT_EQ(gc.EnemyFighter->FighterAnimator->GetInteger("State"),
              static_cast<int>(FighterAnimStates::Stunned));
    EXPECT_EQ(gc.PlayerFighter->FighterAnimator->GetInteger("AttakingNow"), 0);
    // The finishing move starts exactly 30 frames, half a second, after the stunning blow.
    fight.Step(29);
    EXPECT_NE(gc.PlayerFighter->FighterAnimator->GetInteger("State"),
              static_cast<int>(FighterAnimStates::FinishingMove));
    fight.Step(1);
    EXPECT_EQ(gc.PlayerFighter->FighterAnimator->GetInteger("State"),
              static_cast<int>(FighterAnimStates::FinishingMove));
    // With animations frozen, the finishing hit and the end of the move must be reported by hand,
    // in this order; victory follows 30 frames after the second call.
    gc.FinishingHitBy_Player(FinishAttackTargets::Head);
    EXPECT_FALSE(gc.EnemyFighter->CurrentAnimCatcher->CurAnimator->IsEnabled()); // the ragdoll took the body
    gc.FinishedFinishingMove();
    fight.Step(29);
    EXPECT_EQ(gc.CurrentGameState, GameState::PlayerAttack);
    fight.Step(1);
    EXPECT_EQ(gc.CurrentGameState, GameState::Victory);
    EXPECT_EQ(gc.FlawVictoryPhraseAnimator->GetInteger("State"), 1);
    fight.Step(120);
    EXPECT_TRUE(ProgressionBridge::Instance->VictoryWindowRequested);
    EXPECT_TRUE(ProgressionBridge::Instance->LastFightWon);
}

TEST(PlayerAttack, FlawlessRoundWhoseSecondHitCanKillSkipsTheThird) {
    FightWorld fight;
    fight.FreezeAnimations(); // this test plays the animation marks itself
    GameController& gc = fight.Controller();
    EarnHits(fight, {MiniGameResults::Perfect, MiniGameResults::Perfect, MiniGameResults::Perfect});
    Blow(gc); // a plain hit, which starts the second
    // Less than one Perfect hit takes, so the second hit is already enough to kill.
    gc.EnemyHP->CurrentHP = 5;
    gc.PlayerAttacked(0);
    EXPECT_EQ(fight.Count("esli eubili ranshe"), 1);
    fight.Step(30);
    // The third hit is never started.
    EXPECT_EQ(gc.AttacksAfterAiming, 1);
    // Three hits were queued and two were started, so one value is left unused, matching the
    // counter above.
    EXPECT_EQ(gc.AimedHits.size(), 1u);
    EXPECT_EQ(gc.PlayerFighter->FighterAnimator->GetInteger("AttakingNow"), 0);
    EXPECT_EQ(gc.PlayerFighter->FighterAnimator->GetInteger("State"),
              static_cast<int>(FighterAnimStates::FinishingMove));
}

TEST(PlayerAttack, LaterRoundsKillWithoutAFinishingMove) {
    FightWorld fight;
    fight.FreezeAnimations(); // this test plays the animation marks itself
    GameController& gc = fight.Controller();
    // The trailing 2 is the round number; the same three Perfect hits in round 1 would lead to a
    // finishing move.
    EarnHits(fight, {MiniGameResults::Perfect, MiniGameResults::Perfect, MiniGameResults::Perfect}, 2);
    gc.EnemyHP->CurrentHP = 10;
    Blow(gc);
    EXPECT_EQ(fight.Count("obichno ubili"), 1);
    EXPECT_EQ(gc.EnemyFighter->FighterAnimator->GetInteger("State"),
              static_cast<int>(FighterAnimStates::Death));
    // Without a finishing move, victory comes 60 frames after the killing hit.
    fight.Step(59);
    EXPECT_EQ(gc.CurrentGameState, GameState::PlayerAttack);
    fight.Step(1);
    EXPECT_EQ(gc.CurrentGameState, GameState::Victory);
    EXPECT_EQ(gc.VictoryPhraseAnimator->GetInteger("State"), 1);
}

TEST(PlayerAttack, PlainHitsThenTheEnemysTurnOneSecondAfterTheLast) {
    FightWorld fight;
    fight.FreezeAnimations(); // this test plays the animation marks itself
    GameController& gc = fight.Controller();
    EarnHits(fight, {MiniGameResults::Normal, MiniGameResults::Good, MiniGameResults::Normal});
    Random::SetSeed(11);
    for (int i = 0; i < 3; ++i) {
        gc.PlayerAttacked(0); // no slow-motion mark: the enemy never decides to dodge
    }
    EXPECT_EQ(fight.Count("prosto udar"), 3);
    const auto& balance = PlayerSaves::Instance->CurrentGeneralConfig.CurrentBalanceConfig;
    EXPECT_EQ(gc.EnemyHP->CurrentHP, gc.EnemyHP->MaxHP -
                                         2 * balance.GetPlayerDamage(MiniGameResults::Normal) -
                                         balance.GetPlayerDamage(MiniGameResults::Good));
    fight.Step(59);
    EXPECT_EQ(gc.CurrentGameState, GameState::PlayerAttack);
    fight.Step(1);
    EXPECT_EQ(gc.CurrentGameState, GameState::EnemyAttack);
    EXPECT_EQ(gc.EnemyAttacksAfterAiming, 3);
    EXPECT_NE(gc.EnemyFighter->FighterAnimator->GetInteger("AttakingNow"), 0);
}

TEST(PlayerAttack, EnemyDodgesOnlyDrawsAboveTheLimitOfTheGrade) {
    FightWorld fight;
    fight.FreezeAnimations(); // this test plays the animation marks itself
    GameController& gc = fight.Controller();
    // The draw is the game's next Range(0, 101); replaying the seed tells what it will be.
    auto nextDraw = [](std::uint64_t seed) {
        // Seeding right before the draw makes it the first of its sequence. The loop below seeds
        // again with the same number, because this call has already used that draw up.
        Random::SetSeed(seed);
        return Random::Range(0, 101);
    };
    struct Case {
        MiniGameResults grade;
        int limit;
    };
    // The comparison is strict: a draw of 85 dodges a Normal hit (85 > 80) but not a Good one, and
    // a draw of exactly 80 dodges neither. No draw can exceed 101, so Perfect hits always land.
    for (const Case c : {Case{MiniGameResults::Normal, 80}, Case{MiniGameResults::Good, 90},
                         Case{MiniGameResults::Perfect, 101}}) {
        int dodges = 0;
        for (std::uint64_t seed = 1; seed <= 300; ++seed) {
            const int draw = nextDraw(seed);
            Random::SetSeed(seed);
            // Cleared for each seed so that a dodge decided for an earlier one cannot carry over.
            gc.EnemyFighter->DodgeNextAttack = false;
            gc.PlayerFighter->AttackType = static_cast<int>(c.grade);
            gc.PlayerStartedSlowMo();
            EXPECT_EQ(gc.EnemyFighter->DodgeNextAttack, draw > c.limit) << draw;
            dodges += gc.EnemyFighter->DodgeNextAttack ? 1 : 0;
        }
        // Guards against an empty pass: without a dodge among the 300 seeds, the comparison above
        // would never have been tried on the dodging side.
        if (c.limit < 101) {
            EXPECT_GT(dodges, 0);
        } else {
            EXPECT_EQ(dodges, 0);
        }
    }
    // A dodged hit does no damage and the next one starts.
    EarnHits(fight, {MiniGameResults::Normal, MiniGameResults::Normal});
    // Set after EarnHits, once the first hit is under way, to force the dodge without a draw.
    gc.EnemyFighter->DodgeNextAttack = true;
    const int before = gc.EnemyHP->CurrentHP;
    gc.PlayerAttacked(0);
    EXPECT_EQ(fight.Count("ENEMY DODGE"), 1);
    EXPECT_EQ(gc.EnemyHP->CurrentHP, before);
    EXPECT_FALSE(gc.EnemyFighter->DodgeNextAttack);
    // Two hits were earned: starting the first left 1 to go, and starting the second after the
    // dodge leaves 0.
    EXPECT_EQ(gc.AttacksAfterAiming, 0);
}

TEST(PlayerAttack, TheMachineOfABonusLevelNeitherDodgesNorDies) {
    FightWorld fight;
    fight.FreezeAnimations(); // this test plays the animation marks itself
    GameController& gc = fight.Controller();
    PlayerSaves::Instance->CurrentUserInfo.CompanyLevel = 4;
    // The characters are created again after the level is changed, so that the opponent is the one
    // for that level.
    gc.CreateCharacters();
    EarnHits(fight, {MiniGameResults::Normal, MiniGameResults::Normal, MiniGameResults::Normal});
    // Any ordinary enemy would fall to the first hit at this HP, so three plain hits show that the
    // machine cannot be knocked out.
    gc.EnemyHP->CurrentHP = 1;
    for (std::uint64_t seed = 1; seed <= 100; ++seed) {
        Random::SetSeed(seed);
        gc.PlayerFighter->AttackType = 0;
        gc.PlayerStartedSlowMo();
        ASSERT_FALSE(gc.EnemyFighter->DodgeNextAttack);
    }
    for (int i = 0; i < 3; ++i) {
        gc.PlayerAttacked(0);
    }
    EXPECT_EQ(fight.Count("prosto udar"), 3);
    EXPECT_EQ(fight.Count("obichno ubili"), 0);
    // 179 frames, one short of three seconds. An ordinary enemy would have begun its turn after
    // 60, but here the phase stays PlayerAttack until victory.
    fight.Step(60 + 119);
    EXPECT_EQ(gc.CurrentGameState, GameState::PlayerAttack);
    fight.Step(1);
    EXPECT_EQ(gc.CurrentGameState, GameState::Victory); // 1 s + 2 s after the last hit
    fight.Step(120);
    EXPECT_TRUE(ProgressionBridge::Instance->VictoryWindowRequested);
    EXPECT_TRUE(ProgressionBridge::Instance->LastFightWon);
}

TEST(PlayerAttack, GlobalSlowMotionAndBackLeaveNormalSpeed) {
    FightWorld fight;
    fight.FreezeAnimations(); // this test plays the animation marks itself
    GameController& gc = fight.Controller();
    // Odd starting values on purpose: returning to normal must give 1 and 0.02, not bring back
    // what was set before the slow motion.
    fight.GetWorld().SetTimeScale(0.7f);
    fight.GetWorld().SetPhysicsStep(0.1);
    gc.StartGlobalSlowMo();
    EXPECT_FLOAT_EQ(fight.GetWorld().TimeScale(), 0.2f);
    // 0.004 is 0.02 * 0.2, so the step is scaled from the normal 0.02; scaling the 0.1 set above
    // would give 0.02.
    EXPECT_NEAR(fight.GetWorld().PhysicsStep(), 0.004, 1e-9);
    gc.GlobalSpeedToNormal();
    EXPECT_EQ(fight.GetWorld().TimeScale(), 1.0f);
    EXPECT_EQ(fight.GetWorld().PhysicsStep(), 0.02);
}

} // namespace
} // namespace ringside
