/*
 * Runs the fighter and interface animator controllers in fixed 60 Hz frames and checks which clip
 * plays, which events it raises and how it moves its objects. The fighter tests build a Fighter,
 * whose constructor loads the model and controller and hooks a recorder to the bridge events. They
 * then set a variant integer, switch the state and tick until a clip or a recorded mark shows the
 * result. The variant has to be set before the state, so that it is in place when the clip is
 * picked. The interface tests need no model: they animate a bare object and read its alpha, scale
 * or position.
 */
#include "platform/engine/Animator.h"
#include "platform/engine/CanvasGroup.h"
#include "platform/engine/Renderer.h"
#include "platform/engine/RigidBody.h"
#include "platform/engine/World.h"
#include "scenes/FighterModelBuilder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace ringside {
namespace {

constexpr double kFrame = 1.0 / 60.0;

// The recorder in Fighter listens to these names alone. Tests that compare whole event lists can't
// notice an event that is absent here, so a new bridge event belongs in this list as well.
const std::vector<std::string> kBridgeEvents = {"Attack",
                                                "DeathFall",
                                                "AttackSound",
                                                "PlayMaleAttackSound",
                                                "StartSlow",
                                                "SetAttackDirection",
                                                "StartGlobalSloeSpeed",
                                                "SetNormalGlobalSpeed",
                                                "FinishAttack_Head",
                                                "FinishAttack_Head_Horizontal",
                                                "CameraToFinishingMove",
                                                "CameraToNormal",
                                                "FinishedFinishingMove",
                                                "DirectOpponentHitParticles"};

const std::vector<std::string> kShapingBones = {
    "NeckScale",   "HeadScale",   "ArmScale1_L", "ArmScale1_R",  "ArmScale2_L",    "ArmScale2_R",
    "HandScale_L", "HandScale_R", "ChestScale",  "StomachScale", "StomachScale_L", "StomachScale_R",
    "Leg1Scale_L", "Leg1Scale_R", "Leg2Scale_L", "Leg2Scale_R",  "FootScale_L",    "FootScale_R"};

// Idling is spread over several clips (IdleBounce, IdleSway, IdleLow), so tests ask for the prefix
// and not for one name.
bool IsIdle(std::string_view state) {
    return state.starts_with("Idle");
}

// A fighter model with the fighter controller, recording every bridge event with its argument.
struct Fighter {
    struct Mark {
        std::string Name;
        int Argument;
        std::string State;
    };
    // Members are initialised in the order of declaration, and model is created through world, so
    // world has to stay above it.
    World world;
    SceneObject* model = world.CreateObject("FighterModel", world.CreateObject("Fighter"));
    ModelAsset asset;
    FighterModelParts parts;
    Animator* animator = nullptr;
    std::vector<Mark> marks;

    Fighter() {
        // Non-fatal checks, because the fatal ASSERT macros return from the function and can't be
        // used in a constructor.
        EXPECT_EQ(ModelAsset::Load("fighters/fighter_model.json", asset), "");
        parts = BuildFighterModel(world, *model, asset);
        animator = model->AddComponent<Animator>();
        EXPECT_EQ(animator->LoadController("animators/fighter.json"), "");
        for (const std::string& name : kBridgeEvents) {
            animator->AddEventHandler(
                name,
                [this, name](int argument) {
                    // The handler keeps this pointer for as long as the animator lives, so a
                    // Fighter must stay where it was built and not be copied or moved.
                    marks.push_back({name, argument, std::string(animator->CurrentStateName())});
                },
                nullptr);
        }
        Frames(1);
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            world.Tick(kFrame);
        }
    }
    // Tests the condition before each frame and once more after the last, so a condition that
    // already holds returns true without a tick. The default limit of 600 frames is ten seconds.
    template <typename Done> bool FramesUntil(Done done, int limit = 600) {
        for (int i = 0; i < limit && !done(); ++i) {
            Frames(1);
        }
        return done();
    }
    std::vector<std::string> Names() const {
        std::vector<std::string> out;
        for (const Mark& m : marks) {
            // These two marks are left out so that the expected lists hold just the events that
            // steer the fight; tests that need the swing direction read marks directly.
            if (m.Name != "AttackSound" && m.Name != "SetAttackDirection") {
                out.push_back(m.Name);
            }
        }
        return out;
    }
};

TEST(FighterModel, ShapingBonesSitUnderMainScaleUnderTheSizeRoot) {
    Fighter f;
    SceneObject& parentScale = f.parts.Bone("ParentScale")->Owner();
    SceneObject& mainScale = f.parts.Bone("MainScale")->Owner();
    EXPECT_EQ(parentScale.Parent(), f.model);
    EXPECT_EQ(mainScale.Parent(), &parentScale);
    for (const std::string& name : kShapingBones) {
        Transform* bone = f.parts.Bone(name);
        ASSERT_NE(bone, nullptr) << name;
        bool underMain = false;
        // The walk starts at the parent, so a bone does not count as its own ancestor, and it ends
        // at the root, whose parent is null.
        for (SceneObject* o = bone->Owner().Parent(); o; o = o->Parent()) {
            underMain = underMain || o == &mainScale;
        }
        EXPECT_TRUE(underMain) << name;
    }
    EXPECT_EQ(f.animator->UnboundCurves(), std::vector<std::string>{});
}

TEST(FighterModel, PartsAreGroupedWithColouredMaterialSlots) {
    Fighter f;
    EXPECT_GE(f.parts.Helmets.size(), 2u);
    EXPECT_GE(f.parts.Pants.size(), 2u);
    EXPECT_EQ(f.parts.Gloves.size(), 2u);
    EXPECT_EQ(f.parts.Belt.size(), 1u);
    ASSERT_EQ(f.parts.Feet.size(), 2u);
    for (Renderer* foot : f.parts.Feet) {
        EXPECT_EQ(foot->SharedMaterials.size(), 2u) << "skin and outfit slots";
    }
    EXPECT_FALSE(f.parts.Bodies.empty());
    for (Renderer* r : f.parts.All) {
        for (const auto& m : r->SharedMaterials) {
            EXPECT_TRUE(m->HasColor("_Color")) << r->Object().Name();
        }
    }
}

// Wrists, ankles and the neck keep the pose the animation left them in, on their parents' bodies.
TEST(FighterModel, HeadBodyIsTheLastBodyNamedHeadAndTheTrunkHeadAndLimbsHaveBodies) {
    Fighter f;
    const std::vector<RigidBody*> bodies = f.model->GetComponentsInChildren<RigidBody>();
    RigidBody* head = nullptr;
    // No break on a match: the last one wins. A body added later in the hierarchy on a bone such
    // as HeadScale would also match "Head" and fail the name check below.
    for (RigidBody* body : bodies) {
        if (body->Object().Name().find("Head") != std::string::npos) {
            head = body;
        }
    }
    ASSERT_NE(head, nullptr);
    EXPECT_EQ(head->Object().Name(), "Head");
    for (const char* bone : {"Hips", "Spine", "Chest", "Head", "UpperArm_L", "LowerArm_L", "UpperArm_R",
                             "LowerArm_R", "UpperLeg_L", "LowerLeg_L", "UpperLeg_R", "LowerLeg_R"}) {
        EXPECT_NE(f.parts.Bone(bone)->Owner().GetComponent<RigidBody>(), nullptr) << bone;
    }
}

// Every State value, from idle, with each value of the variant that picks its clip.
TEST(FighterController, EveryStateAndVariantIsReachableFromIdle) {
    struct Case {
        int State;
        const char* Variant; // "" when the state has none
        int Count;
        std::set<std::string> States;
    };
    // Count may exceed the number of clips, in which case several variants share one: the ten
    // victory variants lead to four clips. States 0 and 7 both lead to the idle clips.
    const std::vector<Case> cases = {
        {0, "IdleType", 7, {"IdleBounce", "IdleSway", "IdleLow"}},
        {7, "IdleType", 7, {"IdleBounce", "IdleSway", "IdleLow"}},
        {2, "GetDamageVariant", 2, {"GetDamageHead", "GetDamageBody"}},
        {3, "", 1, {"Death"}},
        {6, "DodgeVariants", 2, {"DodgeLeft", "DodgeRight"}},
        {8, "FinishingMovesVariant", 8, {"FinishUppercut", "FinishHook", "FinishOverhand", "FinishSpinHook"}},
        {9, "", 1, {"Stunned"}},
        {10, "VictoryVariant", 10, {"VictoryArmsUp", "VictoryBounce", "VictoryFlex", "VictoryPointUp"}},
    };
    for (const Case& c : cases) {
        std::set<std::string> seen;
        for (int v = 0; v < c.Count; ++v) {
            // A new fighter for each variant, so that no state or integer carries over from the
            // previous one.
            Fighter f;
            f.animator->SetInteger("IdleType", 3);
            f.animator->ChangeState(7);
            f.Frames(1);
            ASSERT_TRUE(IsIdle(f.animator->CurrentStateName()));
            if (*c.Variant) {
                f.animator->SetInteger(c.Variant, v);
            }
            f.animator->ChangeState(c.State);
            f.Frames(1);
            const std::string state(f.animator->CurrentStateName());
            EXPECT_TRUE(c.States.count(state)) << "State " << c.State << " variant " << v << ": " << state;
            seen.insert(state);
        }
        // The check in the loop rejects clips that are not listed; this one also fails when a
        // listed clip is reached by no variant.
        EXPECT_EQ(seen, c.States) << "State " << c.State << ": every clip is used by some variant";
    }
}

TEST(FighterController, AttacksLoopWhileAttackingAndReturnToIdleAtZero) {
    for (int kind : {1, 2}) {
        Fighter f;
        const char* variant = kind == 1 ? "NormalAttackVariant" : "CollAttackVariant";
        int attacks = 0;
        std::set<std::string> played;
        // Like the fight flow: at every blow either a new variant or, after six, the end of the series.
        f.animator->AddEventHandler(
            "Attack",
            [&](int) {
                played.insert(std::string(f.animator->CurrentStateName()));
                if (++attacks < 6) {
                    // Blows one to five choose variants 1, 2, 0, 1, 2 for what follows; the sixth
                    // sets AttakingNow to 0 instead and so ends the loop.
                    f.animator->SetInteger(variant, attacks % 3);
                } else {
                    f.animator->SetInteger("AttakingNow", 0);
                }
            },
            nullptr);
        f.animator->SetInteger("AttakingNow", kind);
        ASSERT_TRUE(f.FramesUntil([&] { return attacks == 6; }, 10 * 60)) << kind;
        EXPECT_EQ(played.size(), 3u) << "all three variants of kind " << kind;
        EXPECT_TRUE(f.FramesUntil([&] { return IsIdle(f.animator->CurrentStateName()); }, 60));
        // Three more seconds in idle, long enough for an attack that wrongly went on looping to
        // raise a seventh blow.
        f.Frames(180);
        EXPECT_EQ(attacks, 6) << "no blow after the series ended";
        EXPECT_TRUE(IsIdle(f.animator->CurrentStateName()));
    }
}

TEST(FighterController, EveryAttackSlowsBeforeItsBlowWithDirections) {
    struct Case {
        int Kind;
        int Variant;
    };
    for (const Case c : {Case{1, 0}, Case{1, 1}, Case{1, 2}, Case{2, 0}, Case{2, 1}, Case{2, 2}}) {
        Fighter f;
        f.animator->SetInteger(c.Kind == 1 ? "NormalAttackVariant" : "CollAttackVariant", c.Variant);
        f.animator->SetInteger("AttakingNow", c.Kind);
        // Ending the series at the first blow leaves exactly one attack in marks.
        f.animator->AddEventHandler(
            "Attack", [&](int) { f.animator->SetInteger("AttakingNow", 0); }, nullptr);
        // The fighter is still idle before the first frame, so idle alone would end the wait at
        // once; a recorded mark proves that the attack has begun.
        ASSERT_TRUE(
            f.FramesUntil([&] { return !f.marks.empty() && IsIdle(f.animator->CurrentStateName()); }));
        EXPECT_EQ(f.Names(), (std::vector<std::string>{"StartSlow", "Attack"}));
        ASSERT_EQ(f.marks.front().Name, "SetAttackDirection");
        for (const auto& m : f.marks) {
            if (m.Name == "StartSlow" || m.Name == "SetAttackDirection") {
                // The first mark sets the direction for the whole swing: if it carries 1, the
                // StartSlow of that attack has to carry 1 too.
                EXPECT_EQ(m.Argument, f.marks.front().Argument) << "one swing direction per attack";
            }
            EXPECT_TRUE(m.Argument == 0 || m.Argument == 1) << m.Name;
        }
    }
}

TEST(FighterController, FinishingMovesRaiseTheirSixMarksInOrder) {
    std::set<std::string> blows;
    // Eight variant values go in although the controller has four finishing clips, so each value
    // must still lead to a complete move.
    for (int v = 0; v < 8; ++v) {
        Fighter f;
        f.animator->SetInteger("FinishingMovesVariant", v);
        f.animator->ChangeState(8);
        // State 8 is set once and never changed back here; the move has to return to idle by
        // itself.
        ASSERT_TRUE(
            f.FramesUntil([&] { return !f.marks.empty() && IsIdle(f.animator->CurrentStateName()); }));
        std::vector<std::string> names = f.Names();
        // Fatal, because names[2] is read right after it.
        ASSERT_EQ(names.size(), 6u) << v;
        // The blow's real name is kept before the next line folds the horizontal kind into the
        // plain one, which lets a single expected list serve both kinds.
        blows.insert(names[2]);
        names[2] = names[2] == "FinishAttack_Head_Horizontal" ? "FinishAttack_Head" : names[2];
        EXPECT_EQ(names, (std::vector<std::string>{"CameraToFinishingMove", "StartGlobalSloeSpeed",
                                                   "FinishAttack_Head", "SetNormalGlobalSpeed",
                                                   "CameraToNormal", "FinishedFinishingMove"}))
            << v;
    }
    EXPECT_EQ(blows, (std::set<std::string>{"FinishAttack_Head", "FinishAttack_Head_Horizontal"}));
}

TEST(FighterController, DeathFallsOnceAndStaysDown) {
    Fighter f;
    f.animator->ChangeState(3);
    // Five seconds, so a looping fall would raise DeathFall again and a return to idle would show
    // in the state name.
    f.Frames(5 * 60);
    EXPECT_EQ(f.Names(), std::vector<std::string>{"DeathFall"});
    EXPECT_EQ(f.animator->CurrentStateName(), "Death");
    EXPECT_LT(f.parts.Bone("Hips")->LocalPosition->y, 0.4f) << "on the floor";
}

TEST(FighterController, ToTPoseStandsInTheRestPoseThenIdles) {
    Fighter f;
    f.animator->SetInteger("AttakingNow", 1);
    // Twenty frames of an attack take the bones out of the rest pose first; otherwise the
    // comparison below could pass without the trigger doing its work.
    f.Frames(20);
    f.animator->SetInteger("AttakingNow", 0);
    f.animator->SetTrigger("ToTPose");
    f.animator->Advance(kFrame); // as the appearance loader does, right after the trigger
    EXPECT_EQ(f.animator->CurrentStateName(), "TPose");
    for (const ModelBone& bone : f.asset.Bones) {
        const Quaternion q = f.parts.Bone(bone.Name)->LocalRotation;
        // The dot product of two unit quaternions is the cosine of half the angle between them,
        // and q and -q are the same rotation, hence the absolute value. A tolerance of 1e-4 allows
        // about 1.6 degrees per bone.
        EXPECT_NEAR(std::abs(q.x * bone.Rotation.x + q.y * bone.Rotation.y + q.z * bone.Rotation.z +
                             q.w * bone.Rotation.w),
                    1.0f, 1e-4f)
            << bone.Name;
    }
    // Nothing else is set after the trigger, so the pose must give way to idle by itself within
    // half a second.
    EXPECT_TRUE(f.FramesUntil([&] { return IsIdle(f.animator->CurrentStateName()); }, 30));
}

// The interface controllers share the "State" + "ChangeState" convention.
TEST(InterfaceAnimators, PhrasePopsInHoldsAndFadesOutAgainOnEveryPlay) {
    World world;
    SceneObject* phrase = world.CreateObject("Phrase");
    auto* group = phrase->AddComponent<CanvasGroup>();
    group->SetAlpha(0.0f);
    auto* animator = phrase->AddComponent<Animator>();
    ASSERT_EQ(animator->LoadController("animators/phrase.json"), "");
    auto frames = [&](int n) {
        for (int i = 0; i < n; ++i) {
            world.Tick(kFrame);
        }
    };
    frames(5);
    EXPECT_EQ(group->Alpha(), 0.0f);
    for (int play = 0; play < 2; ++play) {
        // The second play sets State to the value it already has, and the phrase still has to
        // start again from small.
        animator->ChangeState(1);
        frames(3);
        EXPECT_GT(group->Alpha(), 0.0f);
        EXPECT_LT(phrase->GetTransform().LocalScale->x, 1.0f) << "starts small";
        frames(6);
        EXPECT_GT(phrase->GetTransform().LocalScale->x, 1.1f) << "bounces past full size";
        frames(40);
        EXPECT_EQ(group->Alpha(), 1.0f);
        // Only the first play runs on until it has faded, about 1.8 s after its start. The second
        // is left at full alpha, so that hiding it below is a visible change.
        if (play == 0) {
            frames(60);
            EXPECT_EQ(group->Alpha(), 0.0f);
            EXPECT_EQ(animator->CurrentStateName(), "Hidden");
        }
    }
    animator->ChangeState(0);
    frames(1);
    EXPECT_EQ(group->Alpha(), 0.0f) << "State 0 hides at once";
}

TEST(InterfaceAnimators, CameraShakesMoveTheShakeChildAndSettleBack) {
    World world;
    SceneObject* rig = world.CreateObject("CameraRig");
    SceneObject* shake = world.CreateObject("CameraShake", rig);
    auto* animator = shake->AddComponent<Animator>();
    ASSERT_EQ(animator->LoadController("animators/camera_shake.json"), "");
    // All triggers go to the same animator one after another, so each shake has to be back in
    // Still before the next one starts.
    for (const char* trigger : {"BossAppear", "BossFoot", "SmallShake", "CameraToLeft", "CameraToRight"}) {
        animator->SetTrigger(trigger);
        float most = 0.0f;
        for (int i = 0; i < 90; ++i) {
            world.Tick(kFrame);
            // The peak is kept over the whole 1.5 s because the offset is zero again by the end;
            // the bounds ask for a visible shake of less than 0.5.
            most = std::max(most, shake->GetTransform().LocalPosition->Length());
        }
        EXPECT_GT(most, 0.01f) << trigger;
        EXPECT_LT(most, 0.5f) << trigger;
        EXPECT_EQ(shake->GetTransform().LocalPosition, (Vector3{})) << trigger;
        EXPECT_EQ(animator->CurrentStateName(), "Still") << trigger;
        EXPECT_EQ(rig->GetTransform().LocalPosition, (Vector3{})) << "the director's transform is left alone";
    }
}

TEST(InterfaceAnimators, GloveStatesChangeItsSizeAndStateZeroResets) {
    World world;
    SceneObject* glove = world.CreateObject("Glove");
    auto* animator = glove->AddComponent<Animator>();
    ASSERT_EQ(animator->LoadController("animators/glove.json"), "");
    world.Tick(kFrame);
    animator->ChangeState(1);
    for (int i = 0; i < 30; ++i) {
        world.Tick(kFrame);
    }
    EXPECT_LT(glove->GetTransform().LocalScale->x, 1.0f);
    animator->ChangeState(0);
    // A single frame is enough: State 0 has to restore the full size at once and not ease back to
    // it.
    world.Tick(kFrame);
    EXPECT_EQ(glove->GetTransform().LocalScale, Vector3::One());
}

} // namespace
} // namespace ringside
