/*
 * Takes a plain snapshot of the obscured progress values as named entries; later changes of the
 * progress do not reach it.
 */
#include "saves/UserInfo.h"

namespace ringside {

UserInfo::Dictionary UserInfo::GetDictionary() const {
    return {
        {"UserName", UserName.Get()},
        {"HealthLevel", HealthLevel.Get()},
        {"Coins", Coins.Get()},
        {"PowerLevel", PowerLevel.Get()},
        {"CompanyLevel", CompanyLevel.Get()},
        {"DamageRecord", DamageRecord.Get()},
        {"TimeInGame", TimeInGame.Get()},
    };
}

} // namespace ringside
