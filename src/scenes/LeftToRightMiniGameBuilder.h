#pragma once

#include "minigames/LeftToRightMiniGame.h"
#include "scenes/FightSceneTuning.h"

namespace ringside {

class World;

// Creates the left-to-right overlay (its own canvas above the fight interface): a click catcher
// over the play area bound to PlayerClicked, the bar with its two zone pictures and the stick.
// Tuned from the fight tuning's left-to-right records.
LeftToRightMiniGame* BuildLeftToRightMiniGame(World& world, const FightSceneTuning& tuning);

} // namespace ringside
