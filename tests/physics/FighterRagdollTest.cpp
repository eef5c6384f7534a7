/*
 * Knocks down the fighter model built from its asset file and checks the ragdoll that results.
 * Both tests build the model above a static floor, tick the world, clear IsKinematic on the bodies
 * and push the head. The first follows the joint gaps through slow motion and normal speed until
 * the bodies lie still. The second compares, for each body, the simulated origin, the drawn origin
 * and the position its transform reports.
 */
#include "platform/engine/ModelAsset.h"
#include "platform/engine/PhysicsWorld.h"
#include "platform/engine/World.h"
#include "scenes/FighterModelBuilder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace ringside {
namespace {

constexpr double kFrame = 1.0 / 60.0;

// The placement the renderer draws: every local translation, rotation and scale up the tree.
Vector3 DrawnOrigin(const SceneObject& object) {
    Matrix4 m;
    for (const SceneObject* o = &object; o; o = o->Parent()) {
        const Transform& t = o->GetTransform();
        // Going up the tree, the parent's matrix goes on the left, so a child's offset is turned
        // and scaled by everything above it: 1 m under a scale of 1.1 ends at 1.1 m. In the
        // reverse order the child's offset would miss the parent's scale.
        m = Matrix4::Compose(t.LocalPosition, t.LocalRotation, t.LocalScale) * m;
    }
    return m.Translation();
}

// The captured positions are turned and moved but not scaled, so they count as world lengths.
// ConnectedBody is dereferenced, so the joint must link two bodies.
float JointGap(const PhysicsJoint& joint) {
    const Transform& a = joint.Object().GetTransform();
    const Transform& b = joint.ConnectedBody->Object().GetTransform();
    const Vector3 onA = a.WorldPosition() + a.WorldRotation().Rotate(joint.CapturedFrames().PositionA);
    const Vector3 onB = b.WorldPosition() + b.WorldRotation().Rotate(joint.CapturedFrames().PositionB);
    return (onA - onB).Length();
}

// The shipped fighter model, knocked down by a finishing blow to the head as the fight does it.
TEST(FighterRagdoll, TheShippedModelFallsInOnePieceAndComesToRest) {
    ModelAsset asset;
    ASSERT_EQ(ModelAsset::Load(RINGSIDE_ASSETS_DIR "/fighters/fighter_model.json", asset), "");
    World world;
    PhysicsWorld physics(world);
    SceneObject* floor = world.CreateObject("Floor");
    floor->GetTransform().LocalPosition = {0.0f, -0.5f, 0.0f};
    floor->AddComponent<Collider>()->Size = {20.0f, 1.0f, 20.0f};
    SceneObject* model = world.CreateObject("Fighter");
    const FighterModelParts parts = BuildFighterModel(world, *model, asset);
    ASSERT_FALSE(parts.RigidBodies.empty());
    std::vector<PhysicsJoint*> joints = model->GetComponentsInChildren<PhysicsJoint>();
    RigidBody* head = nullptr;
    for (RigidBody* body : parts.RigidBodies) {
        if (body->Object().Name().find("Head") != std::string::npos) {
            head = body;
        }
    }
    ASSERT_NE(head, nullptr);

    world.SetTimeScale(0.2f);
    // At a fifth of normal speed a frame adds 1/300 s, so the three frames below give 0.01 s: two
    // steps of 0.004 s with the bodies still kinematic.
    world.SetPhysicsStep(0.004);
    for (int i = 0; i < 3; ++i) {
        world.Tick(kFrame);
    }
    for (RigidBody* body : parts.RigidBodies) {
        body->IsKinematic = false;
        body->SetVelocity({});
    }
    head->AddForce({30000.0f, 30000.0f, 0.0f});
    float worstGap = 0.0f;
    for (int i = 0; i < 150; ++i) {
        world.Tick(kFrame);
        for (PhysicsJoint* joint : joints) {
            worstGap = std::max(worstGap, JointGap(*joint));
        }
    }
    world.SetTimeScale(1.0f);
    // The 300 frames at full speed are 5 s, or 250 steps, for the bodies to settle. worstGap
    // carries over from the slow-motion part.
    world.SetPhysicsStep(0.02);
    for (int i = 0; i < 300; ++i) {
        world.Tick(kFrame);
        for (PhysicsJoint* joint : joints) {
            worstGap = std::max(worstGap, JointGap(*joint));
        }
    }
    // A hand that hits the floor at 10 m/s at the 0.02 s step stretches its wrist for a few frames.
    EXPECT_LT(worstGap, 0.12f);
    for (PhysicsJoint* joint : joints) {
        EXPECT_LT(JointGap(*joint), 0.02f) << joint->Object().Name();
    }
    for (RigidBody* body : parts.RigidBodies) {
        const Vector3 p = body->Object().GetTransform().WorldPosition();
        // std::max keeps the old worstGap when the new gap is NaN, so a simulation that blew up
        // need not show there; this check names the body it happened to.
        ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z)) << body->Object().Name();
        EXPECT_GT(p.y, -0.05f) << body->Object().Name();
        EXPECT_LT(p.y, 0.7f) << body->Object().Name();
        EXPECT_LT(body->Velocity().Length(), 0.3f) << body->Object().Name();
    }
}

// After a knock-out every ragdoll body is simulated exactly where its bone is drawn, the head too,
// though the fighter's scale sits several levels above it.
TEST(FighterRagdoll, KnockedOutBodiesAreSimulatedWhereTheirBonesAreDrawn) {
    ModelAsset asset;
    ASSERT_EQ(ModelAsset::Load(RINGSIDE_ASSETS_DIR "/fighters/fighter_model.json", asset), "");
    World world;
    PhysicsWorld physics(world);
    SceneObject* floor = world.CreateObject("Floor");
    floor->GetTransform().LocalPosition = Vector3{0.0f, -0.5f, 0.0f};
    floor->AddComponent<Collider>()->Size = {20.0f, 1.0f, 20.0f};
    SceneObject* model = world.CreateObject("Fighter");
    model->GetTransform().SetUniformScale(1.1f);
    const FighterModelParts parts = BuildFighterModel(world, *model, asset);
    ASSERT_FALSE(parts.RigidBodies.empty());
    // One frame of 1/60 s is shorter than the default 0.02 s step, so no step has run yet when the
    // bodies are let go.
    world.Tick(kFrame);
    for (RigidBody* body : parts.RigidBodies) {
        body->IsKinematic = false;
        if (body->Object().Name().find("Head") != std::string::npos) {
            body->AddForce({3000.0f, 3000.0f, 0.0f});
        }
    }
    for (int i = 0; i < 120; ++i) {
        world.Tick(kFrame);
    }
    for (RigidBody* body : parts.RigidBodies) {
        SCOPED_TRACE(body->Object().Name());
        const std::optional<Vector3> simulated = physics.SimulatedOrigin(*body);
        ASSERT_TRUE(simulated.has_value());
        const Vector3 drawn = DrawnOrigin(body->Object());
        EXPECT_LT((*simulated - drawn).Length(), 1e-3f);
        EXPECT_LT((body->Object().GetTransform().WorldPosition() - drawn).Length(), 1e-4f);
    }
}

} // namespace
} // namespace ringside
