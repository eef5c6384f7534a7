/*
 * Plays the aiming part of a fight and checks how GameController scores its hits. ReachAiming
 * brings a fresh FightWorld to the first attempt, then SendResult raises a grade as the aim would
 * at the end of an attempt. While it listens, the controller stores the hit, adds its damage,
 * fills the meter, colours a glove and starts the next attempt, until HitsCount hits lead on to
 * PlayerAttack. A report outside the Aiming state is refused and ends the listening, so
 * ReachAiming has to come before the first SendResult.
 */
#include "platform/engine/Animator.h"
#include "saves/PlayerSaves.h"
#include "support/AimFight.h"

#include <gtest/gtest.h>

#include <vector>

namespace ringside::testing {
namespace {

using R = MiniGameResults;

// Takes the expected damage from the balance in use, so the tests hold whatever numbers the
// balance contains. It goes through PlayerSaves::Instance, which must be set; every call here
// comes after the test has built its FightWorld.
std::int32_t Damage(R grade) {
    return PlayerSaves::Instance->CurrentGeneralConfig.CurrentBalanceConfig.GetPlayerDamage(grade);
}

TEST(AimingPhase, NormalBotEarnsThreeNormalHitsAndTheMeterTotalsTheirDamage) {
    FightWorld fight;
    fight.FreezeAnimations(); // this test plays the animation marks itself
    AutoplayBot bot(*BotSkill::Parse("normal"), 1);
    GameController& gc = fight.Controller();
    ASSERT_TRUE(PlayWithBot(
        fight, bot, [&] { return gc.CurrentGameState == GameState::PlayerAttack; }, 1200));
    EXPECT_EQ(fight.Count("!!!PERFECT!!!"), 0);
    EXPECT_EQ(fight.Count("AimingClick"), 3);
    // A Normal hit is stored as 0.0, so an earned hit shows in the length of this list and not in
    // its sum.
    EXPECT_EQ(gc.AimedHits, (std::vector<float>{0.0f, 0.0f, 0.0f}));
    EXPECT_EQ(gc.curDmgAmount, 3 * Damage(R::Normal));
    EXPECT_EQ(gc.DamageAmountText->Text, std::to_string(3 * Damage(R::Normal)));
    // A Normal hit adds 0.15 to the meter and the third segment carries the sum: 3 x 0.15 = 0.45.
    EXPECT_NEAR(gc.ThirdHitFill->FillAmount(), 0.45f, 1e-6f);
    EXPECT_EQ(gc.AttacksAfterAiming, 3);
    EXPECT_FALSE(gc.AllPerfect);
}

// Each segment is filled to the total so far, not to its own hit's share, so the three fills rise
// from one to the next while their colours stay separate.
TEST(AimingPhase, KnockOutMeterShowsTheRunningTotalOfTheHits) {
    struct Case {
        std::vector<R> Grades;
        float Fills[3];
        // The stick's height follows the meter's total f as -387 + 774 * f: a total of 0.74 gives
        // 185.76 and a full meter gives 387.
        float StickY;
        bool StickShown;
        bool AllPerfect;
    };
    // Perfect adds 0.34, Good 0.25 and Normal 0.15, so Normal, Good, Perfect fills 0.15, 0.40,
    // 0.74. Three Perfect hits would add up to 1.02; the meter stops at 1.0 and the stick is
    // hidden.
    const Case cases[] = {
        {{R::Perfect, R::Perfect, R::Perfect}, {0.34f, 0.68f, 1.0f}, 387.0f, false, true},
        {{R::Normal, R::Good, R::Perfect}, {0.15f, 0.40f, 0.74f}, 185.76f, true, false},
        {{R::Perfect, R::Perfect, R::Good}, {0.34f, 0.68f, 0.93f}, -387.0f + 774.0f * 0.93f, true, false},
    };
    for (const Case& c : cases) {
        FightWorld fight;
        fight.FreezeAnimations(); // this test plays the animation marks itself
        GameController& gc = fight.Controller();
        AimMiniGame& aim = AimOf(fight);
        ASSERT_TRUE(ReachAiming(fight));
        std::int32_t damage = 0;
        for (R grade : c.Grades) {
            aim.SendResult(grade); // what the aim raises at the end of an attempt
            damage += Damage(grade);
            fight.Step();
        }
        const Image* segments[3] = {gc.FirstHitFill, gc.SecondHitFill, gc.ThirdHitFill};
        for (int k = 0; k < 3; ++k) {
            EXPECT_NEAR(segments[k]->FillAmount(), c.Fills[k], 1e-5f) << k;
            const R grade = c.Grades[k];
            // The tint comes from the segment's own grade: a Normal first hit keeps its colour
            // even when a Perfect follows.
            EXPECT_EQ(segments[k]->Tint, grade == R::Perfect ? gc.PerfectColor
                                         : grade == R::Good  ? gc.GoodColor
                                                             : gc.NotBadColor);
        }
        EXPECT_NEAR(gc.StickTransform->LocalPosition->y, c.StickY, 1e-3f);
        EXPECT_EQ(gc.StickTransform->Owner().IsShown(), c.StickShown);
        EXPECT_EQ(gc.curDmgAmount, damage);
        EXPECT_EQ(gc.DamageAmountText->Text, std::to_string(damage));
        EXPECT_EQ(fight.Count("FinishAiming"), 1);
        EXPECT_FALSE(gc.ListenedToAttackMiniGame);
        fight.StepUntil([&] { return gc.CurrentGameState == GameState::PlayerAttack; }, 60);
        // Read only after the wait for PlayerAttack. A single Good among the three hits is enough
        // to make it false.
        EXPECT_EQ(gc.AllPerfect, c.AllPerfect);
        EXPECT_EQ(gc.AttacksAfterAiming, 3);
    }
}

// The gloves under the health bars fill with each hit's grade colour the moment it is earned, and are
// all empty again when the next round is announced.
TEST(AimingPhase, HitMarkersTakeEachHitsGradeColourAsItIsEarned) {
    // The animations are left running here, unlike in the other tests with a hand-fed aim, because
    // the fight has to get through both sides' attacks to round 2 by itself.
    FightWorld fight;
    GameController& gc = fight.Controller();
    AimMiniGame& aim = AimOf(fight);
    ASSERT_TRUE(ReachAiming(fight));
    ASSERT_EQ(gc.GlovesImages.size(), 3u);
    // Besides collecting the colours, each call checks that every glove is on screen with its
    // icon, so a hidden glove cannot pass on its tint alone.
    auto tints = [&] {
        std::vector<Color> out;
        for (const Image* glove : gc.GlovesImages) {
            EXPECT_TRUE(glove->Object().IsVisibleInScene());
            EXPECT_EQ(glove->Icon, "sports_mma");
            out.push_back(glove->Tint);
        }
        return out;
    };
    const Color empty = gc.GloveEmptyColor;
    EXPECT_EQ(tints(), (std::vector<Color>{empty, empty, empty}));
    aim.SendResult(R::Normal);
    fight.Step();
    EXPECT_EQ(tints(), (std::vector<Color>{gc.NotBadColor, empty, empty}));
    aim.SendResult(R::Good);
    fight.Step();
    EXPECT_EQ(tints(), (std::vector<Color>{gc.NotBadColor, gc.GoodColor, empty}));
    aim.SendResult(R::Perfect);
    fight.Step();
    EXPECT_EQ(tints(), (std::vector<Color>{gc.NotBadColor, gc.GoodColor, gc.PerfectColor}));
    // The three colours are told apart, and none of them looks like a glove not yet earned.
    for (const Color c : {gc.NotBadColor, gc.GoodColor, gc.PerfectColor}) {
        EXPECT_NE(c, empty);
    }
    // Nothing earned yet in the next round.
    ASSERT_TRUE(fight.StepUntil([&] { return gc.RoundNumber == 2; }, 6000));
    EXPECT_EQ(tints(), (std::vector<Color>{empty, empty, empty}));
}

// The hit count and the meter have separate limits: hits four and five are stored and become
// attacks, but add neither damage nor fill.
TEST(AimingPhase, WithFiveHitsAllArePlayedButTheMeterCountsOnlyTheFirstThree) {
    FightWorld fight;
    fight.FreezeAnimations(); // this test plays the animation marks itself
    GameController& gc = fight.Controller();
    AimMiniGame& aim = AimOf(fight);
    // Set before aiming is reached, so that the count is in place when the first attempt starts.
    gc.HitsCount = 5;
    ASSERT_TRUE(ReachAiming(fight));
    const std::vector<R> grades = {R::Good, R::Good, R::Normal, R::Perfect, R::Perfect};
    for (std::size_t i = 0; i < grades.size(); ++i) {
        // Checked before every report: the third hit must not end the aiming when five are due.
        EXPECT_EQ(gc.CurrentGameState, GameState::Aiming) << i;
        aim.SendResult(grades[i]);
        fight.Step();
    }
    EXPECT_EQ(gc.AimedHits.size(), 5u);
    EXPECT_EQ(fight.Count("StartAction"), 5);
    EXPECT_EQ(gc.curDmgAmount, 2 * Damage(R::Good) + Damage(R::Normal));
    // 0.25 + 0.25 + 0.15 = 0.65. Either of the two Perfect hits that follow would push it to 0.99
    // if it counted.
    EXPECT_NEAR(gc.ThirdHitFill->FillAmount(), 0.65f, 1e-5f);
    EXPECT_TRUE(gc.StickTransform->Owner().IsShown());
    fight.StepUntil([&] { return gc.CurrentGameState == GameState::PlayerAttack; }, 60);
    EXPECT_EQ(gc.AttacksAfterAiming, 5);
}

TEST(AimingPhase, TimedOutAttemptCountsAsANormalHitAndTheNextAttemptStarts) {
    FightWorld fight;
    fight.FreezeAnimations(); // this test plays the animation marks itself
    GameController& gc = fight.Controller();
    ASSERT_TRUE(ReachAiming(fight));
    // An attempt lasts 20 seconds at 60 frames a second; the extra frame lets the time-out be
    // handled.
    fight.Step(20 * 60 + 1);
    ASSERT_EQ(gc.AimedHits, (std::vector<float>{0.0f}));
    EXPECT_EQ(gc.NotBadPhraseAnimator->GetInteger("State"), 1);
    EXPECT_TRUE(gc.NotBadPhraseAnimator->IsTriggerSet("ChangeState"));
    EXPECT_FALSE(gc.GoodPharaseAnimator->IsTriggerSet("ChangeState"));
    EXPECT_FALSE(gc.PerfectPharaseAnimator->IsTriggerSet("ChangeState"));
    EXPECT_EQ(gc.curDmgAmount, Damage(R::Normal));
    // One start for the attempt that timed out and one for its successor, which the controller
    // must still be listening to.
    EXPECT_EQ(fight.Count("StartAction"), 2);
    EXPECT_TRUE(gc.ListenedToAttackMiniGame);
}

// Either condition alone is enough to refuse a hit. The refusal also ends the listening, so the
// aiming does not go on by itself afterwards.
TEST(AimingPhase, ReportThatCannotCountIsIgnoredAndTheControllerStopsListening) {
    struct Case {
        const char* Name;
        void (*Spoil)(GameController&);
    };
    const Case cases[] = {
        {"outside Aiming", [](GameController& gc) { gc.CurrentGameState = GameState::Countdown; }},
        {"AimShortLock", [](GameController& gc) { gc.AimShortLock = true; }},
    };
    for (const Case& c : cases) {
        FightWorld fight;
        fight.FreezeAnimations(); // this test plays the animation marks itself
        GameController& gc = fight.Controller();
        AimMiniGame& aim = AimOf(fight);
        ASSERT_TRUE(ReachAiming(fight));
        ASSERT_TRUE(gc.ListenedToAttackMiniGame);
        // Spoiled only after the controller has begun to listen, so the report does reach it and
        // is turned down there.
        c.Spoil(gc);
        aim.SendResult(R::Perfect);
        // A whole second passes, long enough for a phrase or another attempt to show up if the
        // report had started one.
        fight.Step(60);
        EXPECT_TRUE(gc.AimedHits.empty()) << c.Name;
        EXPECT_FALSE(gc.ListenedToAttackMiniGame) << c.Name;
        EXPECT_EQ(fight.Count("!!!PERFECT!!!"), 0) << c.Name;
        EXPECT_EQ(fight.Count("StartAction"), 1) << c.Name; // no further attempt
        EXPECT_EQ(gc.DamageAmountText->Text, "0") << c.Name;
        // The controller no longer hears the game: a later report, even one that could count, records
        // nothing.
        gc.CurrentGameState = GameState::Aiming;
        // With the state and the lock both back in order, only the lost subscription can keep the
        // next report out.
        gc.AimShortLock = false;
        aim.SendResult(R::Perfect);
        EXPECT_TRUE(gc.AimedHits.empty()) << c.Name;
        EXPECT_EQ(fight.Count("!!!PERFECT!!!"), 0) << c.Name;
    }
}

TEST(AimingPhase, ReportDuringTheCountdownIsIgnoredAndAimingStillStarts) {
    FightWorld fight;
    fight.FreezeAnimations(); // this test plays the animation marks itself
    GameController& gc = fight.Controller();
    fight.TapObject("TapToPlay");
    fight.Step();
    ASSERT_EQ(gc.CurrentGameState, GameState::Countdown);
    // Calls the handler directly, since the aim is not being listened to during the countdown. The
    // refusal must not cancel the round opening already under way.
    gc.AttackMiniGameCurrentResult(R::Good);
    EXPECT_TRUE(gc.AimedHits.empty());
    EXPECT_FALSE(gc.ListenedToAttackMiniGame);
    ASSERT_TRUE(fight.StepUntil([&] { return gc.CurrentGameState == GameState::Aiming; }, 120));
    // Aiming subscribes when it starts, so the earlier refusal leaves no trace: the controller
    // listens and the hit list is still empty.
    EXPECT_TRUE(gc.ListenedToAttackMiniGame);
    EXPECT_TRUE(gc.AimedHits.empty());
}

} // namespace
} // namespace ringside::testing
