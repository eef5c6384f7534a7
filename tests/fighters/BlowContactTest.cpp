#include "fighters/FighterConstitutionConfig.h"
#include "fighters/FighterContact.h"
#include "fighters/FighterCustomizer.h"
#include "platform/engine/Animator.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/World.h"
#include "scenes/FightSceneTuning.h"
#include "scenes/FighterModelBuilder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <string>

namespace ringside {
namespace {

constexpr double kFrame = 1.0 / 60.0;

// The fight's two fighters as the fight scene stands them, each with its animator and its contact;
// the enemy with a body shape and an overall size.
struct Ring {
    World world;
    struct Side {
        SceneObject* root = nullptr;
        Animator* animator = nullptr;
        FighterContact* contact = nullptr;
        FighterModelParts parts;
    };
    Side player, enemy;
    FighterCustomizer* customizer = nullptr;

    Ring(const FightSceneTuning& t, const ConstitutionPreset& shape, float fill, float size) {
        player = Make(t, t.Player, "PlayerFighter");
        enemy = Make(t, t.Enemy, "EnemyFighter");
        player.contact->Opponent = enemy.contact;
        enemy.contact->Opponent = player.contact;
        customizer = enemy.root->Children().front()->AddComponent<FighterCustomizer>();
        WireShapingBones(*customizer, enemy.parts);
        customizer->CurAnim = enemy.animator;
        world.Tick(kFrame);
        customizer->LoadPreset(t.Constitution->NormalPreset, shape, fill);
        customizer->ParentScale->SetUniformScale(size);
        enemy.animator->ChangeState(7); // back from the reference pose to the guard
        world.Tick(kFrame);
    }

    Side Make(const FightSceneTuning& t, const FighterTuning& f, const std::string& name) {
        Side side;
        side.root = world.CreateObject(name);
        side.root->GetTransform().LocalPosition = f.Position;
        side.root->GetTransform().SetLocalEulerAngles(f.Angles);
        SceneObject* model = world.CreateObject(name + "Model", side.root);
        side.animator = model->AddComponent<Animator>();
        EXPECT_EQ(side.animator->LoadController(kFighterController), "");
        side.parts = BuildFighterModel(world, *model, t.FighterModel);
        side.contact = AddFighterContact(*model, side.parts, side.animator, t.Contact);
        return side;
    }
};

struct Clip {
    const char* State;
    const char* Parameter; // the variant that selects it
    int Variant;
    bool Finishing;
};

const Clip kClips[] = {
    {"Jab", "NormalAttackVariant", 0, false},
    {"Cross", "NormalAttackVariant", 1, false},
    {"BodyHook", "NormalAttackVariant", 2, false},
    {"Uppercut", "CollAttackVariant", 0, false},
    {"HeadHook", "CollAttackVariant", 1, false},
    {"Overhand", "CollAttackVariant", 2, false},
    {"FinishUppercut", "FinishingMovesVariant", 0, true},
    {"FinishHook", "FinishingMovesVariant", 1, true},
    {"FinishOverhand", "FinishingMovesVariant", 2, true},
    {"FinishSpinHook", "FinishingMovesVariant", 3, true},
};

// Throws the clip and returns the blow as measured at its mark (BlowCount 0 if it never came). With
// `slip`, the defender starts a dodge when the swing gives it its chance, as the fight flow does.
FighterContact::Blow Throw(Ring& ring, bool byPlayer, const Clip& clip, int waitFrames, int& count,
                           bool slip = false, int dodge = 0) {
    Ring::Side& side = byPlayer ? ring.player : ring.enemy;
    Ring::Side& other = byPlayer ? ring.enemy : ring.player;
    if (slip) {
        side.animator->AddEventHandler(
            "StartSlow",
            [&other, dodge](int) {
                other.animator->SetInteger("DodgeVariants", dodge);
                other.animator->ChangeState(6);
            },
            nullptr);
    }
    for (int i = 0; i < waitFrames; ++i) {
        ring.world.Tick(kFrame);
    }
    side.animator->SetInteger(clip.Parameter, clip.Variant);
    if (clip.Finishing) {
        side.animator->ChangeState(8);
    } else {
        side.animator->SetInteger("AttakingNow",
                                  std::string(clip.Parameter) == "NormalAttackVariant" ? 1 : 2);
    }
    for (int i = 0; i < 240 && side.contact->BlowCount() == 0; ++i) {
        ring.world.Tick(kFrame);
    }
    count = side.contact->BlowCount();
    return side.contact->LastBlow();
}

// At every blow mark of every attack and finishing clip the striking glove rests on its target, for
// either fighter against every body shape at the smallest, middle and largest size the campaign
// draws, and whatever moment of the defender's guard the blow meets.
TEST(BlowContact, EveryBlowTouchesItsTargetAtItsMark) {
    FightSceneTuning t;
    ASSERT_EQ(FightSceneTuning::Load("scenes/fight.json", t), "");
    const FighterConstitutionConfig& c = *t.Constitution;
    const std::pair<const char*, const ConstitutionPreset*> shapes[] = {{"normal", &c.NormalPreset},
                                                                        {"fat", &c.FatPreset},
                                                                        {"thin", &c.ThinPreset},
                                                                        {"muscle", &c.MusclePreset}};
    std::map<std::string, std::pair<float, float>> range; // per clip: smallest and largest gap
    for (const Clip& clip : kClips) {
        for (const bool byPlayer : {true, false}) {
            for (const auto& [shapeName, shape] : shapes) {
                for (const float fill : {0.5f, 1.0f}) {
                    for (const float size : {c.MinParentScale, 1.0f, c.MaxParentScale}) {
                        for (const int wait : {1, 23}) {
                            Ring ring(t, *shape, fill, size);
                            int count = 0;
                            const FighterContact::Blow blow = Throw(ring, byPlayer, clip, wait, count);
                            const std::string what =
                                std::string(clip.State) + (byPlayer ? " by the player" : " by the enemy") +
                                " at a " + shapeName + " enemy, fill " + std::to_string(fill) + ", size " +
                                std::to_string(size) + ", after " + std::to_string(wait) + " frames";
                            ASSERT_EQ(count, 1) << what << ": no blow mark";
                            EXPECT_FALSE(blow.Slipped) << what;
                            EXPECT_GE(blow.Gap, 0.0f) << what << ": the glove is inside its target";
                            EXPECT_LE(blow.Gap, 0.03f) << what << ": the glove stops short";
                            auto [it, fresh] = range.try_emplace(clip.State, blow.Gap, blow.Gap);
                            it->second = {std::min(it->second.first, blow.Gap),
                                          std::max(it->second.second, blow.Gap)};
                        }
                    }
                }
            }
        }
    }
    for (const auto& [state, gaps] : range) {
        std::printf("%-16s gap %.4f to %.4f m\n", state.c_str(), gaps.first, gaps.second);
    }
}

// A slipped blow goes where the head was when the slip began, so it passes beside the head that
// moved away, either way; its burst plays there and the defender is not struck.
TEST(BlowContact, ASlippedBlowPassesBesideTheHead) {
    FightSceneTuning t;
    ASSERT_EQ(FightSceneTuning::Load("scenes/fight.json", t), "");
    for (const Clip& clip : kClips) {
        if (clip.Finishing) {
            continue; // a finishing blow is never dodged
        }
        for (const bool byPlayer : {true, false}) {
            for (const int dodge : {0, 1}) {
                Ring ring(t, t.Constitution->NormalPreset, 1.0f, 1.0f);
                int count = 0;
                const FighterContact::Blow blow = Throw(ring, byPlayer, clip, 1, count, true, dodge);
                const std::string what = std::string(clip.State) +
                                         (byPlayer ? " by the player" : " by the enemy") +
                                         (dodge == 0 ? ", slipped left" : ", slipped right");
                ASSERT_EQ(count, 1) << what;
                EXPECT_TRUE(blow.Slipped) << what;
                EXPECT_GT(blow.Gap, 0.08f) << what << ": the glove grazes the head";
                EXPECT_LT(blow.Gap, 0.4f) << what << ": the blow went nowhere near the head";
            }
        }
    }
}

} // namespace
} // namespace ringside
