/*
 * Checks how a camera rig moves between set poses and how shake requests reach an animator. The
 * fixture builds a one-scene world and keeps plain pointers to the objects in it. Each test
 * requests a move, then ticks the world in frames of 1/60 s, so a pose can be compared at an exact
 * fraction of the 18 frames that a move takes.
 */
#include "platform/engine/World.h"
#include "presentation/CameraContoller.h"
#include "presentation/WorldCameraAnimController.h"

#include <gtest/gtest.h>

namespace ringside {
namespace {

class CameraDirector : public ::testing::Test {
protected:
    void SetUp() override {
        // The poses are set inside the scene builder because the first test expects the rig at the
        // default pose right after loading, before any tick.
        world_.RegisterScene("Camera", [this](World& w) {
            rig_ = &w.CreateObject("rig")->GetTransform();
            director_ = w.CreateObject("director")->AddComponent<CameraContoller>();
            director_->CameraAnimParent = rig_;
            director_->DefaultCameraPos = {0, 2, -5};
            director_->DefaultCameraRot = {10, -10, 0};
            director_->CharacterCameraPos = {-1, 2, -2};
            director_->CharacterCameraRot = {10, 20, 0};
            director_->PlayerWinPos = {3, 1, 0};
            director_->PlayerWinRot = {0, 90, 0};
            shaker_ = w.CreateObject("shake")->AddComponent<WorldCameraAnimController>();
        });
        world_.LoadFirstScene("Camera");
    }
    void Step(int frames) {
        for (int i = 0; i < frames; ++i) {
            world_.Tick(1.0 / 60.0);
        }
    }

    World world_;
    Transform* rig_ = nullptr;
    CameraContoller* director_ = nullptr;
    WorldCameraAnimController* shaker_ = nullptr;
};

TEST_F(CameraDirector, StartsAtTheDefaultPoseAndTheLastRequestWins) {
    EXPECT_EQ(rig_->LocalPosition, (Vector3{0, 2, -5}));
    director_->WindCameraToVictory();
    director_->WindCameraToCharacter(); // same frame: this one runs
    Step(18);                           // 0.3 s
    EXPECT_EQ(rig_->LocalPosition, director_->CharacterCameraPos);
    // Thirty more frames would bring out the victory move if the earlier request had only been put
    // off and not replaced.
    Step(30);
    EXPECT_EQ(rig_->LocalPosition, director_->CharacterCameraPos);
}

TEST_F(CameraDirector, AMoveRequestedHalfWayStartsFromTheHalfWayPose) {
    director_->WindCameraToCharacter();
    Step(9);
    const Vector3 halfWay = rig_->LocalPosition;
    ASSERT_NE(halfWay, director_->DefaultCameraPos);
    ASSERT_NE(halfWay, director_->CharacterCameraPos);
    director_->WindCameraToVictory();
    Step(1);
    // One frame of out-quad from the half-way pose, not from the default pose.
    const float t = 1.0f - (1.0f - 1.0f / 18.0f) * (1.0f - 1.0f / 18.0f);
    // At frame 9 x is about -0.75. With t = 1 - (17/18)^2, about 0.108, one frame towards 3 gives
    // -0.75 + 3.75 x 0.108, about -0.345; a start from the default x of 0 would give 0.324.
    EXPECT_NEAR(rig_->LocalPosition->x, halfWay.x + (director_->PlayerWinPos.x - halfWay.x) * t, 1e-4f);
    Step(17);
    EXPECT_EQ(rig_->LocalPosition, director_->PlayerWinPos);
}

TEST_F(CameraDirector, AnglesTurnAsPlainNumbersWithoutWrapping) {
    director_->WindCameraToCharacter();
    Step(18);
    rig_->SetLocalEulerAngles({10, 350, 0}); // reads back as 350
    director_->WindCameraToDefault();        // to -10: a turn through 360 degrees of numbers
    Step(9);
    const float y = rig_->LocalEulerAngles().y;
    // Half-way (out-quad at 0.5 of the time is 0.75 of the way) from 350 towards -10 is 80.
    EXPECT_NEAR(y, 350.0f - 360.0f * 0.75f, 0.5f);
    Step(9);
    EXPECT_NEAR(rig_->LocalEulerAngles().y, 350.0f, 0.01f); // -10 reads back as 350
}

TEST_F(CameraDirector, ToNormalInstantDoesNotStopAMove) {
    director_->WindCameraToVictory();
    Step(5);
    // The running move sets the pose again from its own start and target, so this jump lasts only
    // until the next step. After 5 + 13 = 18 frames the rig is at the victory pose all the same.
    director_->ToNormalInstant();
    EXPECT_EQ(rig_->LocalPosition, director_->DefaultCameraPos);
    Step(13);
    EXPECT_EQ(rig_->LocalPosition, director_->PlayerWinPos);
}

TEST_F(CameraDirector, ShakesWithoutAnAnimatorDoNothing) {
    shaker_->ShakeSmall();
    shaker_->CameraToLeft();
    auto* animator = shaker_->Object().AddComponent<Animator>();
    shaker_->CameraAnim = animator;
    shaker_->ShakeBossAppear();
    EXPECT_TRUE(animator->IsTriggerSet("BossAppear"));
    // The shake asked for before the animator was attached is dropped, not kept for later.
    EXPECT_FALSE(animator->IsTriggerSet("SmallShake"));
}

} // namespace
} // namespace ringside
