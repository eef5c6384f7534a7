/*
 * Builds a fighter's object tree from a ModelAsset and connects other components to it.
 * BuildFighterModel runs first and returns a FighterModelParts, a set of plain pointers into the
 * objects it created. The two wiring functions then use that record to find bones by name and
 * gloves by position. They therefore depend on the names and order in the asset, and the pointers
 * are usable only while the objects exist.
 */
#include "scenes/FighterModelBuilder.h"

#include "fighters/FighterContact.h"
#include "fighters/FighterCustomizer.h"
#include "platform/engine/PhysicsJoint.h"
#include "platform/engine/Renderer.h"
#include "platform/engine/RigidBody.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/World.h"

#include <memory>

namespace ringside {

// Walks the bones in asset order and compares names exactly, so with duplicate names the first one
// wins. Each call is a linear search, which suits set-up work more than use in every frame.
Transform* FighterModelParts::Bone(std::string_view name) const {
    for (SceneObject* bone : Bones) {
        if (bone->Name() == name) {
            return &bone->GetTransform();
        }
    }
    return nullptr;
}

// The steps build on each other: bones give the objects, bodies and joints attach to those
// objects, and mesh parts hang under them. Bone numbers in the asset are indices into the list
// filled by the first loop.
FighterModelParts BuildFighterModel(World& world, SceneObject& model, const ModelAsset& asset,
                                    const std::map<std::string, Color, std::less<>>& colours) {
    FighterModelParts parts;
    for (const ModelBone& bone : asset.Bones) {
        // A parent must come before its children in the asset, since it is looked up among the
        // bones already made. Bone 3 with parent 1 finds Bones[1]; with parent 5 it would read
        // past the end. A negative parent puts the bone directly under the model.
        SceneObject* parent = bone.Parent < 0 ? &model : parts.Bones[static_cast<std::size_t>(bone.Parent)];
        SceneObject* o = world.CreateObject(bone.Name, parent);
        o->GetTransform().LocalPosition = bone.Position;
        o->GetTransform().LocalRotation = bone.Rotation;
        o->GetTransform().LocalScale = bone.Scale;
        parts.Bones.push_back(o);
    }

    // One material per asset material, shared by this fighter's renderers (each renderer copies
    // it when its materials are first read, so fades and colours stay per renderer).
    std::map<std::string, std::shared_ptr<Material>, std::less<>> materials;
    for (const ModelMaterial& m : asset.Materials) {
        auto material = std::make_shared<Material>();
        material->Name = m.Name;
        auto it = colours.find(m.Name);
        // The caller's colour wins over the asset's. Names in the caller's map that match no
        // material are ignored.
        material->SetColor("_Color", it == colours.end() ? m.Colour : it->second);
        materials.emplace(m.Name, std::move(material));
    }

    // Bodies first, in bone order, so joints find the body of an earlier bone.
    std::vector<RigidBody*> bodyOfBone(asset.Bones.size(), nullptr);
    for (const ModelBody& body : asset.Bodies) {
        SceneObject* o = parts.Bones[static_cast<std::size_t>(body.Bone)];
        auto* rigid = o->AddComponent<RigidBody>();
        rigid->Mass = body.Mass;
        // Bodies start kinematic, so forces and joints do not move them until other code switches
        // this off.
        rigid->IsKinematic = true;
        rigid->CollisionGroup = 1;
        rigid->LinearDamping = asset.Ragdoll.LinearDamping;
        rigid->AngularDamping = asset.Ragdoll.AngularDamping;
        rigid->RollingFriction = asset.Ragdoll.RollingFriction;
        rigid->SleepSpeed = asset.Ragdoll.SleepSpeed;
        rigid->SleepSpin = asset.Ragdoll.SleepSpin;
        rigid->SleepDelay = asset.Ragdoll.SleepDelay;
        auto* collider = o->AddComponent<Collider>();
        collider->Shape = body.Shape;
        collider->Size = body.Size;
        collider->Center = body.Center;
        // Filed by bone number, not by position in the body list, because joints refer to bones.
        // Bones without a body keep a null entry.
        bodyOfBone[static_cast<std::size_t>(body.Bone)] = rigid;
    }
    // A second pass, so a joint can connect to a body that stands later in the list. A negative
    // ConnectedBone marks a body without a joint, such as the root of the ragdoll.
    for (const ModelBody& body : asset.Bodies) {
        if (body.ConnectedBone < 0) {
            continue;
        }
        SceneObject* o = parts.Bones[static_cast<std::size_t>(body.Bone)];
        auto* joint = o->AddComponent<PhysicsJoint>();
        joint->Type = body.Joint;
        joint->ConnectedBody = bodyOfBone[static_cast<std::size_t>(body.ConnectedBone)];
        joint->Anchor = body.Anchor;
        joint->Axis = body.Axis;
        joint->SwingLimit1 = body.Swing1;
        joint->SwingLimit2 = body.Swing2;
        joint->TwistLimit = body.Twist;
        // The swing, twist and hinge limits are copied for every joint type, but only a hinge has
        // its lower and upper limits switched on.
        joint->HingeLimited = body.Joint == JointType::Hinge;
        joint->LowerLimit = body.Lower;
        joint->UpperLimit = body.Upper;
    }
    // Collected from the tree once all bodies are attached, so the order follows the hierarchy and
    // may differ from that of asset.Bodies.
    parts.RigidBodies = model.GetComponentsInChildren<RigidBody>();

    for (const ModelPart& part : asset.Parts) {
        SceneObject* o = world.CreateObject(part.Name, parts.Bones[static_cast<std::size_t>(part.Bone)]);
        o->GetTransform().LocalPosition = part.Position;
        o->GetTransform().LocalRotation = part.Rotation;
        o->GetTransform().LocalScale = part.Scale;
        auto* renderer = o->AddComponent<Renderer>();
        renderer->Shape = part.Shape;
        for (const std::string& name : part.Materials) {
            // Using at() makes a part that names an undefined material throw std::out_of_range
            // instead of drawing with a null material.
            renderer->SharedMaterials.push_back(materials.at(name));
        }
        parts.All.push_back(renderer);
        // An unrecognised group gives null: the part is still built and listed in All, but belongs
        // to no appearance list. The group names are case-sensitive.
        std::vector<Renderer*>* group = part.Group == "helmets"  ? &parts.Helmets
                                        : part.Group == "bodies" ? &parts.Bodies
                                        : part.Group == "feet"   ? &parts.Feet
                                        : part.Group == "pants"  ? &parts.Pants
                                        : part.Group == "gloves" ? &parts.Gloves
                                        : part.Group == "belt"   ? &parts.Belt
                                                                 : nullptr;
        if (group) {
            group->push_back(renderer);
        }
    }
    return parts;
}

// Needs a model that already has its bodies, because the colliders are looked up on the bones. The
// asset must hold the bones Head, Spine and Chest, which are dereferenced below, and at least two
// parts in the gloves group. Arm bones, hips and neck are passed on as found, null if absent.
FighterContact* AddFighterContact(SceneObject& model, const FighterModelParts& parts, Animator* animator,
                                  std::shared_ptr<const FighterContactTuning> tuning) {
    auto* contact = model.AddComponent<FighterContact>();
    contact->CurAnimator = animator;
    contact->Tuning = std::move(tuning);
    // Gloves are told apart only by their order in the asset: the first belongs to the left arm,
    // the second to the right. With fewer than two, at() throws.
    const auto glove = [&](std::size_t i) { return &parts.Gloves.at(i)->Object().GetTransform(); };
    contact->LeftArm = {parts.Bone("UpperArm_L"), parts.Bone("LowerArm_L"), glove(0)};
    contact->RightArm = {parts.Bone("UpperArm_R"), parts.Bone("LowerArm_R"), glove(1)};
    contact->Hips = parts.Bone("Hips");
    contact->Neck = parts.Bone("Neck");
    contact->Head = parts.Bone("Head");
    contact->Spine = parts.Bone("Spine");
    contact->Chest = parts.Bone("Chest");
    contact->HeadCollider = contact->Head->Owner().GetComponent<Collider>();
    // The colliders keep this order, spine then chest.
    for (Transform* body : {contact->Spine, contact->Chest}) {
        contact->BodyColliders.push_back(body->Owner().GetComponent<Collider>());
    }
    return contact;
}

// Each member is overwritten with the result of the lookup, so a bone the asset lacks leaves null
// there, even if the member was set before.
void WireShapingBones(FighterCustomizer& customizer, const FighterModelParts& parts) {
    customizer.ParentScale = parts.Bone("ParentScale");
    customizer.MainScale = parts.Bone("MainScale");
    // Pairs each member with its bone name so that one loop can assign them. The compiler checks
    // the member but not the text: a misspelt name compiles and yields null, so a renamed bone
    // must be changed here too.
    for (auto [member, bone] :
         std::initializer_list<std::pair<Transform * FighterCustomizer::*, const char*>>{
             {&FighterCustomizer::HeadScale, "HeadScale"},
             {&FighterCustomizer::NeckScale, "NeckScale"},
             {&FighterCustomizer::ArmScale1_L, "ArmScale1_L"},
             {&FighterCustomizer::ArmScale1_R, "ArmScale1_R"},
             {&FighterCustomizer::ArmScale2_L, "ArmScale2_L"},
             {&FighterCustomizer::ArmScale2_R, "ArmScale2_R"},
             {&FighterCustomizer::HandScale_L, "HandScale_L"},
             {&FighterCustomizer::HandScale_R, "HandScale_R"},
             {&FighterCustomizer::ChestScale, "ChestScale"},
             {&FighterCustomizer::StomachScale, "StomachScale"},
             {&FighterCustomizer::StomachScale_L, "StomachScale_L"},
             {&FighterCustomizer::StomachScale_R, "StomachScale_R"},
             {&FighterCustomizer::Leg1Scale_L, "Leg1Scale_L"},
             {&FighterCustomizer::Leg1Scale_R, "Leg1Scale_R"},
             {&FighterCustomizer::Leg2Scale_L, "Leg2Scale_L"},
             {&FighterCustomizer::Leg2Scale_R, "Leg2Scale_R"},
             {&FighterCustomizer::FootScale_L, "FootScale_L"},
             {&FighterCustomizer::FootScale_R, "FootScale_R"}}) {
        customizer.*member = parts.Bone(bone);
    }
}

} // namespace ringside
