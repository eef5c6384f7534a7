/*
 * Computes damage, health, rewards and upgrade prices as straight-line formulas of the saved
 * levels. The small helpers above the methods read PlayerSaves::Instance without a check, so it
 * must exist before a formula that uses them is called. A result is valid only until a level
 * changes, so callers must take a price or reward before raising the level it depends on.
 */
#include "progression/BalanceConfig.h"

#include "platform/engine/Random.h"
#include "saves/PlayerSaves.h"

#include <cmath>

namespace ringside {
namespace {

const UserInfo& Progress() {
    return PlayerSaves::Instance->CurrentUserInfo;
}
std::int32_t L() {
    return Progress().CompanyLevel;
}
std::int32_t H() {
    return Progress().HealthLevel;
}
std::int32_t P() {
    return Progress().PowerLevel;
}
std::int32_t C() {
    return Progress().Coins;
}

} // namespace

std::int32_t BalanceConfig::GetPlayerDamage(MiniGameResults _value) const {
    // Results other than Normal and Good keep the full 1. At Power level 1 the base is 19, giving
    // 9 for Normal, 14 for Good and 19 otherwise.
    float m = 1.0f;
    if (_value == MiniGameResults::Normal) {
        m = 0.5f;
    } else if (_value == MiniGameResults::Good) {
        m = 0.75f;
    }
    return static_cast<std::int32_t>(m * static_cast<float>(7 * P() + 12));
}

std::int32_t BalanceConfig::GetPlayerMaxHelath() const {
    return 25 * H() + 75;
}
std::int32_t BalanceConfig::GetPlayerMaxHelath(std::int32_t _lvl) const {
    return 25 * _lvl + 75;
}
std::int32_t BalanceConfig::GetUpgradeCountHP() const {
    // The next level's maximum minus the present one, which comes to 25 at every level.
    return (25 * H() + 100) - GetPlayerMaxHelath();
}
std::int32_t BalanceConfig::GetEnemyMaxHelath() const {
    return 37 * L() + 63;
}

std::int32_t BalanceConfig::GetEnemyDamage() const {
    // At level 1 the base is 16, so the damage falls between 14 and 17 after truncation.
    const float r = Random::Range(0.9f, 1.1f);
    return static_cast<std::int32_t>(r * static_cast<float>(8 * L() + 8));
}

std::int32_t BalanceConfig::GetLevelRewardWin() const {
    return 100 * L();
}
std::int32_t BalanceConfig::GetLevelRewardWinAD() const {
    return 500 * L();
}
std::int32_t BalanceConfig::GetLevelRewardLoose() const {
    return 25 * L();
}
std::int32_t BalanceConfig::GetLevelRewardLooseAD() const {
    return 125 * L();
}

std::int32_t BalanceConfig::GetLevelRewardChestNoAds() const {
    return static_cast<std::int32_t>(static_cast<float>(100 * L()) * 1.5f);
}

std::int32_t BalanceConfig::GetLevelRewardChest() const {
    // Five times the chest's plain reward: at level 4 that is 5 * 600 = 3000.
    return 5 * static_cast<std::int32_t>(static_cast<float>(100 * L()) * 1.5f);
}

std::int32_t BalanceConfig::GetUpgradeCost_Health() const {
    return 50 * H();
}
std::int32_t BalanceConfig::GetUpgradeCost_Power() const {
    return 50 * P();
}
bool BalanceConfig::CanUpgradeHP_byCoins() const {
    return C() >= GetUpgradeCost_Health();
}
bool BalanceConfig::CanUpgradePower_byCoins() const {
    return C() >= GetUpgradeCost_Power();
}
bool BalanceConfig::IsItBonusLevel() const {
    // True for multiples of 4.
    return (L() & 3) == 0;
}
bool BalanceConfig::IsItDifficultyResetLevel() const {
    // True for multiples of 8, so each such level is a bonus level too.
    return (L() & 7) == 0;
}

std::int32_t BalanceConfig::GetClosestBonusLevel() const {
    // Rounds up to a multiple of 4: level 5 gives 8, and level 8 gives 8 itself.
    return 4 * static_cast<std::int32_t>(std::ceil(0.25f * static_cast<float>(L())));
}

} // namespace ringside
