#pragma once

#include "platform/engine/Math.h"
#include "platform/engine/ModelAsset.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace ringside {

class World;
class SceneObject;
class Transform;
class Renderer;
class RigidBody;
class Animator;
class FighterContact;
class FighterCustomizer;
struct FighterContactTuning;

// What BuildFighterModel made, for wiring the fighter's components.
struct FighterModelParts {
    std::vector<SceneObject*> Bones; // in the asset's bone order
    // Renderers by part group, in the asset's order (the appearance lists), and all of them.
    std::vector<Renderer*> Helmets, Bodies, Feet, Pants, Gloves, Belt, All;
    std::vector<RigidBody*> RigidBodies; // in hierarchy order

    // The bone's transform by name (ParentScale, MainScale, the shaping bones...); null when absent.
    Transform* Bone(std::string_view name) const;
};

// Builds the skeleton under `model` (the object that carries the fighter's animator), with a
// kinematic rigid body, collider and joint per ragdoll body and a renderer per mesh part. Every
// material gets the asset's colour as "_Color", or the colour of `colours` under its name.
FighterModelParts BuildFighterModel(World& world, SceneObject& model, const ModelAsset& asset,
                                    const std::map<std::string, Color, std::less<>>& colours = {});

// Adds the blows' contact to a fighter model built by BuildFighterModel: its arms, head, body and
// their colliders; the opponent, the fighter and the particles are the caller's to set.
FighterContact* AddFighterContact(SceneObject& model, const FighterModelParts& parts, Animator* animator,
                                  std::shared_ptr<const FighterContactTuning> tuning);

// Points the appearance component at the model's root scales and shaping bones.
void WireShapingBones(FighterCustomizer& customizer, const FighterModelParts& parts);

} // namespace ringside
