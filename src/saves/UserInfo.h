#pragma once

#include <cstdint>
#include <string>

namespace ringside {

// The player's progress in memory.
struct UserInfo {
    std::string UserName;
    std::int32_t HealthLevel = 1;
    std::int32_t PowerLevel = 1;
    std::int32_t Coins = 0;
    std::int32_t TimeInGame = 0;
    std::int32_t CompanyLevel = 1;
    std::int32_t DamageRecord = 0;
};

} // namespace ringside
