/*
 * Ties a switch button to the stored vibration setting. The press changes only the store; the look
 * follows through the event and VibrationOn, so flips made elsewhere show as well.
 */
#include "saves/VibrationSwitchButton.h"

#include "presentation/SoundController.h"
#include "saves/PlayerSaves.h"

namespace ringside {

void VibrationSwitchButton::OnCreate() {
    BasicSwitchButton::OnCreate();
    PlayerSaves::OnVibrationEnableChanged.Add(this, &VibrationSwitchButton::VibrationOn);
}

void VibrationSwitchButton::OnDestroy() {
    PlayerSaves::OnVibrationEnableChanged.Remove(this, &VibrationSwitchButton::VibrationOn);
}

// Without a store the setting is at its default, on.
bool VibrationSwitchButton::Condition() {
    return PlayerSaves::Instance == nullptr || PlayerSaves::Instance->IsVibrationsOn;
}

void VibrationSwitchButton::VibrationOn(bool _newState) {
    SetEnable(_newState);
}

void VibrationSwitchButton::SwitchVibration() {
    if (SoundController::Instance) {
        SoundController::Instance->PlaySound(SoundNames::Click);
    }
    // Without a store the press only clicks and the button keeps its look.
    if (PlayerSaves::Instance) {
        PlayerSaves::Instance->SwitchVibrationOnOff();
    }
}

} // namespace ringside
