#include "scenes/AutomatBuilder.h"

#include "core/GameEnums.h"
#include "platform/engine/PhysicsJoint.h"
#include "platform/engine/Renderer.h"
#include "platform/engine/RigidBody.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/TextLabel.h"
#include "platform/engine/World.h"
#include "progression/AutomatScript.h"
#include "scenes/InterfaceParts.h"

#include <memory>
#include <string>

namespace ringside {
namespace {
using ui::Term;

constexpr Color kFrameColor{0.22f, 0.24f, 0.3f, 1.0f};
constexpr Color kBoardColor{0.08f, 0.09f, 0.12f, 1.0f};
constexpr Color kBagColor{0.75f, 0.12f, 0.1f, 1.0f};
constexpr Color kDigitsColor{1.0f, 0.85f, 0.2f, 1.0f};
constexpr Color kCaptionColor{0.9f, 0.92f, 1.0f, 1.0f};

// Metres and kilograms. A 400 N push acting for one 0.02 s step sends the 8 kg bag off at 1 m/s,
// a swing of about 25 degrees that the damping settles within a few seconds.
constexpr float kBagMass = 8.0f;
constexpr float kBagRadius = 0.18f;
constexpr float kBagHeight = 0.9f;
constexpr Vector3 kBagPosition{0.0f, 1.55f, 0.3f};
constexpr Vector3 kForcePower{400.0f, 0.0f, 160.0f}; // world axes: away from the player, then sideways

SceneObject* Part(World& world, const std::string& name, SceneObject* parent, Vector3 at) {
    SceneObject* o = world.CreateObject(name, parent);
    o->GetTransform().LocalPosition = at;
    return o;
}

Renderer* Shape(SceneObject* o, PrimitiveShape shape, Vector3 size, Color color) {
    o->GetTransform().LocalScale = size;
    auto* renderer = o->AddComponent<Renderer>();
    renderer->Shape = shape;
    auto material = std::make_shared<Material>();
    material->Name = "Automat";
    material->SetColor("_Color", color);
    renderer->SharedMaterials.push_back(std::move(material));
    return renderer;
}

} // namespace

AutomatScript* BuildAutomat(World& world, SceneObject* enemyRoot) {
    SceneObject* machine = world.CreateObject("Automat", enemyRoot);
    auto* automat = machine->AddComponent<AutomatScript>();
    automat->AutomatParent = machine;
    automat->ForcePower = kForcePower;

    Shape(Part(world, "AutomatBase", machine, {0.0f, 0.05f, -0.1f}), PrimitiveShape::Box, {0.7f, 0.1f, 0.9f},
          kFrameColor);
    Shape(Part(world, "AutomatColumn", machine, {0.0f, 1.2f, -0.35f}), PrimitiveShape::Box,
          {0.22f, 2.3f, 0.22f}, kFrameColor);
    Shape(Part(world, "AutomatArm", machine, {0.0f, 2.2f, -0.02f}), PrimitiveShape::Box,
          {0.16f, 0.12f, 0.78f}, kFrameColor);

    // The bag: the body keeps unit scale so its collider and joint are in metres; the look is a child.
    SceneObject* bag = Part(world, "AutomatBag", machine, kBagPosition);
    auto* body = bag->AddComponent<RigidBody>();
    body->IsKinematic = false;
    body->Mass = kBagMass;
    body->LinearDamping = 0.3f;
    body->AngularDamping = 0.3f;
    auto* shape = bag->AddComponent<Collider>();
    shape->Shape = ColliderShape::Capsule;
    shape->Size = {kBagRadius, kBagHeight, 0.0f};
    // Hung from the world point under the arm; it swings in a cone and barely twists.
    auto* joint = bag->AddComponent<PhysicsJoint>();
    joint->Type = JointType::ConeTwist;
    joint->Anchor = {0.0f, kBagHeight * 0.5f + 0.1f, 0.0f};
    joint->Axis = {0.0f, 1.0f, 0.0f};
    joint->SwingLimit1 = 40.0f;
    joint->SwingLimit2 = 40.0f;
    joint->TwistLimit = 10.0f;
    Shape(Part(world, "AutomatBagLook", bag, {}), PrimitiveShape::Capsule,
          {2.0f * kBagRadius, kBagHeight, 2.0f * kBagRadius}, kBagColor);
    Shape(Part(world, "AutomatBagStrap", bag, {0.0f, kBagHeight * 0.5f + 0.05f, 0.0f}),
          PrimitiveShape::Cylinder, {0.03f, 0.1f, 0.03f}, kFrameColor);
    automat->AddForceRigidBody = body;

    // The display head faces the camera poses (-x): current damage on the left, record on the right.
    Shape(Part(world, "AutomatDisplay", machine, {-0.1f, 2.55f, -0.35f}), PrimitiveShape::Box,
          {0.06f, 0.5f, 1.0f}, kBoardColor);
    ui::Text(Part(world, "AutomatPowerTest", machine, {-0.14f, 2.72f, -0.1f}),
             Term(LocalizationKeys::PowerTest), 28.0f, kCaptionColor);
    ui::Text(Part(world, "AutomatTopRecord", machine, {-0.14f, 2.72f, -0.6f}),
             Term(LocalizationKeys::TopRecord), 28.0f, kCaptionColor);
    automat->CurrentNumbers = ui::Text(Part(world, "AutomatCurrentNumbers", machine, {-0.14f, 2.5f, -0.1f}),
                                       "0", 64.0f, kDigitsColor);
    automat->RecordNumbers = ui::Text(Part(world, "AutomatRecordNumbers", machine, {-0.14f, 2.5f, -0.6f}),
                                      "0", 64.0f, kDigitsColor);

    // The meter board: three bars that grow upwards from their carriers at the bottom.
    Shape(Part(world, "AutomatMeter", machine, {-0.05f, 1.2f, -0.75f}), PrimitiveShape::Box,
          {0.06f, 1.5f, 0.42f}, kBoardColor);
    const char* names[3] = {"First", "Second", "Third"};
    Transform** parents[3] = {&automat->FirstParent, &automat->SecondParent, &automat->ThirdParent};
    Renderer** sprites[3] = {&automat->FirstSprite, &automat->SecondSprite, &automat->ThirdSprite};
    for (int i = 0; i < 3; ++i) {
        const float z = -0.63f - 0.12f * static_cast<float>(i);
        SceneObject* carrier =
            Part(world, std::string("Automat") + names[i] + "Parent", machine, {-0.1f, 0.5f, z});
        carrier->GetTransform().LocalScale = {1.0f, 0.0f, 1.0f};
        *parents[i] = &carrier->GetTransform();
        *sprites[i] =
            Shape(Part(world, std::string("Automat") + names[i] + "Sprite", carrier, {0.0f, 0.65f, 0.0f}),
                  PrimitiveShape::Box, {0.04f, 1.3f, 0.09f}, {1.0f, 1.0f, 1.0f, 1.0f});
    }
    return automat;
}

} // namespace ringside
