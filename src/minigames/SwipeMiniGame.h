#pragma once

#include "minigames/MiniGameBase.h"

namespace ringside {

// The dodge mini-game: swipe in the direction of the enemy's swing.
class SwipeMiniGame : public MiniGameBase {
public:
    static SwipeMiniGame* Instance;

    // The coming dodge is against the last blow of the round.
    bool LastHit = false;

protected:
    void OnCreate() override;
    void OnDestroy() override;
};

} // namespace ringside
