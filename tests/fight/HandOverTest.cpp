#include "core/GameController.h"
#include "fighters/FighterController.h"
#include "minigames/SwipeMiniGame.h"
#include "platform/engine/Image.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"
#include "saves/PlayerSaves.h"
#include "support/FightWorld.h"
#include "support/SeenAlpha.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace ringside::testing {
namespace {

// Where the enemy's body parts are drawn (the bones its meshes hang from), from its root.
std::vector<Vector3> BodyParts(FighterController& fighter) {
    std::vector<Vector3> at;
    for (const char* bone :
         {"HeadScale", "NeckScale", "ChestScale", "HandScale_L", "HandScale_R", "ArmScale2_L", "ArmScale2_R",
          "Leg2Scale_L", "Leg2Scale_R", "FootScale_L", "FootScale_R"}) {
        at.push_back(fighter.Object().FindDescendant(bone)->GetTransform().WorldPosition() -
                     fighter.Object().GetTransform().WorldPosition());
    }
    return at;
}

// The shape of the body: the shaping bones' own turn, which no clip animates.
std::vector<Quaternion> BodyShape(FighterController& fighter) {
    std::vector<Quaternion> shape;
    for (const char* bone : {"HeadScale", "NeckScale", "ChestScale", "ArmScale1_L", "ArmScale2_R",
                             "Leg1Scale_L", "Leg2Scale_R", "FootScale_L"}) {
        shape.push_back(fighter.Object().FindDescendant(bone)->GetTransform().LocalRotation);
    }
    return shape;
}

void SetLevel(int level) {
    PlayerSaves::Instance->CurrentUserInfo.CompanyLevel = level;
}

// The next level's enemy is drawn standing in its guard from the first frame of the waiting screen:
// not in the reference pose the body shapes are taken in, nor in a blow it was dealt while the
// punching machine stood in for it. Its idle sways a few centimetres; those poses are half a metre
// and more away from it.
TEST(HandOver, NextEnemyStandsInItsGuardFromTheFirstFrameOfTheWaitingScreen) {
    struct Case {
        const char* Name;
        bool AfterBonusLevel;
    };
    for (const Case& c : {Case{"after a knock-out", false}, Case{"after a bonus level", true}}) {
        FightWorld fight;
        GameController& gc = fight.Controller();
        FighterController& enemy = *gc.EnemyFighter;
        SetLevel(3);
        gc.CreateCharacters();
        fight.Step(30);
        enemy.GetDamage_Finishing(FinishAttackTargets::Head); // knocked out: the ragdoll takes it
        fight.Step(120);
        if (c.AfterBonusLevel) {
            SetLevel(4);
            gc.CreateCharacters(); // the machine stands in; the model is hidden
            fight.Step(30);
            for (int hit = 0; hit < 3; ++hit) {
                enemy.GetDamage(0); // the machine's hits reach the hidden fighter too
                fight.Step(40);
            }
            SetLevel(5);
        } else {
            SetLevel(2);
        }
        gc.CreateCharacters();
        fight.Step(1); // the first frame drawn with the new enemy
        std::vector<std::vector<Vector3>> frames;
        for (int i = 0; i < 10; ++i) {
            frames.push_back(BodyParts(enemy));
            fight.Step(1);
        }
        fight.Step(60);
        const std::vector<Vector3> settled = BodyParts(enemy);
        for (std::size_t f = 0; f < frames.size(); ++f) {
            for (std::size_t part = 0; part < settled.size(); ++part) {
                EXPECT_LT((frames[f][part] - settled[part]).Length(), 0.1f)
                    << c.Name << ": frame " << f << ", part " << part;
            }
        }
        // The body has the shape its look gives whenever the level is fought, as after a lost fight.
        const std::vector<Quaternion> shape = BodyShape(enemy);
        gc.CreateCharacters();
        fight.Step(5);
        const std::vector<Quaternion> again = BodyShape(enemy);
        for (std::size_t bone = 0; bone < shape.size(); ++bone) {
            const Quaternion a = shape[bone], b = again[bone];
            const float same = std::abs(a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w); // 1: the same turn
            EXPECT_GT(same, 1.0f - 1e-4f) << c.Name << ": shaping bone " << bone;
        }
    }
}

TEST(HandOver, WaitingScreensShowNoAimingTimerAndNoGloveOfTheLastFight) {
    FightWorld fight;
    GameController& gc = fight.Controller();
    const SceneObject& timer = gc.TimerCanvasGroup->Object();
    for (int i = 0; i < 60; ++i) {
        fight.Step(1);
        ASSERT_EQ(SeenAlpha(timer), 0.0f) << "frame " << i;
    }
    // A round's hits light the gloves; the fight ends and the next one is prepared.
    gc.StartNewGame();
    ASSERT_TRUE(fight.StepUntil([&] { return gc.CurrentGameState == GameState::Aiming; }));
    for (MiniGameResults grade : {MiniGameResults::Perfect, MiniGameResults::Good, MiniGameResults::Normal}) {
        gc.AttackMiniGameCurrentResult(grade);
    }
    for (const Image* glove : gc.GlovesImages) {
        ASSERT_NE(glove->Tint, gc.GloveEmptyColor);
    }
    fight.Step(30);
    gc.CreateCharacters();
    fight.Step(40);
    EXPECT_EQ(SeenAlpha(timer), 0.0f);
    for (const Image* glove : gc.GlovesImages) {
        EXPECT_GT(SeenAlpha(glove->Object()), 0.0f); // the markers are there, empty
        EXPECT_EQ(glove->Tint, gc.GloveEmptyColor);
        EXPECT_EQ(glove->Object().GetTransform().LocalScale, Vector3::One());
    }
}

// A dodged blow says DODGE!; the enemy's next blow comes in slow motion about a second later with
// its own prompt, and the word of the blow before is gone by then.
TEST(HandOver, DodgeWordIsGoneWhenTheNextSwipePromptComesUp) {
    FightWorld fight;
    GameController& gc = fight.Controller();
    gc.BeforeFightCanvas->SetEnabled(false);
    gc.EnemyAttacksAfterAiming = 3;
    gc.PlayerFighter->DodgeNextAttack = true;
    gc.EnemyAttacked(0); // the dodged blow; the enemy's animation starts the next one
    const SceneObject& word = gc.DodgePhraseAnimator->Object();
    fight.Step(10);
    ASSERT_GT(SeenAlpha(word), 0.9f);
    const SceneObject& prompt = SwipeMiniGame::Instance->CurrentCanvasGroup->Object();
    ASSERT_TRUE(fight.StepUntil([&] { return SeenAlpha(prompt) > 0.0f; }, 180));
    EXPECT_EQ(SeenAlpha(word), 0.0f);
}

} // namespace
} // namespace ringside::testing
