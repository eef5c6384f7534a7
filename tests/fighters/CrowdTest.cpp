/*
 * Checks how crowd members choose an animation and three materials when they are created, and that
 * the choice depends on the random seed alone. Crowd turns a whole fight's members into comparable
 * Look values, which serve both to show that later game states change nothing and to compare
 * worlds built from equal or different seeds. The draw order is tested on a small hand-made
 * template instead, where the list lengths are known and the draws can be repeated in the test.
 */
#include "support/FightWorld.h"

#include "fighters/CitizenController.h"
#include "platform/engine/Random.h"
#include "platform/engine/SceneObject.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ringside {
namespace {

using testing::FightWorld;

// One crowd member as it came out of its creation: the animation and the three material names.
struct Look {
    int State = -1;
    std::vector<std::string> Materials;
    friend bool operator==(const Look&, const Look&) = default;
};

// The result follows the order in which the world finds its members, so comparing two crowds
// compares them member by member.
std::vector<Look> Crowd(FightWorld& fight) {
    std::vector<Look> out;
    for (CitizenController* c : fight.GetWorld().FindComponents<CitizenController>()) {
        Look look{c->anim->GetInteger("State"), {}};
        for (const auto& m : c->CurSkinnedMesh->SharedMaterials) {
            // A null slot is kept as an empty name, so the later slots keep their positions.
            look.Materials.push_back(m ? m->Name : "");
        }
        out.push_back(look);
    }
    return out;
}

// Looks for an entry with the same name and colour, then requires it to be a different object. The
// first match decides: if the renderer held the list's own material, the answer would be false.
bool Holds(const std::vector<std::shared_ptr<Material>>& list, const std::shared_ptr<Material>& m) {
    for (const auto& entry : list) {
        if (entry->Name == m->Name && entry->GetColor("_Color") == m->GetColor("_Color")) {
            return entry != m; // the renderer's own copy, never the list's material
        }
    }
    return false;
}

TEST(Crowd, EachMemberPicksAnAnimationAndASkinShirtAndTrousersOfItsListsAndLogsIt) {
    FightWorld fight;
    const auto members = fight.GetWorld().FindComponents<CitizenController>();
    ASSERT_GE(members.size(), 12u);
    // The count must equal the number of members, so a member that logged twice or not at all
    // would show.
    EXPECT_EQ(fight.Count("RandomizeColors"), static_cast<int>(members.size()));
    std::vector<int> seen(4, 0);
    for (CitizenController* c : members) {
        const int state = c->anim->GetInteger("State");
        // Has to stop the test on a bad value, because the state indexes the four counters on the
        // next line.
        ASSERT_TRUE(state >= 0 && state < 4) << state;
        ++seen[static_cast<std::size_t>(state)];
        // The trigger was consumed by the transition into the drawn animation.
        EXPECT_FALSE(c->anim->IsTriggerSet("ChangeState"));
        const auto& slots = c->CurSkinnedMesh->SharedMaterials;
        // Fatal for the same reason: slots 0 to 2 are read below.
        ASSERT_EQ(slots.size(), 3u);
        EXPECT_TRUE(Holds(c->DifferentSkins, slots[0])) << slots[0]->Name;
        EXPECT_TRUE(Holds(c->DifferentShirt, slots[1])) << slots[1]->Name;
        EXPECT_TRUE(Holds(c->DifferentPants, slots[2])) << slots[2]->Name;
    }
    for (int s = 0; s < 4; ++s) {
        EXPECT_GT(seen[static_cast<std::size_t>(s)], 0) << "no member plays animation " << s;
    }
    // The crowd keeps its animations through a fight's states.
    const std::vector<Look> before = Crowd(fight);
    for (GameState state : {GameState::Countdown, GameState::Victory, GameState::Defeat, GameState::Calm}) {
        GameController::OnGameStateChanged.Raise(state);
    }
    fight.Step(5);
    EXPECT_EQ(Crowd(fight), before);
}

TEST(Crowd, TheAnimatorPlaysTheAnimationOfEachStateValue) {
    FightWorld fight;
    Animator* anim = fight.GetWorld().FindComponents<CitizenController>().front()->anim;
    const char* names[] = {"Idle", "Cheer", "Clap", "Disappointment"};
    // The values jump about and end with 2 twice, so asking for the animation that is already
    // playing is covered as well.
    for (int state : {1, 3, 0, 2, 2}) {
        anim->ChangeState(state);
        fight.Step();
        EXPECT_EQ(anim->CurrentStateName(), names[state]) << state;
        EXPECT_TRUE(anim->UnboundCurves().empty());
    }
}

TEST(Crowd, DrawsTheAnimationThenSkinShirtAndTrousersInThatOrder) {
    FightWorld fight;
    World& world = fight.GetWorld();
    // Lists of different lengths, so draws taken out of order land on other entries.
    auto list = [](const std::string& name, int count) {
        std::vector<std::shared_ptr<Material>> out;
        for (int i = 0; i < count; ++i) {
            out.push_back(std::make_shared<Material>());
            // The name holds both list and index, such as Shirt4, so a material from the wrong
            // list cannot pass for the right one.
            out.back()->Name = name + std::to_string(i);
        }
        return out;
    };
    // The template itself must stay undressed. The loop checks after each Instantiate that its
    // renderer still has no materials.
    SceneObject* prototype = world.CreateTemplate("Citizen");
    auto* citizen = prototype->AddComponent<CitizenController>();
    citizen->anim = prototype->AddComponent<Animator>();
    citizen->CurSkinnedMesh = world.CreateObject("Body", prototype)->AddComponent<Renderer>();
    citizen->DifferentSkins = list("Skin", 3);
    citizen->DifferentShirt = list("Shirt", 7);
    citizen->DifferentPants = list("Pants", 5);

    for (std::uint64_t seed : {1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u}) {
        Random::SetSeed(seed);
        const int state = Random::Range(0, 4);
        // A braced list evaluates its elements from left to right, so these three draws surely
        // happen as skin, shirt, trousers. As arguments of an ordinary function call their order
        // would not be fixed.
        const std::vector<std::string> expected{"Skin" + std::to_string(Random::Range(0, 3)),
                                                "Shirt" + std::to_string(Random::Range(0, 7)),
                                                "Pants" + std::to_string(Random::Range(0, 5))};
        // The prediction used up four draws, so the stream is put back before the member makes its
        // own.
        Random::SetSeed(seed);
        SceneObject* member = world.Instantiate(*prototype);
        auto* copy = member->GetComponent<CitizenController>();
        EXPECT_EQ(copy->anim->GetInteger("State"), state) << seed;
        // No frame has run since Instantiate and this animator has no controller loaded, so the
        // trigger is still waiting here.
        EXPECT_TRUE(copy->anim->IsTriggerSet("ChangeState"));
        std::vector<std::string> names;
        for (const auto& m : copy->CurSkinnedMesh->SharedMaterials) {
            names.push_back(m->Name);
        }
        EXPECT_EQ(names, expected) << seed;
        EXPECT_NE(copy->CurSkinnedMesh, citizen->CurSkinnedMesh); // the copy dresses its own mesh
        EXPECT_TRUE(citizen->CurSkinnedMesh->SharedMaterials.empty());
    }
}

TEST(Crowd, TheSameSeedGivesTheSameCrowd) {
    std::vector<Look> first, again, other;
    {
        FightWorld fight(5);
        first = Crowd(fight);
    }
    {
        FightWorld fight(5);
        again = Crowd(fight);
    }
    {
        FightWorld fight(6);
        other = Crowd(fight);
    }
    EXPECT_EQ(first, again);
    // A chance match is not to be expected: twelve members with four animations already allow 4^12
    // = 16,777,216 different crowds, before materials are counted.
    EXPECT_NE(first, other);
}

} // namespace
} // namespace ringside
