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
#include "scenes/DiagnosticsLayout.h"
#include "scenes/InterfaceParts.h"

namespace ringside {
namespace {

using namespace ui;

TextLabel* SmallText(SceneObject* o, const DiagnosticsLayout& l, TextAlignment alignment) {
    TextLabel* label = Text(o, "", l.TextSize, l.TextColor, alignment);
    label->Bold = false;
    return label;
}

} // namespace

void BuildDiagnostics(World& world) {
    world.CreateObject("LogOutputInitializer")->AddComponent<LogOutputInitializer>();
}

void BuildDiagnosticsOverlays(World& world, const DiagnosticsLayout& l) {
    BuildDiagnostics(world);
    // Small and in the bottom corners, clear of the console's button in the middle.
    SceneObject* canvas = Full(world, "DiagnosticsCanvas", nullptr);
    canvas->AddComponent<Canvas>()->SortOrder = 100;
    // Built and wired either way; a player's game only keeps them off the screen.
    canvas->SetShown(DeveloperMode::IsOn());

    SceneObject* fps = Box(world, "FPSMeter", canvas, l.FpsMeter);
    fps->AddComponent<FPSMeterNative>()->text = SmallText(fps, l, TextAlignment::Left);

    SceneObject* device = Box(world, "DeviceTimeBattery", canvas, l.Device);
    auto* checker = device->AddComponent<DeviceTimeBatteryChecker>();
    checker->TimeText = SmallText(Box(world, "DeviceTime", device, l.Time), l, TextAlignment::Left);
    SceneObject* gauge = Box(world, "Battery", device, l.Battery);
    Paint(gauge, l.BatteryColor);
    // The fill's horizontal scale is the battery level (it shrinks about its centre).
    SceneObject* fill = Box(world, "BatteryFill", gauge, l.BatteryFill);
    Paint(fill, l.BatteryFillColor);
    checker->BatteryFilling = &fill->GetTransform();
}

} // namespace ringside
