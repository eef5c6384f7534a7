#include "progression/ProgressionBridge.h"

#include "saves/PlayerSaves.h"

namespace ringside {

ProgressionBridge* ProgressionBridge::Instance = nullptr;

void ProgressionBridge::OnDestroy() {
    if (Instance == this) {
        Instance = nullptr;
    }
}

// The window itself arrives with the between-fights flow; until then the request is remembered.
void ProgressionBridge::OpenVictoryWindow(bool _isVictory) {
    VictoryWindowRequested = true;
    LastFightWon = _isVictory;
}

void ProgressionBridge::UpdateEnemyIcon(bool _isAutomat) {
    if (EnemyIcon && PlayerSaves::Instance) {
        const GeneralConfig& config = PlayerSaves::Instance->CurrentGeneralConfig;
        EnemyIcon->Sprite = _isAutomat ? config.AutomatEnemyIcon : config.NormalEnemyIcon;
    }
}

// Floating numbers arrive with the between-fights flow.
void ProgressionBridge::CreateDamageNumbers(std::int32_t, bool) {}

} // namespace ringside
