/*
 * Checks that the console button, the frame rate, the clock, the battery gauge and the developer
 * key's panel appear only when the developer setting is on. WaitingScreen starts a fight world on
 * a folder with or without a settings.json, lets it run, and returns a Screen snapshot that the
 * first two tests compare. The last test runs the program itself through RunGame and judges its
 * exit status and output.
 */
#include "diagnostics/DeveloperMode.h"
#include "platform/engine/ImmediateGui.h"
#include "platform/engine/TextLabel.h"
#include "platform/services/Settings.h"
#include "support/FightWorld.h"
#include "support/GameRun.h"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace ringside {
namespace {

using testing::FightWorld;
using testing::RunGame;
using testing::TempFolder;

// Counts what the immediate-mode pass draws.
class CountingGui : public HeadlessGui {
public:
    std::vector<std::string> Buttons;
    int Boxes = 0;
    bool Button(const GuiRect&, const std::string& caption) override {
        Buttons.push_back(caption);
        // Never reports a click, so drawing the button cannot open the panel by itself and any box
        // drawn later comes from the key.
        return false;
    }
    void Box(const GuiRect&) override { ++Boxes; }
};

struct Screen {
    bool FrameRateShown = false;
    std::string FrameRate;
    bool ClockShown = false;
    bool BatteryShown = false;
    std::vector<std::string> Buttons;
    int PanelBoxesAfterKey = 0;
};

// The waiting screen of the real game after half a second, with settings.json holding `setting`.
Screen WaitingScreen(const std::optional<std::string>& setting) {
    const std::string folder = TempFolder("developer-mode");
    if (setting) {
        // The temporary stream closes at the end of this statement, so the file is complete before
        // FightWorld gets the folder. The value is written without escaping, so it must hold no
        // quotes or backslashes.
        std::ofstream(folder + "/" + Settings::FileName)
            << R"({")" << DeveloperMode::SettingName << R"(": ")" << *setting << R"("})";
    }
    FightWorld fight(1, folder);
    fight.Step(30);
    World& world = fight.GetWorld();
    Screen screen;
    const SceneObject* fps = world.Find("FPSMeter");
    screen.FrameRateShown = fps && fps->IsVisibleInScene();
    // A missing meter and a blank label both give an empty string, so this field alone cannot tell
    // them apart.
    screen.FrameRate = fps ? fps->GetComponent<TextLabel>()->Text : "";
    screen.ClockShown = world.Find("DeviceTime") && world.Find("DeviceTime")->IsVisibleInScene();
    screen.BatteryShown = world.Find("BatteryFill") && world.Find("BatteryFill")->IsVisibleInScene();
    CountingGui gui;
    ImmediateLayer::Draw(gui);
    screen.Buttons = gui.Buttons;
    ImmediateLayer::ConsoleKey.Raise(); // the developer key
    // A fresh counter keeps the first pass out of the box count, which covers just the pass after
    // the key was raised.
    CountingGui afterKey;
    ImmediateLayer::Draw(afterKey);
    screen.PanelBoxesAfterKey = afterKey.Boxes;
    return screen;
}

TEST(DeveloperMode, APlayerSeesNoConsoleButtonFrameRateClockOrBattery) {
    // A missing setting must act exactly like an explicit "off"; the trace names the case that
    // failed.
    for (const std::optional<std::string>& setting :
         {std::optional<std::string>{}, std::optional<std::string>{"off"}}) {
        SCOPED_TRACE(setting.value_or("absent"));
        const Screen screen = WaitingScreen(setting);
        EXPECT_FALSE(screen.FrameRateShown);
        EXPECT_EQ(screen.FrameRate, "");
        EXPECT_FALSE(screen.ClockShown);
        EXPECT_FALSE(screen.BatteryShown);
        EXPECT_TRUE(screen.Buttons.empty());
        EXPECT_EQ(screen.PanelBoxesAfterKey, 0);
    }
}

TEST(DeveloperMode, OnShowsTheConsoleButtonAndTheOverlays) {
    const Screen screen = WaitingScreen("true");
    EXPECT_TRUE(screen.FrameRateShown);
    EXPECT_EQ(screen.FrameRate, "60");
    EXPECT_TRUE(screen.ClockShown);
    EXPECT_TRUE(screen.BatteryShown);
    EXPECT_EQ(screen.Buttons, std::vector<std::string>{"show console"});
    EXPECT_EQ(screen.PanelBoxesAfterKey, 1); // the key opens the panel
}

TEST(DeveloperMode, TheFlagTurnsItOnAndAValueThatIsNoSwitchStopsStartUp) {
    const std::string help = RunGame("--help").Output;
    EXPECT_NE(help.find("--developer"), std::string::npos) << help;

    const std::string folder = TempFolder("developer-mode-bad");
    std::ofstream(folder + "/" + Settings::FileName) << R"({"developer_mode": "sometimes"})";
    const testing::GameRun bad = RunGame("--headless --seconds 1 --data-dir " + folder);
    EXPECT_EQ(bad.Status, 2) << bad.Output;
    EXPECT_NE(bad.Output.find("setting \"developer_mode\" of " + folder), std::string::npos) << bad.Output;
    EXPECT_NE(bad.Output.find("expected true or false, got \"sometimes\""), std::string::npos) << bad.Output;
    // The command line wins over the file for this run.
    const testing::GameRun flagged = RunGame("--headless --seconds 1 --developer --data-dir " + folder);
    // The folder still holds the value that stopped the previous run, so status 0 shows that the
    // flag was used in its place.
    EXPECT_EQ(flagged.Status, 0) << flagged.Output;
}

} // namespace
} // namespace ringside
