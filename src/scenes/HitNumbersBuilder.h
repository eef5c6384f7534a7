#pragma once

namespace ringside {

class GameController;
class SceneObject;
class World;
struct FeedbackTuning;

// Builds the layer of damage numbers that pop at the fighters' chests, over the fight interface,
// with its own number template (centred text). Needs the fighters built.
void BuildHitNumbers(World& world, SceneObject& fightCanvas, GameController& gc,
                     const FeedbackTuning& tuning);

} // namespace ringside
