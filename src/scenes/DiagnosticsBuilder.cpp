#include "scenes/DiagnosticsBuilder.h"

#include "diagnostics/DeveloperMode.h"
#include "diagnostics/DeviceTimeBatteryChecker.h"
#include "diagnostics/FPSMeterNative.h"
#include "diagnostics/LogOutputInitializer.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/Image.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/TextLabel.h"
#include "platform/engine/World.h"
#include "scenes/InterfaceParts.h"

namespace ringside {
namespace {

using namespace ui;

TextLabel* SmallText(SceneObject* o, TextAlignment alignment) {
    TextLabel* label = Text(o, "", 30.0f, {0.85f, 0.85f, 0.9f, 0.8f}, alignment);
    label->Bold = false;
    return label;
}

} // namespace

void BuildDiagnostics(World& world) {
    world.CreateObject("LogOutputInitializer")->AddComponent<LogOutputInitializer>();
}

void BuildDiagnosticsOverlays(World& world) {
    BuildDiagnostics(world);
    // Small and in the bottom corners, clear of the console's button in the middle.
    SceneObject* canvas = Full(world, "DiagnosticsCanvas", nullptr);
    canvas->AddComponent<Canvas>()->SortOrder = 100;
    // Built and wired either way; a player's game only keeps them off the screen.
    canvas->SetShown(DeveloperMode::IsOn());

    SceneObject* fps = Box(world, "FPSMeter", canvas, {0.0f, 0.0f}, {80.0f, 30.0f}, {140.0f, 40.0f});
    fps->AddComponent<FPSMeterNative>()->text = SmallText(fps, TextAlignment::Left);

    SceneObject* device =
        Box(world, "DeviceTimeBattery", canvas, {1.0f, 0.0f}, {-110.0f, 30.0f}, {200.0f, 40.0f});
    auto* checker = device->AddComponent<DeviceTimeBatteryChecker>();
    checker->TimeText = SmallText(
        Box(world, "DeviceTime", device, {0.0f, 0.5f}, {45.0f, 0.0f}, {90.0f, 40.0f}), TextAlignment::Left);
    SceneObject* gauge = Box(world, "Battery", device, {1.0f, 0.5f}, {-45.0f, 0.0f}, {80.0f, 26.0f});
    Paint(gauge, {0.2f, 0.2f, 0.22f, 0.7f});
    // The fill's horizontal scale is the battery level (it shrinks about its centre).
    SceneObject* fill = Box(world, "BatteryFill", gauge, {0.5f, 0.5f}, {0.0f, 0.0f}, {76.0f, 20.0f});
    Paint(fill, {0.75f, 0.8f, 0.75f, 0.8f});
    checker->BatteryFilling = &fill->GetTransform();
}

} // namespace ringside
