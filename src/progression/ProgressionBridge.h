#pragma once

#include "platform/engine/Image.h"

#include <cstdint>

namespace ringside {

// The between-fights flow: the win and lose window, rewards, level advance, the upgrade panel and
// the floating numbers. The fight reaches it through Instance.
class ProgressionBridge : public Component {
public:
    static ProgressionBridge* Instance;

    Image* EnemyIcon = nullptr;
    bool VictoryWindowRequested = false;
    bool LastFightWon = false;

    // Opens the win or lose window once a fight is decided.
    void OpenVictoryWindow(bool _isVictory);
    // Shows the machine's icon in place of the enemy's on bonus levels.
    void UpdateEnemyIcon(bool _isAutomat);
    // A floating number of health lost beside the player's or the enemy's bar.
    void CreateDamageNumbers(std::int32_t _amnt, bool _isPlayer);

protected:
    void OnCreate() override { Instance = this; }
    void OnDestroy() override;
};

} // namespace ringside
