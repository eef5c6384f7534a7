#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "progression/GeneralConfig.h"
#include "saves/UserInfo.h"

namespace ringside {

// Owner of the player's progress and of the configuration through which every number of the
// economy is reached. One instance survives scene loads.
class PlayerSaves : public Component {
public:
    static PlayerSaves* Instance;

    static Event<bool> OnSoundsEnableChanged;
    static Event<bool> OnMusicEnableChanged;
    static Event<bool> OnVibrationEnableChanged;

    UserInfo CurrentUserInfo;
    GeneralConfig CurrentGeneralConfig;
    bool IsMusicOn = true;
    bool IsSoundsOn = true;
    bool IsVibrationsOn = true;

protected:
    void OnCreate() override;
    void OnDestroy() override;
};

} // namespace ringside
