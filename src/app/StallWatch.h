#pragma once

#include "core/GameEnums.h"

#include <string>

namespace ringside {

// A backstop for runs nobody watches (headless with a bot, replays, the simulator's campaigns): data
// that passed every check can still leave a fight in one state for ever, and such a run would never
// end. A fight that stays in one of its own states for StallSeconds of game time is reported. The
// states between fights (the windows, the menu) wait for a player and are never reported.
class StallWatch {
public:
    static constexpr double StallSeconds = 600.0;

    // The state at game time `time` (seconds); a change restarts the count.
    void Observe(GameState state, double time);
    // Empty while the fight moves on; else the one line naming the state it stands in.
    std::string Stalled(double time) const;

private:
    bool seen_ = false;
    GameState state_ = GameState::Calm;
    double since_ = 0.0;
};

} // namespace ringside
