#pragma once

#include "core/GameEnums.h"

#include <cstdint>

namespace ringside {

// Every number of the economy and the difficulty curve. The formulas read the current progress
// (campaign level L, Health level H, Power level P, coins C) at every call; nothing is cached.
// Integer arithmetic is 32-bit; float steps use 32-bit floats and truncate toward zero.
class BalanceConfig {
public:
    std::int32_t GetPlayerDamage(MiniGameResults _value) const;
    std::int32_t GetPlayerMaxHelath() const;
    std::int32_t GetPlayerMaxHelath(std::int32_t _lvl) const;
    std::int32_t GetUpgradeCountHP() const;
    std::int32_t GetEnemyMaxHelath() const;
    // Draws from the game's random source at every call.
    std::int32_t GetEnemyDamage() const;
    std::int32_t GetLevelRewardWin() const;
    std::int32_t GetLevelRewardWinAD() const;
    std::int32_t GetLevelRewardLoose() const;
    std::int32_t GetLevelRewardLooseAD() const;
    std::int32_t GetLevelRewardChestNoAds() const;
    std::int32_t GetLevelRewardChest() const;
    std::int32_t GetUpgradeCost_Health() const;
    std::int32_t GetUpgradeCost_Power() const;
    bool CanUpgradeHP_byCoins() const;
    bool CanUpgradePower_byCoins() const;
    bool IsItBonusLevel() const;
    bool IsItDifficultyResetLevel() const;
    std::int32_t GetClosestBonusLevel() const;
};

} // namespace ringside
