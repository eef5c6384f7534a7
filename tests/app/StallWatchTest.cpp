#include "app/StallWatch.h"

#include <gtest/gtest.h>

namespace ringside {
namespace {

// Only a fight's own states count: the windows and the menu wait for a player as long as they like.
TEST(StallWatch, ReportsAFightStateHeldForTenMinutesAndNeverAWindow) {
    struct Case {
        GameState State;
        bool Reported;
    };
    for (const Case c : {Case{GameState::Countdown, true}, Case{GameState::Aiming, true},
                         Case{GameState::AimingFinishedDelay, true}, Case{GameState::PlayerAttack, true},
                         Case{GameState::EnemyAttack, true}, Case{GameState::Calm, false},
                         Case{GameState::Victory, false}, Case{GameState::Defeat, false}}) {
        SCOPED_TRACE(std::string(ToName(c.State)));
        StallWatch watch;
        watch.Observe(GameState::Calm, 0.0);
        watch.Observe(c.State, 5.0);
        for (double t = 5.0; t < 604.9; t += 1.0) {
            watch.Observe(c.State, t);
        }
        EXPECT_TRUE(watch.Stalled(604.9).empty());
        const std::string line = watch.Stalled(605.0);
        EXPECT_EQ(!line.empty(), c.Reported) << line;
        if (c.Reported) {
            EXPECT_NE(line.find(std::string(ToName(c.State)) + " for 600 game seconds"), std::string::npos)
                << line;
        }
    }
    // Every change starts the count again.
    StallWatch watch;
    for (int i = 0; i < 100; ++i) {
        watch.Observe(i % 2 ? GameState::Aiming : GameState::PlayerAttack, 100.0 * i);
        EXPECT_TRUE(watch.Stalled(100.0 * i + 599.0).empty());
    }
}

} // namespace
} // namespace ringside
