#pragma once

#include "minigames/SwipeMiniGame.h"
#include "scenes/FightSceneTuning.h"

namespace ringside {

class World;
class FighterController;

// Creates the swipe dodge's overlay (its own canvas above the fight interface): a click catcher
// over the lower play area whose press and release go to OnPress / OnUnPress, the swipe arrows and
// side markers, the translated "swipe to dodge" text, and the interface camera that turns pointer
// pixels into world units. Tuned from the fight tuning's swipe records.
SwipeMiniGame* BuildSwipeMiniGame(World& world, const FightSceneTuning& tuning, FighterController* player,
                                  FighterController* enemy);

} // namespace ringside
