#pragma once

#include "core/GameEnums.h"
#include "platform/engine/Math.h"

#include <string>
#include <vector>

namespace ringside {

// Tuning of the circle hold mini-game for one difficulty level. Every field is a range: a value is
// drawn uniformly from [x, y] at every recalculation.
struct CircleMiniGame_difficulty {
    DifficultyLevels Difficulty = DifficultyLevels::SuperEasy;
    Vector2 SpeedZone;     // seconds for the shape to grow from 0 to 1
    Vector2 BadMinVec;     // inner ring size
    Vector2 GoodMinVec;    // good ring size
    Vector2 PerfectMinVec; // outer ring size
};

// Reads the records of a difficulty file (path relative to the assets folder, or absolute).
// Returns the first problem as one line naming the file, the key and what was expected, or an
// empty text; `out` is only replaced on success.
std::string LoadCircleMiniGameDifficulties(const std::string& path,
                                           std::vector<CircleMiniGame_difficulty>& out);

} // namespace ringside
