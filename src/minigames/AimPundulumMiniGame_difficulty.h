#pragma once

#include "core/GameEnums.h"
#include "platform/engine/Easing.h"
#include "platform/engine/Math.h"

#include <string>
#include <vector>

namespace ringside {

// Tuning of the pendulum mini-game for one of its own difficulty levels. The vectors are ranges:
// a value is drawn uniformly from [x, y] at every recalculation.
struct AimPundulumMiniGame_difficulty {
    DifficultyLevels Difficulty = DifficultyLevels::SuperEasy;
    Ease EaseOption = Ease::InOutSine;
    Vector2 StickMaxSpeed;      // seconds of one stroke
    Vector2 PerfectZoneMaxFill; // fill amount of the perfect zone (0.05 covers positions 0.4..0.6)
    Vector2 GoodZoneMaxFill;    // fill amount of the good zone
};

// Reads the records of a difficulty file (path relative to the assets folder, or absolute).
// Returns the first problem as one line naming the file, the key and what was expected, or an
// empty text; `out` is only replaced on success.
std::string LoadAimPundulumMiniGameDifficulties(const std::string& path,
                                                std::vector<AimPundulumMiniGame_difficulty>& out);

} // namespace ringside
