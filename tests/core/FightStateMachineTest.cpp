/*
 * Drives GameController through taps and direct calls and checks the states it passes, the round
 * number and the text it announces. A tap in Calm starts a fight, whose countdown leads to Aiming
 * after a fixed time; a tap after Victory or Defeat only goes back to Calm. Time is counted in
 * frames, 60 to the second, using the frame numbers that FightWorld keeps for logged lines. The
 * animations are frozen throughout, so no fight goes on past its aiming by itself.
 */
#include "support/FightWorld.h"

#include "core/HpBarController.h"
#include "platform/engine/Animator.h"
#include "platform/engine/CanvasGroup.h"
#include "platform/engine/TextLabel.h"
#include "platform/engine/World.h"
#include "presentation/CameraContoller.h"
#include "saves/PlayerSaves.h"

#include <gtest/gtest.h>

namespace ringside {
namespace {

using testing::FightWorld;

// Frames from the frame of a NewRound call to the frame that enters Aiming: 0.3 + 0.5 + 0.3 s.
constexpr std::uint64_t kRoundOpeningFrames = 66;

// Steps the fight until the state is seen and returns that frame, or 0 if it is not reached or not
// later than `after`. A state that already holds gives the frame of the first check, not the one
// in which it was entered. Callers subtract without testing for 0: the unsigned result then wraps
// to a huge number and fails their comparison.
std::uint64_t FrameOfState(FightWorld& fight, GameState state, std::uint64_t after) {
    std::uint64_t frame = 0;
    fight.StepUntil([&] {
        if (fight.Controller().CurrentGameState == state) {
            frame = fight.GetWorld().Clock().Frame;
            return true;
        }
        return false;
    });
    return frame > after ? frame : 0;
}

TEST(FightStateMachine, TapOpensRoundOneAndAimsExactlyOnePointOneSecondsLater) {
    FightWorld fight;
    fight.FreezeAnimations(); // this test plays the animation marks itself
    GameController& gc = fight.Controller();
    EXPECT_EQ(gc.CurrentGameState, GameState::Calm);
    // Puts the gloves in another state first, so that the 0 expected after the tap proves a reset
    // and not a starting value.
    for (Animator* glove : gc.GlovesAnimator) {
        glove->SetInteger("State", 5);
    }
    fight.TapObject("TapToPlay");
    fight.Step();
    const std::uint64_t tapFrame = fight.FrameOf("StartNewGame");
    // FrameOf gives 0 for a line that was not logged, which would make the frame arithmetic below
    // meaningless.
    ASSERT_NE(tapFrame, 0u);
    EXPECT_EQ(gc.CurrentGameState, GameState::Countdown);
    EXPECT_EQ(gc.RoundNumber, 1);
    EXPECT_EQ(gc.RoundText->Text, "ROUND 1");
    for (Animator* glove : gc.GlovesAnimator) {
        EXPECT_EQ(glove->GetInteger("State"), 0);
        EXPECT_TRUE(glove->IsTriggerSet("ChangeState"));
    }
    EXPECT_FALSE(gc.TapToPlayGroup->Object().IsShown());
    const std::uint64_t aimingFrame = FrameOfState(fight, GameState::Aiming, tapFrame);
    EXPECT_EQ(aimingFrame - tapFrame, kRoundOpeningFrames);
    EXPECT_EQ(fight.FrameOf("StartAiming"), aimingFrame);
    EXPECT_EQ(gc.AimUIGroup->Alpha(), 1.0f);
    EXPECT_EQ(gc.RoundCanvasGoup->Alpha(), 0.0f);
}

// Each call replaces the opening sequence of the one before. Counted from the tap, the three
// sequences would aim at frames 66, 76 and 88; only the last may do so.
TEST(FightStateMachine, ARoundReopenedDuringItsAnnouncementAimsOnceAfterTheLastCall) {
    FightWorld fight;
    fight.FreezeAnimations(); // this test plays the animation marks itself
    GameController& gc = fight.Controller();
    gc.TapToPlayClick();
    fight.Step(10);
    gc.NewRound(); // the first announcement is still fading in
    const std::uint64_t lastCall = fight.GetWorld().Clock().Frame;
    fight.Step(12);
    gc.NewRound(); // now its start sequence is waiting
    const std::uint64_t lastCall2 = fight.GetWorld().Clock().Frame;
    (void)lastCall;
    // Runs well past all three possible aiming frames, so a sequence that was not cancelled would
    // be counted below.
    fight.Step(200);
    int aimings = 0;
    for (GameState s : fight.States()) {
        aimings += s == GameState::Aiming ? 1 : 0;
    }
    EXPECT_EQ(aimings, 1);
    EXPECT_EQ(fight.Count("StartAiming"), 1);
    const std::uint64_t aimingFrame = fight.FrameOf("StartAiming");
    // The call ran between frames, so the frame that follows it counts as the first.
    EXPECT_EQ(aimingFrame - lastCall2, kRoundOpeningFrames);
    // The tap and both NewRound calls each count a round, although only one of them gets as far as
    // Aiming.
    EXPECT_EQ(gc.RoundNumber, 3);
}

// The round number 6666 marks the extra punch. NewRound and StartNewGame leave it alone instead of
// counting on, and only CreateCharacters puts the number back to 0.
TEST(FightStateMachine, ExtraPunchFightKeepsItsMarkerUntilANewFight) {
    FightWorld fight;
    fight.FreezeAnimations(); // this test plays the animation marks itself
    GameController& gc = fight.Controller();
    gc.RevivePlayer();
    EXPECT_EQ(gc.RoundNumber, 6666);
    EXPECT_EQ(gc.CurrentGameState, GameState::Countdown);
    EXPECT_EQ(gc.RoundText->Text, "EXTRA PUNCH");
    const auto states = fight.States();
    // Guards the index below: with fewer than two states, size() - 2 would wrap around.
    ASSERT_GE(states.size(), 2u);
    // Reviving passes through Calm before the countdown, so listeners see both changes.
    EXPECT_EQ(states[states.size() - 2], GameState::Calm);
    for (int round = 0; round < 3; ++round) {
        gc.NewRound();
        EXPECT_EQ(gc.RoundNumber, 6666);
        EXPECT_EQ(gc.RoundText->Text, "EXTRA PUNCH");
    }
    gc.StartNewGame(); // keeps the marker too
    EXPECT_EQ(gc.RoundNumber, 6666);
    gc.CreateCharacters();
    EXPECT_EQ(gc.RoundNumber, 0);
    EXPECT_EQ(gc.CurrentGameState, GameState::Calm);
}

TEST(FightStateMachine, TapAfterAFinishedFightReturnsToCalmWithoutARound) {
    FightWorld fight;
    fight.FreezeAnimations(); // this test plays the animation marks itself
    GameController& gc = fight.Controller();
    for (GameState finished : {GameState::Victory, GameState::Defeat}) {
        // The finished state is set straight into the field, so no fight has to be played, and the
        // low health shows that the tap refills the bar.
        gc.CurrentGameState = finished;
        gc.PlayerHP->CurrentHP = 3;
        gc.TapToPlayClick();
        EXPECT_EQ(gc.CurrentGameState, GameState::Calm);
        EXPECT_EQ(gc.PlayerHP->CurrentHP, gc.PlayerHP->MaxHP);
        // The tap is used up by the return to Calm; starting a fight takes a second one, made
        // after the loop.
        EXPECT_EQ(fight.Count("StartNewGame"), 0);
        EXPECT_TRUE(gc.TapToPlayGroup->Object().IsShown());
    }
    gc.TapToPlayClick(); // in Calm it starts round 1
    EXPECT_EQ(fight.Count("StartNewGame"), 1);
    EXPECT_EQ(gc.RoundNumber, 1);
}

TEST(FightStateMachine, BonusLevelAnnouncesBonusAndTurnsToTheMachine) {
    FightWorld fight;
    fight.FreezeAnimations(); // this test plays the animation marks itself
    GameController& gc = fight.Controller();
    // The level is read when the round is announced, so it has to be set before the tap.
    PlayerSaves::Instance->CurrentUserInfo.CompanyLevel = 4;
    gc.TapToPlayClick();
    EXPECT_EQ(gc.RoundText->Text, "BONUS");
    EXPECT_FALSE(gc.KOIconObj->IsShown());
    fight.StepUntil([&] { return gc.CurrentGameState == GameState::Aiming; });
    // Gives the camera and the fading fight interface 40 frames from the start of Aiming to reach
    // their final values.
    fight.Step(40);
    EXPECT_EQ(gc.FightUICanvasGroup->Alpha(), 0.0f);
    const Vector3 rig = CameraContoller::Instance->CameraAnimParent->LocalPosition;
    const Vector3 machine = CameraContoller::Instance->AutomatPos;
    EXPECT_NEAR(rig.x, machine.x, 1e-5f);
    EXPECT_NEAR(rig.y, machine.y, 1e-5f);
    EXPECT_NEAR(rig.z, machine.z, 1e-5f);
}

TEST(FightStateMachine, StateChangesWithoutListenersOnlySetTheField) {
    FightWorld fight;
    fight.FreezeAnimations(); // this test plays the animation marks itself
    // The event belongs to the class and not to one controller, so this drops every listener at
    // once, and the tap must cope with an empty list.
    GameController::OnGameStateChanged.Clear();
    fight.Controller().TapToPlayClick();
    EXPECT_EQ(fight.Controller().CurrentGameState, GameState::Countdown);
}

} // namespace
} // namespace ringside
