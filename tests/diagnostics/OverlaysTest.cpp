/*
 * Tests two overlays on hand-stepped worlds: the frame rate label and the device clock with its
 * battery gauge. The meter is given chosen frame lengths and its text is compared. The clock and
 * gauge read a FakeDevice installed as the global Device, and the tests count frames until a new
 * level shows up.
 */
#include "diagnostics/DeviceTimeBatteryChecker.h"
#include "diagnostics/FPSMeterNative.h"
#include "platform/engine/TextLabel.h"
#include "platform/engine/World.h"
#include "platform/services/Device.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ringside {
namespace {

TEST(FPSMeterNative, ShowsTheTruncatedRateOfTheUnscaledFrameTime) {
    struct Case {
        double Seconds;
        std::string Shown;
    };
    // The rate is cut, not rounded: 1 / 0.15 is 6.67 and shows "6". A one-second frame counts as a
    // third of a second and shows "3".
    const std::vector<Case> cases = {
        {1.0 / 59.5, "59"},
        {1.0 / 60.0, "60"},
        {1.0 / 30.0, "30"},
        {0.15, "6"},
        {1.0, "3"} /* clamped to 1/3 s */,
    };
    World world;
    world.SetTargetFrameRate(30);
    SceneObject* o = world.CreateObject("FPS");
    auto* label = o->AddComponent<TextLabel>();
    auto* meter = o->AddComponent<FPSMeterNative>();
    meter->text = label;
    // Adding the meter has already raised the target from 30 to 60, before any frame has run.
    EXPECT_EQ(world.TargetFrameRate(), 60);
    world.SetTimeScale(0.2f); // slow motion does not change the real frame rate
    for (const Case& c : cases) {
        world.Tick(c.Seconds);
        EXPECT_EQ(label->Text, c.Shown) << c.Seconds;
    }
    world.Tick(0.0); // a paused window: the last number stays
    EXPECT_EQ(label->Text, "3");
    meter->text = nullptr; // the label may be absent
    world.Tick(1.0 / 60.0);
}

class FakeDevice : public Device {
public:
    float Level = 0.4f;
    std::tm Now{};
    float BatteryLevel() const override { return Level; }
    std::tm LocalTime() const override { return Now; }
};

class DeviceOverlay : public ::testing::Test {
protected:
    void SetUp() override {
        device_.Now.tm_hour = 9;
        device_.Now.tm_min = 5;
        Device::Install(&device_);
        SceneObject* o = world_.CreateObject("DeviceTimeBattery");
        checker_ = o->AddComponent<DeviceTimeBatteryChecker>();
        checker_->TimeText = o->AddComponent<TextLabel>();
        fill_ = world_.CreateObject("Fill", o);
        // Three different values show that the battery level replaces just the x scale and leaves
        // y and z alone.
        fill_->GetTransform().LocalScale = {1.0f, 0.5f, 2.0f};
        checker_->BatteryFilling = &fill_->GetTransform();
    }
    void TearDown() override {
        // The world goes first, so the checker is gone before the device it reads is uninstalled.
        // The device is a member of the fixture and must not stay installed after it.
        world_.Clear();
        Device::Install(nullptr);
    }
    // Frames until the shown battery level changes, after setting a new one.
    int FramesUntilRefresh(float level) {
        device_.Level = level;
        for (int frames = 1; frames <= 1000; ++frames) {
            world_.Tick(1.0 / 60.0);
            if (checker_->CurrentBatteryLevel == level) {
                return frames;
            }
        }
        return -1;
    }

    FakeDevice device_;
    World world_;
    DeviceTimeBatteryChecker* checker_ = nullptr;
    SceneObject* fill_ = nullptr;
};

TEST_F(DeviceOverlay, ShowsTheClockAndScalesTheGaugeWhenTheSceneStarts) {
    world_.Tick(1.0 / 60.0);
    EXPECT_EQ(checker_->CurrentDeviceTime, "09:05");
    EXPECT_EQ(checker_->TimeText->Text, "09:05");
    EXPECT_EQ(fill_->GetTransform().LocalScale, (Vector3{0.4f, 0.5f, 2.0f}));
    EXPECT_EQ(checker_->blSc, (Vector3{0.4f, 0.5f, 2.0f}));
    device_.Now.tm_hour = 23;
    device_.Now.tm_min = 59;
    // Called for its frames alone: the clock text is renewed together with the battery level.
    FramesUntilRefresh(0.9f);
    EXPECT_EQ(checker_->TimeText->Text, "23:59");
}

TEST_F(DeviceOverlay, RefreshesEveryQuarterSecondOfScaledTime) {
    world_.Tick(1.0 / 60.0);
    EXPECT_EQ(FramesUntilRefresh(0.7f), 15); // 0.25 s at 1/60 s a frame
    // Counting starts right after the previous refresh, so this measures one whole interval.
    EXPECT_EQ(FramesUntilRefresh(0.6f), 15);
    world_.SetTimeScale(0.2f); // slow motion slows the refresh five-fold
    // A frame now advances scaled time by 0.2 / 60 s, and 0.25 s takes 75 of them.
    EXPECT_EQ(FramesUntilRefresh(0.5f), 75);
}

} // namespace
} // namespace ringside
