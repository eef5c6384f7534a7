/*
 * Exercises the fighters' own behaviour: fading, random animation variants, reactions to a blow,
 * and the ragdoll. The first three tests take the player and enemy of a complete fight and look at
 * the animator parameters, particles and renderers they change. Several checks read a trigger or
 * force straight after the call, before a frame can use it up, so adding a step in between would
 * change their meaning. The ragdoll test builds a small scene of its own, because it needs control
 * over the order and names of the bodies.
 */
#include "support/FightWorld.h"

#include "fighters/FighterAnimEventsCatcher.h"
#include "fighters/FighterController.h"
#include "platform/engine/Random.h"
#include "platform/services/Device.h"
#include "presentation/WorldCameraAnimController.h"
#include "saves/PlayerSaves.h"

#include <gtest/gtest.h>

namespace ringside {
namespace {

using testing::FightWorld;

TEST(FighterFade, ReversalStartsFromTheAlphaReached) {
    FightWorld fight;
    FighterController& player = *fight.Controller().PlayerFighter;
    player.WindAlphaToZero();
    // Stops the fade partway, at the first frame with an alpha of 0.5 or less; the value reached
    // is kept because it need not be exactly 0.5.
    fight.StepUntil([&] { return player.GetCurrentAlpha() <= 0.5f; }, 60);
    const float reached = player.GetCurrentAlpha();
    player.WindAlphaToOne();
    for (Renderer* mesh : player.AllSkinnedMeshes) {
        EXPECT_TRUE(mesh->IsEnabled()); // enabled at once
    }
    fight.Step(1);
    // A fade-in that started again from zero would fall below the value reached.
    EXPECT_GE(player.GetCurrentAlpha(), reached);
    // With the step above this makes 18 frames, the same length in which the full fade below goes
    // from 1 to 0.
    fight.Step(17);
    EXPECT_EQ(player.GetCurrentAlpha(), 1.0f);
    // Sixty frames are far more than the 18 of a whole fade, so an end step left over from the
    // first fade would have run by now and disabled the meshes.
    fight.Step(60);
    for (Renderer* mesh : player.AllSkinnedMeshes) {
        EXPECT_TRUE(mesh->IsEnabled()); // never disabled by the abandoned fade
    }
    player.WindAlphaToZero();
    fight.Step(18);
    EXPECT_EQ(player.GetCurrentAlpha(), 0.0f);
    for (Renderer* mesh : player.AllSkinnedMeshes) {
        EXPECT_FALSE(mesh->IsEnabled());
    }
}

TEST(FighterAnimator, VariantsStayInTheirRanges) {
    FightWorld fight;
    FighterController& player = *fight.Controller().PlayerFighter;
    FighterController& enemy = *fight.Controller().EnemyFighter;
    for (int level : {1, 4}) {
        // The level is read from the shared saves, so it must be set before the variants are
        // drawn.
        PlayerSaves::Instance->CurrentUserInfo.CompanyLevel = level;
        bool playerSawTwo = false;
        bool enemySawTwo = false;
        // Many rounds are needed to claim that a value does or does not occur. If 2 were one of
        // three equally likely values, missing it 300 times would have a chance of (2/3)^300,
        // about 10^-53.
        for (int i = 0; i < 300; ++i) {
            player.RandomizeNextAttack();
            enemy.RandomizeNextAttack();
            for (FighterController* f : {&player, &enemy}) {
                Animator& a = *f->FighterAnimator;
                // The cast folds both bounds into one test: -1 becomes 4294967295 and fails the
                // comparison just as 8 does.
                ASSERT_LT(static_cast<unsigned>(a.GetInteger("FinishingMovesVariant")), 8u);
                ASSERT_LT(static_cast<unsigned>(a.GetInteger("DodgeVariants")), 2u);
                ASSERT_LT(static_cast<unsigned>(a.GetInteger("NormalAttackVariant")), 3u);
                ASSERT_LT(static_cast<unsigned>(a.GetInteger("CollAttackVariant")), 3u);
            }
            playerSawTwo |= player.FighterAnimator->GetInteger("CollAttackVariant") == 2;
            enemySawTwo |= enemy.FighterAnimator->GetInteger("CollAttackVariant") == 2;
        }
        EXPECT_EQ(playerSawTwo, level != 4) << level; // the player on a bonus level never draws 2
        EXPECT_TRUE(enemySawTwo) << level;
    }
    // With the random choice switched off the given type must arrive unchanged; 42 is well outside
    // the seven idle values, so it cannot come from a draw.
    player.RandomIdle = false;
    player.OverrideIdleType = 42;
    player.SetIdleAnim();
    EXPECT_EQ(player.FighterAnimator->GetInteger("IdleType"), 42);
}

TEST(FighterDamage, BlowPlaysAnimationShakeAndVibrationButDirectionTwoNoParticles) {
    FightWorld fight;
    FighterController& enemy = *fight.Controller().EnemyFighter;
    // The device counts vibrations across the whole run, so the test compares with the count
    // before the blow.
    const int vibrations = Device::Current().VibrationCount();
    enemy.GetDamage(2);
    EXPECT_EQ(enemy.FighterAnimator->GetInteger("State"), static_cast<int>(FighterAnimStates::GetDamage));
    EXPECT_EQ(Device::Current().VibrationCount(), vibrations + 1);
    // No frame has run since the blow, so the camera's trigger has not been consumed yet.
    EXPECT_TRUE(WorldCameraAnimController::Instance->CameraAnim->IsTriggerSet("BossAppear"));
    for (ParticleSystem* p :
         {enemy.HitParticles, enemy.HitParticlesBOT, enemy.HitParticles_Good, enemy.HitParticles_Perfect,
          enemy.HitParticles_Good_BOT, enemy.HitParticles_Perfect_BOT}) {
        EXPECT_EQ(p->PlayCount(), 0);
    }
    // Direction 0 on the enemy while the player's hit is Perfect plays the Perfect set.
    fight.Controller().PlayerFighter->AttackType = 2;
    enemy.DamageEffect(0);
    EXPECT_EQ(enemy.HitParticles_Perfect->PlayCount(), 1);
    // The player shows the plain particles here although its own AttackType is still 2, so that
    // value does not choose the effect for a blow it receives.
    fight.Controller().PlayerFighter->DamageEffect(0);
    EXPECT_EQ(fight.Controller().PlayerFighter->HitParticles->PlayCount(), 1);
    enemy.PlayHitParticles(); // the enemy always shows the Perfect sparks
    EXPECT_EQ(enemy.HitParticles_Perfect->PlayCount(), 2);
}

TEST(FighterRagdoll, HeadBodyIsTheLastMatchInHierarchyOrderUnlessSet) {
    World world;
    FighterAnimEventsCatcher* found = nullptr;
    FighterAnimEventsCatcher* preset = nullptr;
    RigidBody* second = nullptr;
    RigidBody* chosen = nullptr;
    // Builds two models of the same shape: the first leaves the head body to be found, the second
    // has it set beforehand.
    world.RegisterScene("Ragdoll", [&](World& w) {
        for (int i = 0; i < 2; ++i) {
            SceneObject* model = w.CreateObject("model");
            model->AddComponent<Animator>();
            SceneObject* neck = w.CreateObject("Neck_Head", model);
            RigidBody* neckBody = neck->AddComponent<RigidBody>();
            SceneObject* top = w.CreateObject("HeadTop", neck);
            RigidBody* topBody = top->AddComponent<RigidBody>();
            // A third body that does not match and comes after both matches. Taking simply the
            // last body would therefore give the hand and fail.
            w.CreateObject("Hand", model)->AddComponent<RigidBody>();
            auto* catcher = model->AddComponent<FighterAnimEventsCatcher>();
            if (i == 0) {
                found = catcher;
                second = topBody;
            } else {
                preset = catcher;
                // Chooses the neck, which the search would pass over in favour of HeadTop, so a
                // preset that was overwritten would show.
                catcher->HeadRigidBody = neckBody;
                chosen = neckBody;
            }
        }
    });
    world.LoadFirstScene("Ragdoll");
    EXPECT_EQ(found->HeadRigidBody, second);
    EXPECT_EQ(preset->HeadRigidBody, chosen);
    EXPECT_EQ(found->AllRigidbodies.size(), 3u);

    // Gives one body a speed, so that the zero velocities checked below are the work of switching
    // the ragdoll on.
    found->AllRigidbodies[0]->SetVelocity({1, 2, 3});
    found->UpdateRagdollEnable = true;
    world.Tick(1.0 / 60);
    // The flag works as a one-time request: the tick that switches the ragdoll on also clears it.
    EXPECT_FALSE(found->UpdateRagdollEnable);
    EXPECT_FALSE(found->CurAnimator->IsEnabled());
    for (RigidBody* body : found->AllRigidbodies) {
        EXPECT_FALSE(body->IsKinematic);
        EXPECT_EQ(body->Velocity(), (Vector3{}));
    }
    found->RagdollHitHead();
    // Read before another tick, while the force is still pending, and on the body found by name,
    // which ties the hit to the search above.
    EXPECT_EQ(second->PendingForce(), (Vector3{30000, 30000, 0}));
    found->EnableRagdoll(false);
    EXPECT_TRUE(found->CurAnimator->IsEnabled());
}

} // namespace
} // namespace ringside
