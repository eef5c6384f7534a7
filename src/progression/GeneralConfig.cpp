/*
 * Tells whether the saved campaign level has passed the hard-balance threshold, which an installed
 * constants set can move.
 */
#include "progression/GeneralConfig.h"

#include "progression/BalanceConstants.h"
#include "saves/PlayerSaves.h"

namespace ringside {

bool GeneralConfig::IsHardBalanceEnabled() const {
    return PlayerSaves::Instance->CurrentUserInfo.CompanyLevel >
           BalanceConstants::Int(BalanceConstants::Key::HardAfter, 20);
}

} // namespace ringside
