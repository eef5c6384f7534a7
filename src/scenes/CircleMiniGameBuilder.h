#pragma once

#include "minigames/CircleMiniGame.h"
#include "scenes/FightSceneTuning.h"

namespace ringside {

class World;

// Creates the circle hold overlay (its own canvas above the fight interface): a click catcher over
// the play area whose press and release are bound to StartHold and StopHold, the three rings and
// the growing shape. Tuned from the fight tuning's circle records.
CircleMiniGame* BuildCircleMiniGame(World& world, const FightSceneTuning& tuning);

} // namespace ringside
