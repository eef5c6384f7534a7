#include "saves/PlayerSaves.h"

#include "platform/engine/SceneObject.h"
#include "platform/engine/World.h"

namespace ringside {

PlayerSaves* PlayerSaves::Instance = nullptr;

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
