#pragma once

namespace ringside {

class AutomatScript;
class SceneObject;
class World;
struct AutomatTuning;

// Builds the punching machine under the enemy fighter's root and returns its component: a cabinet on
// a plinth with the meter's three bars on its front, an arm with the bag hanging from it on a joint
// (a dynamic body the blows push), and a display head with the damage scored and the record, all
// shaped and placed by the tuning. It starts hidden; the enemy fighter shows it on bonus levels.
AutomatScript* BuildAutomat(World& world, SceneObject* enemyRoot, const AutomatTuning& tuning);

} // namespace ringside
