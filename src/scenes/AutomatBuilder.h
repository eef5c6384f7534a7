#pragma once

namespace ringside {

class AutomatScript;
class SceneObject;
class World;

// Builds the punching machine under the enemy fighter's root and returns its component. Axes are
// the enemy's: +z points at the player, -x at the camera poses of the machine. The machine is a
// base with a column and an arm, a bag hanging from the arm on a joint (a dynamic body the blows
// push), a display head with the current damage and the record, and a board with the meter's
// three bars. It starts hidden; the enemy fighter shows it on bonus levels.
AutomatScript* BuildAutomat(World& world, SceneObject* enemyRoot);

} // namespace ringside
