#pragma once

#include "minigames/ParabolaAimMiniGame.h"
#include "scenes/FightSceneTuning.h"

namespace ringside {

class World;

// Creates the slingshot overlay (its own canvas above the fight interface) and its pointer camera:
// a click catcher over the play area whose press and release are bound to StartHold and StopHold,
// and one local space at the screen's centre holding the start point, the two moving control
// points, the hidden dots (tip first) and the aim with its catch-area under-picture and label.
ParabolaAimMiniGame* BuildParabolaAimMiniGame(World& world, const FightSceneTuning& tuning);

} // namespace ringside
