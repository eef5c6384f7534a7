#include "progression/BalanceConfig.h"

#include "platform/engine/Random.h"
#include "progression/BalanceConstants.h"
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

// The constants written in the operations below are the game's; a what-if set installed for the
// simulator replaces those it names.
using K = BalanceConstants::Key;
std::int32_t I(K key, std::int32_t own) {
    return BalanceConstants::Int(key, own);
}
float F(K key, float own) {
    return BalanceConstants::Float(key, own);
}

} // namespace

// A result other than Normal or Good keeps the perfect share. At Power level 1 the full damage is
// 7 × 1 + 12 = 19, so Normal gives 9 (9.5 cut), Good 14 (14.25 cut) and Perfect 19.
std::int32_t BalanceConfig::GetPlayerDamage(MiniGameResults _value) const {
    float m = F(K::DamagePerfectShare, 1.0f);
    if (_value == MiniGameResults::Normal) {
        m = F(K::DamageNormalShare, 0.5f);
    } else if (_value == MiniGameResults::Good) {
        m = F(K::DamageGoodShare, 0.75f);
    }
    return static_cast<std::int32_t>(
        m * static_cast<float>(I(K::DamagePerPowerLevel, 7) * P() + I(K::DamageBase, 12)));
}

std::int32_t BalanceConfig::GetPlayerMaxHelath() const {
    return I(K::HealthPerHealthLevel, 25) * H() + I(K::HealthBase, 75);
}
std::int32_t BalanceConfig::GetPlayerMaxHelath(std::int32_t _lvl) const {
    return I(K::HealthPerHealthLevel, 25) * _lvl + I(K::HealthBase, 75);
}
// The base cancels out in the subtraction, so the gain is the per-level constant, 25 by default,
// at any Health level.
std::int32_t BalanceConfig::GetUpgradeCountHP() const {
    // 100 = 75 + 25: the maximum of the next Health level.
    const std::int32_t next =
        I(K::HealthPerHealthLevel, 25) * H() + I(K::HealthBase, 75) + I(K::HealthPerHealthLevel, 25);
    return next - GetPlayerMaxHelath();
}
std::int32_t BalanceConfig::GetEnemyMaxHelath() const {
    return I(K::EnemyHealthPerLevel, 37) * L() + I(K::EnemyHealthBase, 63);
}

// Two calls on the same level can differ, so a caller that needs one value twice must keep it. At
// level 1 the unscaled damage is 16, and factors from 0.9 to 1.1 turn it into 14 to 17.
std::int32_t BalanceConfig::GetEnemyDamage() const {
    const float r = Random::Range(F(K::EnemyDamageRandomLow, 0.9f), F(K::EnemyDamageRandomHigh, 1.1f));
    return static_cast<std::int32_t>(
        r * static_cast<float>(I(K::EnemyDamagePerLevel, 8) * L() + I(K::EnemyDamageBase, 8)));
}

std::int32_t BalanceConfig::GetLevelRewardWin() const {
    return I(K::WinPerLevel, 100) * L();
}
std::int32_t BalanceConfig::GetLevelRewardWinAD() const {
    return I(K::WinVideoPerLevel, 500) * L();
}
std::int32_t BalanceConfig::GetLevelRewardLoose() const {
    return I(K::LossPerLevel, 25) * L();
}
std::int32_t BalanceConfig::GetLevelRewardLooseAD() const {
    return I(K::LossVideoPerLevel, 125) * L();
}

std::int32_t BalanceConfig::GetLevelRewardChestNoAds() const {
    return static_cast<std::int32_t>(static_cast<float>(I(K::ChestPerLevel, 100) * L()) *
                                     F(K::ChestFactor, 1.5f));
}

// The product is cut to an integer before it is multiplied, which keeps this an exact multiple of
// the plain chest: 600 at level 4, so 3000 here.
std::int32_t BalanceConfig::GetLevelRewardChest() const {
    return I(K::ChestVideoMultiplier, 5) *
           static_cast<std::int32_t>(static_cast<float>(I(K::ChestPerLevel, 100) * L()) *
                                     F(K::ChestFactor, 1.5f));
}

std::int32_t BalanceConfig::GetUpgradeCost_Health() const {
    return I(K::HealthCostPerLevel, 50) * H();
}
std::int32_t BalanceConfig::GetUpgradeCost_Power() const {
    return I(K::PowerCostPerLevel, 50) * P();
}
bool BalanceConfig::CanUpgradeHP_byCoins() const {
    return C() >= GetUpgradeCost_Health();
}
bool BalanceConfig::CanUpgradePower_byCoins() const {
    return C() >= GetUpgradeCost_Power();
}
bool BalanceConfig::IsItBonusLevel() const {
    // (L AND 3) = 0 for every fourth level: the same test as a remainder of 0.
    return L() % I(K::BonusEvery, 4) == 0;
}
bool BalanceConfig::IsItDifficultyResetLevel() const {
    return L() % I(K::DifficultyResetEvery, 8) == 0;
}

// Rounds the level up to a multiple of the interval; a bonus level returns itself. Level 5 gives 5
// / 4 = 1.25, rounded up to 2, hence 8. An integer division would lose the fraction before ceil
// could see it.
std::int32_t BalanceConfig::GetClosestBonusLevel() const {
    // 0.25 × L and L / 4 are the same float: a division by a power of two is exact.
    const std::int32_t every = I(K::BonusEvery, 4);
    return every * static_cast<std::int32_t>(std::ceil(static_cast<float>(L()) / static_cast<float>(every)));
}

} // namespace ringside
