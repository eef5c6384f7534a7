#include "platform/engine/Camera.h"
#include "platform/engine/World.h"

#include <cmath>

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

// The window draws through the same perspective, so a point's place on the screen is what the
// player sees there (numbers pinned to a body rely on it).
TEST(Camera, WorldPointsLandWhereThePerspectiveShowsThem) {
    World world;
    world.SetScreenSize(540, 960);
    SceneObject* eye = world.CreateObject("Eye");
    eye->GetTransform().LocalPosition = Vector3{0.0f, 1.0f, -5.0f};
    auto* camera = eye->AddComponent<Camera>();
    camera->Main = true;
    const float tanHalfX = std::tan(25.0f * 3.14159265f / 180.0f); // half of the 50 degree width
    struct Case {
        Vector3 World;
        bool Seen;
        Vector2 Screen;
    };
    const Case cases[] = {
        {{0.0f, 1.0f, 0.0f}, true, {270.0f, 480.0f}},                            // straight ahead: the centre
        {{5.0f * tanHalfX, 1.0f, 0.0f}, true, {540.0f, 480.0f}},                 // on the edge of the field
        {{-2.5f * tanHalfX, 1.0f, 0.0f}, true, {135.0f, 480.0f}},                // half way to the left edge
        {{0.0f, 1.0f + 5.0f * tanHalfX, 0.0f}, true, {270.0f, 480.0f + 270.0f}}, // square pixels
        {{0.0f, 1.0f, -6.0f}, false, {}},                                        // behind the camera
    };
    for (const Case& c : cases) {
        Vector2 screen;
        ASSERT_EQ(camera->WorldToScreenPoint(c.World, screen), c.Seen) << c.World.x << " " << c.World.y;
        if (c.Seen) {
            EXPECT_NEAR(screen.x, c.Screen.x, 0.05f) << c.World.x << " " << c.World.y;
            EXPECT_NEAR(screen.y, c.Screen.y, 0.05f) << c.World.x << " " << c.World.y;
        }
    }
    // Turned half right, what was on the right edge comes to the centre.
    eye->GetTransform().SetLocalEulerAngles({0.0f, 25.0f, 0.0f});
    Vector2 screen;
    ASSERT_TRUE(camera->WorldToScreenPoint({5.0f * tanHalfX, 1.0f, 0.0f}, screen));
    EXPECT_NEAR(screen.x, 270.0f, 0.05f);
}

} // namespace
} // namespace ringside
