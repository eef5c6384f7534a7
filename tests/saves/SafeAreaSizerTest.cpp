#include "saves/SafeAreaSizer.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/World.h"
#include "platform/services/Device.h"
#include "support/FightWorld.h"

#include <gtest/gtest.h>

#include <string>

namespace ringside::testing {
namespace {

TEST(SafeAreaSizer, TallScreensTakeTheFixedTopAndOnlyTheTopEdgeMoves) {
    struct Case {
        int Width, Height;
        float Aspect;
        bool Tall;
    };
    for (const Case c :
         {Case{1080, 1920, 1.78f, false}, Case{1080, 2160, 2.0f, false}, Case{1440, 2960, 2.06f, false},
          Case{1080, 2232, 2.07f, true}, Case{1080, 2340, 2.17f, true}, Case{1170, 2532, 2.16f, true},
          // 2.125 exactly: the half goes to the even hundredth.
          Case{1024, 2176, 2.12f, true}}) {
        SCOPED_TRACE(::testing::Message() << c.Width << " x " << c.Height);
        World world;
        world.SetScreenSize(c.Width, c.Height);
        SafeAreaSizer* sizer = nullptr;
        RectTransform* rect = nullptr;
        // Built as a scene, so the fields are set before the creation hook measures the screen.
        world.RegisterScene("Scene", [&](World& w) {
            SceneObject* panel = w.CreateObject("Panel");
            rect = panel->AddComponent<RectTransform>();
            rect->SetStretched(10.0f, 20.0f, 30.0f, 40.0f);
            sizer = panel->AddComponent<SafeAreaSizer>();
            sizer->TargetToFix = rect;
            sizer->TopValueNormal = 5;
            sizer->TopValueFixed = 120;
        });
        world.LoadFirstScene("Scene");
        EXPECT_EQ(sizer->ScreenAspect, c.Aspect);
        EXPECT_EQ(rect->OffsetMax.y, c.Tall ? -120.0f : -5.0f);
        EXPECT_EQ(rect->OffsetMax.x, -30.0f);
        EXPECT_EQ(rect->OffsetMin.x, 10.0f);
        EXPECT_EQ(rect->OffsetMin.y, 20.0f);
    }
}

// A phone that reports a notch of `Inset` pixels at the top of every screen and a home indicator of
// `BottomInset` pixels at the bottom.
class NotchedDevice : public Device {
public:
    float Inset = 0.0f;
    float BottomInset = 0.0f;
    Rect SafeArea(int screenWidth, int screenHeight) const override {
        return Rect{{0.0f, BottomInset},
                    {static_cast<float>(screenWidth), static_cast<float>(screenHeight) - Inset}};
    }
};

// The real fight scene rebuilt on a phone screen: on a tall one the top bar moves below the notch
// (the device's, or a status bar's worth when the device reports none); the bottom row rises above the
// home indicator the device reports, and stays where it is when there is none.
TEST(SafeAreaSizer, TheTopBarClearsTheNotchOfTallScreensAndTheBottomRowTheHomeIndicator) {
    struct Case {
        int Height;
        float ReportedInset;
        float ExpectedShift;
        float ReportedBottom = 0.0f;
    };
    for (const Case c : {Case{1920, 150.0f, 0.0f}, Case{2340, 150.0f, 150.0f}, Case{2340, 0.0f, 110.0f},
                         Case{2340, 150.0f, 150.0f, 102.0f}, Case{1920, 0.0f, 0.0f, 60.0f}}) {
        SCOPED_TRACE(::testing::Message() << "1080 x " << c.Height << ", notch " << c.ReportedInset
                                          << ", home indicator " << c.ReportedBottom);
        NotchedDevice device;
        device.Inset = c.ReportedInset;
        device.BottomInset = c.ReportedBottom;
        {
            FightWorld fight;
            World& world = fight.GetWorld();
            auto top = [&](const char* name) {
                return world.Find(name)->GetComponent<RectTransform>()->WorldRect().Max.y;
            };
            auto bottom = [&](const char* name) {
                return world.Find(name)->GetComponent<RectTransform>()->WorldRect().Min.y;
            };
            // Measured on the reference screen of a device without insets, against the top.
            const float hpBelowTop = 1920.0f - top("PlayerHP");
            const float levelBelowTop = 1920.0f - top("LevelText");
            const float tapBottom = bottom("TapToPlay");
            const float settingsBottom = bottom("SettingsButton");
            const float phraseBottom = bottom("PerfectPhrase");

            Device::Install(&device);
            world.SetScreenSize(1080, c.Height);
            world.RequestScene("Game");
            fight.Step(2);
            const float screenTop = static_cast<float>(c.Height);
            EXPECT_FLOAT_EQ(screenTop - top("PlayerHP"), hpBelowTop + c.ExpectedShift);
            EXPECT_FLOAT_EQ(screenTop - top("LevelText"), levelBelowTop + c.ExpectedShift);
            EXPECT_FLOAT_EQ(bottom("TapToPlay"), tapBottom + c.ReportedBottom);
            EXPECT_FLOAT_EQ(bottom("SettingsButton"), settingsBottom + c.ReportedBottom);
            EXPECT_FLOAT_EQ(bottom("PerfectPhrase"), phraseBottom + c.ReportedBottom);
        }
        Device::Install(nullptr);
    }
}

} // namespace
} // namespace ringside::testing
