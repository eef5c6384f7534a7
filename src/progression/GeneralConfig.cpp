/*
 * Decides from the saved campaign level, read at each call, whether hard balance applies.
 */
#include "progression/GeneralConfig.h"

#include "saves/PlayerSaves.h"

namespace ringside {

bool GeneralConfig::IsHardBalanceEnabled() const {
    return PlayerSaves::Instance->CurrentUserInfo.CompanyLevel > 20;
}

} // namespace ringside
