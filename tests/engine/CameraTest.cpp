#include "platform/engine/Camera.h"
#include "platform/engine/World.h"

#include <gtest/gtest.h>

namespace ringside {
namespace {

TEST(Camera, TheMainCameraIsTheLatestActiveOneMarkedMain) {
    World world;
    world.CreateObject("UICamera")->AddComponent<Camera>(); // not marked: never the view
    EXPECT_EQ(Camera::MainOf(world), nullptr);

    SceneObject* rig = world.CreateObject("Rig");
    auto* first = rig->AddComponent<Camera>();
    first->Main = true;
    EXPECT_EQ(Camera::MainOf(world), first);
    auto* second = world.CreateObject("Close-up")->AddComponent<Camera>();
    second->Main = true;
    EXPECT_EQ(Camera::MainOf(world), second);

    second->SetEnabled(false);
    EXPECT_EQ(Camera::MainOf(world), first);
    rig->SetShown(false);
    EXPECT_EQ(Camera::MainOf(world), nullptr) << "a hidden camera is not in use";
    rig->SetShown(true);
    EXPECT_EQ(Camera::MainOf(world), first);

    World other;
    EXPECT_EQ(Camera::MainOf(other), nullptr) << "another world's camera";
    world.Destroy(rig);
    world.Tick(1.0 / 60);
    EXPECT_EQ(Camera::MainOf(world), nullptr);
}

} // namespace
} // namespace ringside
