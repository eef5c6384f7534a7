#pragma once

#include "minigames/AimPundulumMiniGame.h"
#include "scenes/FightSceneTuning.h"

namespace ringside {

class World;

// Creates the pendulum overlay (its own canvas above the fight interface): a click catcher over the
// play area bound to PlayerClicked, the half circle of the swing with the perfect and good zones
// mirrored about the upright, the stick on its pivot and the damage number below it. Tuned from
// the fight tuning's pendulum records.
AimPundulumMiniGame* BuildAimPundulumMiniGame(World& world, const FightSceneTuning& tuning);

} // namespace ringside
