#pragma once

#include "core/GameEnums.h"
#include "platform/engine/Math.h"

#include <string>
#include <vector>

namespace ringside {

// Tuning of the aim mini-game for one difficulty level.
struct AimMiniGame_difficulty {
    DifficultyLevels Difficulty = DifficultyLevels::SuperEasy;
    Vector2 LeftTopMax;         // one corner of the wander rectangle, local to the aim's parent
    Vector2 RightBotMax;        // the opposite corner
    float MaxStepLength = 3.0f; // seconds of one pulse (grow and shrink)
    float PerfectBot = 0.8f;    // lowest pulse value graded Perfect
    float GoodBot = 0.4f;       // lowest pulse value graded Good
};

// Reads the records of a difficulty file (path relative to the assets folder, or absolute).
// Returns the first problem as one line naming the file, the key and what was expected, or an
// empty text; `out` is only replaced on success. A level without a record is not an error here.
std::string LoadAimMiniGameDifficulties(const std::string& path, std::vector<AimMiniGame_difficulty>& out);

} // namespace ringside
