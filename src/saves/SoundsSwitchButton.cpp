/*
 * Ties a switch button to the stored sound setting: a press asks the store to flip it, and the
 * store's event then turns the button's look.
 */
#include "saves/SoundsSwitchButton.h"

#include "presentation/SoundController.h"
#include "saves/PlayerSaves.h"

namespace ringside {

void SoundsSwitchButton::OnCreate() {
    BasicSwitchButton::OnCreate();
    PlayerSaves::OnSoundsEnableChanged.Add(this, &SoundsSwitchButton::SoundsOn);
}

void SoundsSwitchButton::OnDestroy() {
    // Matches the Add in OnCreate; left in the list, the event would call a destroyed button.
    PlayerSaves::OnSoundsEnableChanged.Remove(this, &SoundsSwitchButton::SoundsOn);
}

// Without a store the setting is at its default, on.
bool SoundsSwitchButton::Condition() {
    return PlayerSaves::Instance == nullptr || PlayerSaves::Instance->IsSoundsOn;
}

void SoundsSwitchButton::SoundsOn(bool _newState) {
    SetEnable(_newState);
}

void SoundsSwitchButton::SwitchSounds() {
    if (SoundController::Instance) {
        SoundController::Instance->PlaySound(SoundNames::Click);
    }
    if (PlayerSaves::Instance) {
        PlayerSaves::Instance->SwitchSoundsOnOff();
    }
}

} // namespace ringside
