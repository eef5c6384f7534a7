#pragma once

#include "core/GameEnums.h"

#include <string>
#include <vector>

namespace ringside {

// Tuning of the swipe dodge for one difficulty level.
struct SwipeMiniGame_difficulty {
    DifficultyLevels Difficulty = DifficultyLevels::SuperEasy;
    float MaxTimeOverride = 5.0f; // seconds: the whole dodge window of an attempt
    bool ShowArrow = false;       // show the arrow along the enemy's swing
    bool ShowDirection = false;   // show the marker on the side the swing comes from
};

// Reads the records of a difficulty file (path relative to the assets folder, or absolute).
// Returns the first problem as one line naming the file, the key and what was expected, or an
// empty text; `out` is only replaced on success. A level without a record is not an error here.
std::string LoadSwipeMiniGameDifficulties(const std::string& path,
                                          std::vector<SwipeMiniGame_difficulty>& out);

} // namespace ringside
