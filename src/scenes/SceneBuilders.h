#pragma once

#include "scenes/FightSceneTuning.h"

namespace ringside {

class World;

// Registers the first scene and the fight scene with the world; `tuning` must outlive the world.
void RegisterScenes(World& world, const FightSceneTuning& tuning);

void BuildFirstScene(World& world, const FightSceneTuning& tuning);
void BuildFightScene(World& world, const FightSceneTuning& tuning);

} // namespace ringside
