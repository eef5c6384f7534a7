#pragma once

namespace ringside {

class AimPundulumMiniGame;
class World;

// The pendulum overlay of the fight scene with its records from
// assets/minigames/pendulum_difficulty.json. A broken records file is logged as an error and
// leaves the list empty (attempts then keep their last zones).
AimPundulumMiniGame* BuildAimPundulumMiniGame(World& world);

} // namespace ringside
