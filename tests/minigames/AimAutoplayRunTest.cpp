#include "support/GameRun.h"

#include <gtest/gtest.h>

namespace ringside::testing {
namespace {

// The real binary, played by the perfect bot: three Perfect hits, then aiming ends and the player
// attacks half a second of game time later.
TEST(AimAutoplayRun, PerfectBotEarnsThreePerfectHitsThenAttacksHalfASecondAfterAiming) {
    const GameRun run = RunGame("--headless --autoplay perfect --seconds 15 --log --summary --data-dir " +
                                TempFolder("aim-perfect"));
    ASSERT_EQ(run.Status, 0) << run.Output;
    const std::vector<double> perfect = ClocksOf(run.Output, "!!!PERFECT!!!");
    const std::vector<double> finish = ClocksOf(run.Output, "FinishAiming");
    const std::vector<double> attack = ClocksOf(run.Output, "state: PlayerAttack");
    ASSERT_EQ(perfect.size(), 3u) << run.Output;
    ASSERT_EQ(finish.size(), 1u) << run.Output;
    ASSERT_EQ(attack.size(), 1u) << run.Output;
    EXPECT_GE(finish[0], perfect[2]);
    EXPECT_NEAR(attack[0] - finish[0], 0.5, 1.0 / 60.0 + 1e-3) << run.Output;
    EXPECT_EQ(ClocksOf(run.Output, "AimingCatcherCoro!!!!!!!!!!!!").size(), 1u) << run.Output;
}

} // namespace
} // namespace ringside::testing
