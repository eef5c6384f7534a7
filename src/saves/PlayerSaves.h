#pragma once

#include "core/GameEnums.h"
#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "progression/GeneralConfig.h"
#include "saves/UserInfo.h"

#include <cstdint>

namespace ringside {

class SocialNetwork;
class TamperStore;

// The only owner of persistent state: loads the progress and the three settings from the
// tamper-resistant store at creation (writing first-run values into a new store), writes every
// change at once, and announces switched settings. One instance survives scene loads; a later
// copy destroys its own object. It reaches the store through GameServices at creation.
class PlayerSaves : public Component {
public:
    using SoundsEnableChanged = void(bool _newState);
    using MusicEnableChanged = void(bool _newState);
    using VibrationEnableChanged = void(bool _newState);

    static PlayerSaves* Instance;
    static Event<bool> OnSoundsEnableChanged;
    static Event<bool> OnMusicEnableChanged;
    static Event<bool> OnVibrationEnableChanged;

    GeneralConfig CurrentGeneralConfig;
    UserInfo CurrentUserInfo;
    bool DoNotGetLocalSavesOnStart = false; // nothing is read or written at creation
    bool ClearPrefs = false;                // the whole store is deleted at creation, before loading
    bool IsMusicOn = true;
    bool IsSoundsOn = true;
    bool IsVibrationsOn = true;

    // Sets the value (the argument is the new value, whatever its name) and stores it; every
    // call, whatever the parameter, also counts one more TimeInGame.
    void SetParameter(SaveEnums _parameter, std::int32_t _addVal);
    // Adds `_addVal` (no lower bound) and stores the sum; counts TimeInGame like SetParameter.
    void ChangeParameter(SaveEnums _parameter, std::int32_t _addVal);

    void SwitchMusicOnOff();
    void SwitchSoundsOnOff();
    void SwitchVibrationOnOff();

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    void GetLocalSaves();
    void FirstEnter();
    void InitCallback();
    void OnHideUnity(bool _isGameShown);

    // The field a parameter names, or null for the ones no operation stores.
    ObscuredInt* FieldOf(SaveEnums parameter);
    void Store(SaveEnums key, std::int32_t value);
    void StoreFlag(SaveEnums key, bool value);
    void CountChange();

    TamperStore* store_ = nullptr;
    SocialNetwork* social_ = nullptr;
};

} // namespace ringside
