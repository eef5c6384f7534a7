/*
 * A press only asks PlayerSaves to flip the setting; the look changes when the resulting event
 * comes back through MusicOn.
 */
#include "saves/MusicSwitchButton.h"

#include "presentation/SoundController.h"
#include "saves/PlayerSaves.h"

namespace ringside {

void MusicSwitchButton::OnCreate() {
    BasicSwitchButton::OnCreate();
    PlayerSaves::OnMusicEnableChanged.Add(this, &MusicSwitchButton::MusicOn);
}

void MusicSwitchButton::OnDestroy() {
    // The event is static and can outlive this button, so the handler must be removed before the
    // object goes.
    PlayerSaves::OnMusicEnableChanged.Remove(this, &MusicSwitchButton::MusicOn);
}

// Without a store the setting is at its default, on.
bool MusicSwitchButton::Condition() {
    return PlayerSaves::Instance == nullptr || PlayerSaves::Instance->IsMusicOn;
}

void MusicSwitchButton::MusicOn(bool _newState) {
    SetEnable(_newState);
}

void MusicSwitchButton::SwitchMusic() {
    if (SoundController::Instance) {
        SoundController::Instance->PlaySound(SoundNames::Click);
    }
    if (PlayerSaves::Instance) {
        PlayerSaves::Instance->SwitchMusicOnOff();
    }
}

} // namespace ringside
