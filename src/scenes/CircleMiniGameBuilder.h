#pragma once

#include "minigames/CircleMiniGame.h"
#include "scenes/FightSceneTuning.h"

namespace ringside {

class World;

// The three forms of the hold game: a growing circle, a bar rising in height (width locked) and a
// bar widening (height locked).
enum class CircleForm { Circle, Rise, Widen };

// Creates one circle hold overlay (its own canvas above the fight interface): a click catcher over
// the play area whose press and release are bound to StartHold and StopHold, the three rings and
// the growing shape. Tuned from the fight tuning's circle records. The circle's objects are named
// "Circle...", the rising bar's "CircleRise..." and the widening bar's "CircleWiden...".
CircleMiniGame* BuildCircleMiniGame(World& world, const FightSceneTuning& tuning,
                                    CircleForm form = CircleForm::Circle);

} // namespace ringside
