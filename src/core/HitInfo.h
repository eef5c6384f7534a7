#pragma once

#include "core/GameEnums.h"

#include <cstdint>

namespace ringside {

// Damage and grade of the player's hit being performed.
struct HitInfo {
    std::int32_t Damage = 0;
    MiniGameResults Result = MiniGameResults::Normal;
};

} // namespace ringside
