#include "saves/PlayerSaves.h"

#include "platform/engine/SceneObject.h"
#include "platform/engine/World.h"

namespace ringside {

PlayerSaves* PlayerSaves::Instance = nullptr;
Event<bool> PlayerSaves::OnSoundsEnableChanged;
Event<bool> PlayerSaves::OnMusicEnableChanged;
Event<bool> PlayerSaves::OnVibrationEnableChanged;

void PlayerSaves::OnCreate() {
    if (Instance && Instance != this) {
        GetWorld().Destroy(&Object());
        return;
    }
    Instance = this;
    GetWorld().KeepAcrossLoads(&Object());
}

void PlayerSaves::OnDestroy() {
    if (Instance == this) {
        Instance = nullptr;
    }
}

} // namespace ringside
