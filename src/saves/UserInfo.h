#pragma once

#include "platform/services/ObscuredInt.h"
#include "platform/services/ObscuredText.h"

#include <cstdint>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace ringside {

// The player's progress in memory, every value held obscured. The levels are 0 until loading
// raises them to at least 1.
struct UserInfo {
    // Entries in a fixed order (a map would sort them).
    using Dictionary = std::vector<std::pair<std::string, std::variant<std::string, std::int32_t>>>;

    ObscuredText UserName = "Player";
    ObscuredInt HealthLevel = 0;
    ObscuredInt PowerLevel = 0;
    ObscuredInt Coins = 0;
    ObscuredInt TimeInGame = 0; // counts the changes of progress, not time
    ObscuredInt CompanyLevel = 0;
    ObscuredInt DamageRecord = 0;

    // UserName, HealthLevel, Coins, PowerLevel, CompanyLevel, DamageRecord, TimeInGame.
    Dictionary GetDictionary() const;
};

} // namespace ringside
