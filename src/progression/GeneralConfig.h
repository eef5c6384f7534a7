#pragma once

#include "progression/BalanceConfig.h"

#include <string>

namespace ringside {

// The configuration asset that leads to the balance formulas, with the two enemy icons.
class GeneralConfig {
public:
    BalanceConfig CurrentBalanceConfig;
    std::string AutomatEnemyIcon; // icon of the enemy portrait on bonus levels (the machine)
    std::string NormalEnemyIcon;  // icon of the enemy portrait on ordinary levels

    // From level 21 on.
    bool IsHardBalanceEnabled() const;
};

} // namespace ringside
