#pragma once

#include "core/GameEnums.h"
#include "platform/engine/Easing.h"
#include "platform/engine/Math.h"

#include <string>
#include <vector>

namespace ringside {

// Tuning of the left-to-right mini-game for one difficulty level. The vectors are ranges: a value
// is drawn uniformly from [x, y] at every recalculation.
struct LeftToRightMiniGame_difficulty {
    DifficultyLevels Difficulty = DifficultyLevels::SuperEasy;
    Ease EaseOption = Ease::Linear;
    Vector2 StickMaxSpeed;        // seconds of one sweep from end to end
    Vector2 PerfectZoneMaxScale;  // x scale of the perfect zone picture (1 spans 0.14 of the bar)
    Vector2 GoodZoneZoneMaxScale; // x scale of the good zone picture (1 spans 0.13 of the bar)
};

// Reads the records of a difficulty file (path relative to the assets folder, or absolute).
// Returns the first problem as one line naming the file, the key and what was expected, or an
// empty text; `out` is only replaced on success.
std::string LoadLeftToRightMiniGameDifficulties(const std::string& path,
                                                std::vector<LeftToRightMiniGame_difficulty>& out);

} // namespace ringside
