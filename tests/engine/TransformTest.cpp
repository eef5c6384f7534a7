/*
 * Checks how local position, rotation and scale combine into world placement, and how they read
 * back. One test builds parent chains from a table and compares the leaf with positions worked out
 * by hand; the others move a subtree to a new parent and round-trip Euler angles. World values are
 * read both before and after a change, so a placement kept from the earlier read would show up as
 * a failure.
 */
#include "platform/engine/SceneObject.h"
#include "platform/engine/World.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace ringside {
namespace {

struct Local {
    Vector3 Position;
    Vector3 Euler; // degrees
    Vector3 Scale = Vector3::One();
};

// Lets a table row state only what differs from an unrotated, unscaled placement.
Local L(Vector3 position, Vector3 euler = {}, Vector3 scale = Vector3::One()) {
    return {position, euler, scale};
}

struct PlacementCase {
    const char* Name;
    std::vector<Local> Chain; // root first; the last is the object read
    Vector3 Expected;
};

// Compares each axis on its own, with an absolute tolerance rather than one relative to size.
void ExpectNear(Vector3 a, Vector3 b, float tolerance = 1e-5f) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

// World placement goes through the whole chain of parents: every ancestor's translation, rotation and
// scale, including the scale of ancestors above the parent.
TEST(Transform, WorldPositionFollowsTheWholeChainOfParents) {
    // Each expected value applies scale, then rotation, then translation, from the leaf up. In the
    // last row (0, 1, 0) is halved to (0, 0.5, 0), moved to (1, 0.5, 0), turned half round y to
    // (-1, 0.5, 0) and moved to (-1, 0.5, 5). In the row before it, the z turn takes x to y first,
    // so the y scale of 2 gives (0, 2, 0).
    const PlacementCase cases[] = {
        {"scaled grandparent", {L({}, {}, {2, 2, 2}), L({1, 0, 0}), L({1, 0, 0})}, {4, 0, 0}},
        {"rotated parent", {L({}, {0, 90, 0}), L({1, 0, 0})}, {0, 0, -1}},
        {"non-uniform parent", {L({}, {}, {2, 3, 1}), L({1, 1, 0})}, {2, 3, 0}},
        {"non-uniform scale above a rotation",
         {L({}, {}, {1, 2, 1}), L({}, {0, 0, 90}), L({1, 0, 0})},
         {0, 2, 0}},
        {"turned, moved and halved",
         {L({0, 0, 5}, {0, 180, 0}), L({1, 0, 0}, {}, {0.5f, 0.5f, 0.5f}), L({0, 1, 0})},
         {-1, 0.5f, 5}},
    };
    for (const PlacementCase& c : cases) {
        SCOPED_TRACE(c.Name);
        World world;
        std::vector<SceneObject*> chain;
        for (const Local& l : c.Chain) {
            // Each object hangs from the one before it, so the first is the root and the last is
            // the leaf.
            SceneObject* o = world.CreateObject("o", chain.empty() ? nullptr : chain.back());
            o->GetTransform().LocalPosition = l.Position;
            o->GetTransform().SetLocalEulerAngles(l.Euler);
            o->GetTransform().LocalScale = l.Scale;
            chain.push_back(o);
        }
        Transform& leaf = chain.back()->GetTransform();
        ExpectNear(leaf.WorldPosition(), c.Expected);
        const Matrix4& m = leaf.WorldMatrix();
        // Elements 12 to 14 hold the translation, which must agree with WorldPosition.
        ExpectNear({m.M[12], m.M[13], m.M[14]}, c.Expected);

        // A change far up the chain reaches the cached placement below it.
        Transform& root = chain.front()->GetTransform();
        // The root has no parent and its own scale and turn don't act on its position, so the leaf
        // shifts by exactly 10 in every case.
        root.LocalPosition = root.LocalPosition + Vector3{10, 0, 0};
        ExpectNear(leaf.WorldPosition(), c.Expected + Vector3{10, 0, 0});

        // Setting a world position is undone by reading it.
        const Vector3 target{-3, 7, 0.25f};
        leaf.SetWorldPosition(target);
        ExpectNear(leaf.WorldPosition(), target, 1e-4f);
    }
}

TEST(Transform, MovingToAnotherParentKeepsTheLocalPlacement) {
    World world;
    SceneObject* scaled = world.CreateObject("scaled");
    scaled->GetTransform().SetUniformScale(3.0f);
    SceneObject* plain = world.CreateObject("plain");
    plain->GetTransform().LocalPosition = Vector3{0, 5, 0};
    SceneObject* mover = world.CreateObject("mover", scaled);
    SceneObject* child = world.CreateObject("child", mover);
    child->GetTransform().LocalPosition = Vector3{1, 0, 0};
    // The parent's scale of 3 stretches the child's offset of 1 to 3.
    ExpectNear(child->GetTransform().WorldPosition(), {3, 0, 0});
    mover->SetParent(plain);
    // The mover keeps its local zero position, so the child lands at 5 up plus its own 1 along x,
    // without the old scale.
    ExpectNear(child->GetTransform().WorldPosition(), {1, 5, 0});
    ExpectNear(child->GetTransform().WorldScale(), Vector3::One());
}

TEST(Transform, EulerAnglesReadBackInZeroTo360) {
    World world;
    Transform& t = world.CreateObject("t")->GetTransform();
    // Covers negative angles, more than a full turn and a value just under 360; -10 should read
    // back as about 350 and 720 as about 0.
    const std::vector<Vector3> cases = {{0, -10, 0}, {30, 200, -45}, {-80, 720, 10}, {89, 359.5f, 0}};
    for (const Vector3& set : cases) {
        t.SetLocalEulerAngles(set);
        const Vector3 got = t.LocalEulerAngles();
        for (float v : {got.x, got.y, got.z}) {
            EXPECT_GE(v, 0.0f);
            EXPECT_LT(v, 360.0f);
        }
        // Measures the shorter way round the circle, so 359.995 and 0 differ by 0.005 and count as
        // equal.
        auto same = [](float a, float b) {
            const float d = std::fmod(std::fabs(a - b), 360.0f);
            return std::min(d, 360.0f - d) < 0.01f;
        };
        EXPECT_TRUE(same(got.x, set.x) && same(got.y, set.y) && same(got.z, set.z))
            << set.x << "," << set.y << "," << set.z << " -> " << got.x << "," << got.y << "," << got.z;
    }
}

} // namespace
} // namespace ringside
