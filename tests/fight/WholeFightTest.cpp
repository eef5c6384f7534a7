/*
 * Plays complete fights with a seeded bot and checks how they end. Play steps one FightWorld frame
 * by frame until a victory, a defeat or the time limit, tracks extremes on the way, and then
 * condenses the log, final state and body positions into a PlayedFight. The tests read that record
 * alone, since the world is gone once Play returns.
 */
#include "app/AutoplayBot.h"
#include "core/HpBarController.h"
#include "fighters/FighterController.h"
#include "presentation/CameraContoller.h"
#include "support/FightWorld.h"

#include <gtest/gtest.h>

#include <cmath>

#include <functional>
#include <string>

namespace ringside::testing {
namespace {

// A whole fight played by the bot through the screen, with the real animations deciding every blow.
struct PlayedFight {
    std::vector<std::string> Lines;
    GameState FinalState = GameState::Calm;
    std::uint64_t StateHash = 0;
    // Both running minimums start at or above their normal values (1.0 and 0.02), so std::min
    // takes over the real ones from the first frame.
    float SlowestTimeScale = 1.0f;
    double SmallestPhysicsStep = 1.0;
    bool SawFinishingMovePose = false;
    int FlawVictoryPhrase = 0;
    double EndTimeScale = 0.0;
    double EndPhysicsStep = 0.0;
};

PlayedFight Play(const std::string& skill, std::uint64_t seed, double seconds = 90.0) {
    FightWorld fight(seed);
    AutoplayBot bot(*BotSkill::Parse(skill), seed);
    World& world = fight.GetWorld();
    GameController& gc = fight.Controller();
    PlayedFight out;
    const Vector3 finishingPose = CameraContoller::Instance->FinishingMoveCameraPos;
    // The limit counts game seconds. A fight that reaches it undecided leaves FinalState at
    // neither Victory nor Defeat, which the tests on the ending then report.
    while (world.Time() < seconds && gc.CurrentGameState != GameState::Victory &&
           gc.CurrentGameState != GameState::Defeat) {
        bot.BeforeFrame(world);
        fight.Step();
        out.SlowestTimeScale = std::min(out.SlowestTimeScale, world.TimeScale());
        out.SmallestPhysicsStep = std::min(out.SmallestPhysicsStep, world.PhysicsStep());
        // The camera's glide ends on the pose to within rounding.
        const Vector3 at = CameraContoller::Instance->CameraAnimParent->LocalPosition;
        // Sampled after each frame and latched with |=, because the camera leaves the pose again
        // before the fight is over.
        out.SawFinishingMovePose |= std::abs(at.x - finishingPose.x) < 1e-4f &&
                                    std::abs(at.y - finishingPose.y) < 1e-4f &&
                                    std::abs(at.z - finishingPose.z) < 1e-4f;
    }
    fight.Step(180); // the end of the fight plays out
    for (const auto& line : fight.Lines()) {
        // The frame number makes equal logs mean equal timing too; CountOf and Contains cut it off
        // at the first space.
        out.Lines.push_back(std::to_string(line.Frame) + " " + line.Text);
    }
    out.FinalState = gc.CurrentGameState;
    out.FlawVictoryPhrase = gc.FlawVictoryPhraseAnimator->GetInteger("State");
    out.EndTimeScale = world.TimeScale();
    out.EndPhysicsStep = world.PhysicsStep();
    // A hash of what a player would see of the fighters: where every part of both bodies stands.
    std::hash<float> h;
    for (FighterController* f : {gc.PlayerFighter, gc.EnemyFighter}) {
        for (Renderer* part : f->AllSkinnedMeshes) {
            const Vector3 p = part->Object().GetTransform().WorldPosition();
            for (float v : {p.x, p.y, p.z}) {
                // Multiplying before the XOR makes the order of the values count, so two parts
                // swapping places changes the hash. std::hash is only sure to repeat within one
                // run of the program, so compare hashes there and don't store them as expected
                // values.
                out.StateHash = out.StateHash * 1099511628211ull ^ h(v);
            }
        }
    }
    // The shift binds tighter than the XOR: the enemy's HP goes into the upper 32 bits, the
    // player's into the lower.
    out.StateHash ^= static_cast<std::uint64_t>(gc.EnemyHP->CurrentHP) << 32 ^ gc.PlayerHP->CurrentHP;
    return out;
}

int CountOf(const PlayedFight& fight, const std::string& text) {
    int n = 0;
    for (const auto& line : fight.Lines) {
        n += line.substr(line.find(' ') + 1) == text ? 1 : 0;
    }
    return n;
}

bool Contains(const PlayedFight& fight, const std::string& prefix) {
    for (const auto& line : fight.Lines) {
        // Matches at the start only, so "FinishAttack_Head" also accepts
        // "FinishAttack_Head_Horizontal".
        if (line.substr(line.find(' ') + 1).rfind(prefix, 0) == 0) {
            return true;
        }
    }
    return false;
}

TEST(WholeFight, PerfectFirstRoundEndsInTheSlowMotionFinishingMove) {
    const PlayedFight fight = Play("perfect", 1);
    EXPECT_EQ(CountOf(fight, "!!!PERFECT!!!"), 3);
    EXPECT_EQ(CountOf(fight, "esli u enemy over mnogo HP"), 1);
    EXPECT_TRUE(Contains(fight, "FinishAttack_Head"));
    EXPECT_EQ(fight.FinalState, GameState::Victory);
    // What the log does not show: slow motion on and off again, the finishing-move camera, the end
    // of the move reached and its phrase played.
    EXPECT_FLOAT_EQ(fight.SlowestTimeScale, 0.2f);
    // The physics step shrinks with the time scale: 0.02 * 0.2 = 0.004.
    EXPECT_NEAR(fight.SmallestPhysicsStep, 0.004, 1e-9);
    EXPECT_EQ(fight.EndTimeScale, 1.0);
    EXPECT_EQ(fight.EndPhysicsStep, 0.02);
    EXPECT_TRUE(fight.SawFinishingMovePose);
    EXPECT_EQ(fight.FlawVictoryPhrase, 1);
}

TEST(WholeFight, NormalHitsLetTheEnemyStrikeBackUntilTheDefeat) {
    const PlayedFight fight = Play("normal", 1, 200.0);
    EXPECT_EQ(CountOf(fight, "!!!PERFECT!!!"), 0);
    EXPECT_GE(CountOf(fight, "CURRENT DODGE DIFFICULTY: Normal"), 3);
    EXPECT_GE(CountOf(fight, "StartAiming"), 2) << "the fight went on into round 2";
    EXPECT_EQ(fight.FinalState, GameState::Defeat);
}

TEST(WholeFight, SameSeedSameFight) {
    const PlayedFight a = Play("random", 5, 120.0);
    const PlayedFight b = Play("random", 5, 120.0);
    EXPECT_EQ(a.Lines, b.Lines);
    EXPECT_EQ(a.FinalState, b.FinalState);
    // Catches bodies that drift apart although the logs agree.
    EXPECT_EQ(a.StateHash, b.StateHash);
    const PlayedFight c = Play("random", 6, 120.0);
    EXPECT_NE(a.Lines, c.Lines) << "another seed plays another fight";
}

} // namespace
} // namespace ringside::testing
