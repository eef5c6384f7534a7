/*
 * Times how long a game state has lasted and turns too long a stay in a fight state into an error
 * line. Observe has to be told of state changes as they come, since Stalled counts from the last
 * one it saw.
 */
#include "app/StallWatch.h"

#include <fmt/format.h>

namespace ringside {
namespace {

bool IsFightState(GameState state) {
    switch (state) {
    case GameState::Countdown:
    case GameState::Aiming:
    case GameState::AimingFinishedDelay:
    case GameState::PlayerAttack:
    case GameState::EnemyAttack:
        return true;
    case GameState::Calm:
    case GameState::Victory:
    case GameState::Defeat:
        return false;
    }
    return false;
}

} // namespace

void StallWatch::Observe(GameState state, double time) {
    if (!seen_ || state != state_) {
        seen_ = true;
        state_ = state;
        since_ = time;
    }
}

std::string StallWatch::Stalled(double time) const {
    // Exactly the limit counts too: entered at 100 s, reported from 700 s.
    if (!seen_ || !IsFightState(state_) || time - since_ < StallSeconds) {
        return {};
    }
    return fmt::format("the fight has stood in {} for {:.0f} game seconds (since {:.3f} s) and cannot end; "
                       "stopped (the data files may hold a value that stalls it)",
                       ToName(state_), time - since_, since_);
}

} // namespace ringside
