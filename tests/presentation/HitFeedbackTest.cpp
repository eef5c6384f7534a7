#include "core/GameController.h"
#include "fighters/FighterController.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/CanvasGroup.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/SceneObject.h"
#include "presentation/HitNumbers.h"
#include "presentation/WorldCameraAnimController.h"
#include "progression/NumbersDin.h"
#include "progression/ProgressionBridge.h"
#include "support/FightWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace ringside::testing {
namespace {

// The numbers now shown at the bodies: text and the centre of the box the player sees.
struct BodyNumber {
    std::string Text;
    Vector2 Centre;
    float Alpha;
};

std::vector<BodyNumber> BodyNumbers(World& world) {
    std::vector<BodyNumber> out;
    for (NumbersDin* n : world.FindComponents<NumbersDin>()) {
        const SceneObject* holder = n->Object().Parent();
        if (!holder || holder->Name() != "HitNumber" || !n->Object().IsVisibleInScene()) {
            continue;
        }
        out.push_back({n->Text_->Text, n->Object().GetComponent<RectTransform>()->WorldRect().Center(),
                       CanvasGroup::EffectiveAlpha(n->Object())});
    }
    return out;
}

// Where the player sees the enemy's chest (plus the number's lift), in interface units.
Vector2 SeenAt(World& world, const Transform& body) {
    Vector2 screen;
    EXPECT_TRUE(
        Camera::MainOf(world)->WorldToScreenPoint(body.WorldPosition() + HitNumbers::Instance->Lift, screen));
    return Canvas::ScreenToInterface(world, screen);
}

TEST(HitNumbers, DamagePopsAtTheStruckBodyFollowsItAndRisesAway) {
    FightWorld fight;
    World& world = fight.GetWorld();
    fight.Step(2);
    const Transform& chest = *HitNumbers::Instance->EnemyBody;
    ProgressionBridge::Instance->CreateDamageNumbers(17, false);
    fight.Step(1);
    std::vector<BodyNumber> shown = BodyNumbers(world);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].Text, "17");
    const Vector2 at = SeenAt(world, chest);
    EXPECT_NEAR(shown[0].Centre.x, at.x, 1.0f);
    EXPECT_NEAR(shown[0].Centre.y, at.y, 40.0f) << "just above the body point at first";
    const Rect screen = Canvas::ScreenRect(world);
    EXPECT_TRUE(screen.Contains(shown[0].Centre)) << "on the screen";

    // The body moves: the number goes with it, and keeps rising above it.
    SceneObject& enemy = fight.Controller().EnemyFighter->Object();
    enemy.GetTransform().LocalPosition += Vector3{0.6f, 0.0f, 0.0f};
    fight.Step(20);
    shown = BodyNumbers(world);
    ASSERT_EQ(shown.size(), 1u);
    const Vector2 moved = SeenAt(world, chest);
    EXPECT_GT(std::abs(moved.x - at.x), 20.0f) << "the body is seen elsewhere";
    EXPECT_NEAR(shown[0].Centre.x, moved.x, 1.0f);
    EXPECT_GT(shown[0].Centre.y, moved.y + 40.0f) << "rising away from the body";
    EXPECT_GT(shown[0].Alpha, 0.9f);

    fight.Step(40);
    EXPECT_TRUE(BodyNumbers(world).empty()) << "gone after its second";
    fight.Step(1);
    EXPECT_EQ(HitNumbers::Instance->Layer->Object().Children().size(), 0u) << "its holder too";

    // The player's own damage pops at the player's body.
    ProgressionBridge::Instance->CreateDamageNumbers(9, true);
    fight.Step(1);
    shown = BodyNumbers(world);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].Text, "9");
    EXPECT_NEAR(shown[0].Centre.x, SeenAt(world, *HitNumbers::Instance->PlayerBody).x, 1.0f);
}

// The largest offset and roll of the camera's shake over the next second.
struct Shake {
    float Offset = 0.0f;
    float Roll = 0.0f;
};

Shake ShakeOf(FightWorld& fight, SceneObject& shake) {
    Shake most;
    for (int i = 0; i < 60; ++i) {
        fight.Step(1);
        most.Offset = std::max(most.Offset, shake.GetTransform().LocalPosition->Length());
        const float z = shake.GetTransform().LocalEulerAngles().z;
        most.Roll = std::max(most.Roll, std::min(z, 360.0f - z));
    }
    EXPECT_EQ(shake.GetTransform().LocalPosition, (Vector3{})) << "settles back";
    return most;
}

TEST(CameraShake, PerfectHitsShakeHarderThanEveryOtherBlow) {
    FightWorld fight;
    fight.Step(2);
    SceneObject& shake = WorldCameraAnimController::Instance->CameraAnim->Object();
    GameController& gc = fight.Controller();
    std::vector<Shake> plain;
    for (int grade : {0, 1}) {
        gc.PlayerFighter->AttackType = grade;
        gc.EnemyFighter->GetDamage(0);
        plain.push_back(ShakeOf(fight, shake));
    }
    gc.PlayerFighter->AttackType = 2;
    gc.PlayerFighter->GetDamage(0); // the enemy's blow on the player: every hit's shake only
    plain.push_back(ShakeOf(fight, shake));
    gc.EnemyFighter->GetDamage(0);
    const Shake perfect = ShakeOf(fight, shake);

    for (const Shake& s : plain) {
        EXPECT_GT(s.Offset, 0.01f);
        EXPECT_NEAR(s.Offset, plain[0].Offset, 1e-6f);
        EXPECT_GT(perfect.Offset, 2.0f * s.Offset);
    }
    EXPECT_GT(perfect.Roll, 0.5f) << "degrees";
    EXPECT_LT(perfect.Offset, 0.5f) << "still a shake, not a move";
}

} // namespace
} // namespace ringside::testing
