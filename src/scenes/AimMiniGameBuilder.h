#pragma once

#include "minigames/AimMiniGame.h"
#include "scenes/FightSceneTuning.h"

namespace ringside {

class World;

// Creates the aim mini-game's overlay (its own canvas above the fight interface): a click catcher
// over the play area bound to PlayerClicked, and the aim with its picture and label. Tuned from
// the fight tuning's aim records and grade colours.
AimMiniGame* BuildAimMiniGame(World& world, const FightSceneTuning& tuning);

} // namespace ringside
