#include "support/FightWorld.h"

#include "platform/engine/Animator.h"
#include "platform/engine/Component.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/World.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <typeinfo>
#include <vector>

namespace ringside {
namespace {

std::string PathOf(const SceneObject& object) {
    return object.Parent() ? PathOf(*object.Parent()) + "/" + object.Name() : object.Name();
}

// What a build made, in creation order: each component's object, class and the system lists it is
// in, and which animation curves found nothing to drive. (Places are left out: animators and the
// game's random stream move things on by the time a build is compared.)
std::vector<std::string> Built(World& world) {
    std::vector<std::string> out;
    for (Component* c : world.FindComponents<Component>()) {
        std::string line =
            PathOf(c->Object()) + " " + typeid(*c).name() + " kinds " + std::to_string(c->Kinds());
        if (auto* animator = dynamic_cast<Animator*>(c)) {
            for (const std::string& curve : animator->UnboundCurves()) {
                line += " unbound " + curve;
            }
        }
        out.push_back(std::move(line));
    }
    return out;
}

// The second build of the fight scene in a run finds what it already knows (each class's system
// lists, each animation path's object) from the first, and must make the same scene.
TEST(SceneRebuild, BuildingTheFightSceneAgainInTheSameRunMakesTheSameObjects) {
    testing::FightWorld fight;
    World& world = fight.GetWorld();
    const std::vector<std::string> first = Built(world);
    ASSERT_GT(first.size(), 1000u);

    world.RequestScene(world.ActiveSceneName());
    fight.Step(2); // the same two frames as the first build: the change, then the first frame
    const std::vector<std::string> second = Built(world);

    ASSERT_EQ(second.size(), first.size());
    for (std::size_t i = 0; i < first.size(); ++i) {
        ASSERT_EQ(second[i], first[i]) << "component " << i;
    }
}

} // namespace
} // namespace ringside
