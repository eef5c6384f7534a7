#pragma once

#include "minigames/SlowMoDodgeUI.h"
#include "scenes/FightSceneTuning.h"

namespace ringside {

class Animator;
class GameController;
class World;

// Creates the slow-motion dodge overlay on a canvas of its own above the fight interface: a click
// catcher whose tap calls PlayerClicked(false), the bar with its win zone and sweeping stick, the
// time bar and the translated "tap to dodge" text. The scene starts it: the enemy's slow-motion
// mark calls StartAction while the dodge flag of the tuning is selected, and the controller is told
// that this flag has a game behind it.
SlowMoDodgeUI* BuildSlowMoDodgeUI(World& world, const FightSceneTuning& tuning, GameController& gc,
                                  Animator& enemyAnimator);

} // namespace ringside
