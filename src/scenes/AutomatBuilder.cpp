#include "scenes/AutomatBuilder.h"

#include "core/GameEnums.h"
#include "platform/engine/PhysicsJoint.h"
#include "platform/engine/Renderer.h"
#include "platform/engine/RigidBody.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/TextLabel.h"
#include "platform/engine/World.h"
#include "progression/AutomatScript.h"
#include "scenes/AutomatTuning.h"
#include "scenes/InterfaceParts.h"

#include <memory>
#include <string>

namespace ringside {
namespace {
using ui::Term;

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

TextLabel* Label3D(World& world, const std::string& name, SceneObject* machine, const AutomatTuning::Label& t,
                   const std::string& text) {
    return ui::Text(Part(world, name, machine, t.Position), text, t.Size, t.TextColor);
}

} // namespace

AutomatScript* BuildAutomat(World& world, SceneObject* enemyRoot, const AutomatTuning& t) {
    SceneObject* machine = world.CreateObject("Automat", enemyRoot);
    machine->GetTransform().LocalPosition = t.Position;
    machine->GetTransform().SetLocalEulerAngles(t.Angles);
    auto* automat = machine->AddComponent<AutomatScript>();
    automat->AutomatParent = machine;
    automat->ForcePower = t.ForcePower;

    for (const AutomatTuning::Part& part : t.Parts) {
        SceneObject* o = Part(world, "Automat" + part.Name, machine, part.Position);
        o->GetTransform().SetLocalEulerAngles(part.Angles);
        Shape(o, part.Shape, part.Size, part.PartColor);
    }

    // The bag: the body keeps unit scale so its collider and joint are in metres; the look is a child.
    SceneObject* bag = Part(world, "AutomatBag", machine, t.BagPosition);
    auto* body = bag->AddComponent<RigidBody>();
    body->IsKinematic = false;
    body->Mass = t.BagMass;
    body->LinearDamping = t.BagDamping;
    body->AngularDamping = t.BagDamping;
    auto* shape = bag->AddComponent<Collider>();
    shape->Shape = ColliderShape::Capsule;
    shape->Size = {t.BagRadius, t.BagHeight, 0.0f};
    // Hung from the point at the top of its strap; it swings in a cone and barely twists.
    const float top = t.BagHeight * 0.5f;
    auto* joint = bag->AddComponent<PhysicsJoint>();
    joint->Type = JointType::ConeTwist;
    joint->Anchor = {0.0f, top + t.Strap, 0.0f};
    joint->Axis = {0.0f, 1.0f, 0.0f};
    joint->SwingLimit1 = t.SwingLimit;
    joint->SwingLimit2 = t.SwingLimit;
    joint->TwistLimit = 10.0f;
    const float across = 2.0f * t.BagRadius;
    Shape(Part(world, "AutomatBagLook", bag, {}), PrimitiveShape::Capsule, {across, t.BagHeight, across},
          t.BagColor);
    // A pale band round the middle: the target the punches aim at, and it shows the bag turning.
    Shape(Part(world, "AutomatBagBand", bag, {}), PrimitiveShape::Cylinder,
          {across * t.BandWidth, t.BagHeight * t.BandHeight, across * t.BandWidth}, t.BandColor);
    Shape(Part(world, "AutomatBagStrap", bag, {0.0f, top + t.Strap * 0.5f, 0.0f}), PrimitiveShape::Cylinder,
          {t.StrapThickness, t.Strap + t.StrapOverlap, t.StrapThickness}, t.StrapColor);
    automat->AddForceRigidBody = body;

    // The display head: what the power test scored on the left, the record on the right.
    Label3D(world, "AutomatPowerTest", machine, t.PowerTest, Term(LocalizationKeys::PowerTest));
    Label3D(world, "AutomatTopRecord", machine, t.TopRecord, Term(LocalizationKeys::TopRecord));
    automat->CurrentNumbers = Label3D(world, "AutomatCurrentNumbers", machine, t.Current, "0");
    automat->RecordNumbers = Label3D(world, "AutomatRecordNumbers", machine, t.Record, "0");

    // The meter: three bars that grow upwards from their carriers at the foot of the panel.
    const char* names[3] = {"First", "Second", "Third"};
    Transform** parents[3] = {&automat->FirstParent, &automat->SecondParent, &automat->ThirdParent};
    Renderer** sprites[3] = {&automat->FirstSprite, &automat->SecondSprite, &automat->ThirdSprite};
    for (int i = 0; i < 3; ++i) {
        SceneObject* carrier = Part(world, std::string("Automat") + names[i] + "Parent", machine,
                                    t.FirstBar + t.BarStep * static_cast<float>(i));
        carrier->GetTransform().LocalScale = {1.0f, 0.0f, 1.0f};
        *parents[i] = &carrier->GetTransform();
        *sprites[i] =
            Shape(Part(world, std::string("Automat") + names[i] + "Sprite", carrier,
                       {0.0f, t.BarHeight * 0.5f, 0.0f}),
                  PrimitiveShape::Box, {t.BarSize.x, t.BarHeight, t.BarSize.y}, t.BarColor);
    }
    return automat;
}

} // namespace ringside
