#pragma once

#include "platform/engine/Component.h"
#include "progression/GeneralConfig.h"
#include "saves/UserInfo.h"

namespace ringside {

// Owner of the player's progress and of the configuration through which every number of the
// economy is reached. One instance survives scene loads.
class PlayerSaves : public Component {
public:
    static PlayerSaves* Instance;

    UserInfo CurrentUserInfo;
    GeneralConfig CurrentGeneralConfig;

protected:
    void OnCreate() override;
    void OnDestroy() override;
};

} // namespace ringside
