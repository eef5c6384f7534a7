/*
 * Polls the device clock and battery in an endless sequence begun at start, and copies them to
 * whichever display elements are set.
 */
#include "diagnostics/DeviceTimeBatteryChecker.h"

#include "platform/engine/TextLabel.h"
#include "platform/engine/Transform.h"
#include "platform/services/Device.h"

#include <cstdio>

namespace ringside {

void DeviceTimeBatteryChecker::OnStart() {
    StartSequence(RefreshLoop());
}

// Refreshing before the wait shows values at once instead of after a quarter second.
Sequence DeviceTimeBatteryChecker::RefreshLoop() {
    for (;;) {
        Refresh();
        co_await Seconds(0.25);
    }
}

void DeviceTimeBatteryChecker::Refresh() {
    const Device& device = Device::Current();
    const std::tm now = device.LocalTime();
    // The device's short time format: 24-hour hours and minutes.
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d", now.tm_hour, now.tm_min);
    CurrentDeviceTime = text;
    if (TimeText) {
        TimeText->Text = CurrentDeviceTime;
    }
    CurrentBatteryLevel = device.BatteryLevel();
    if (BatteryFilling) {
        const Vector3 scale = BatteryFilling->LocalScale;
        // Only the width follows the charge: 0.4 shrinks the fill to x = 0.4 and keeps y and z.
        BatteryFilling->LocalScale = {CurrentBatteryLevel, scale.y, scale.z};
        blSc = BatteryFilling->LocalScale;
    }
}

} // namespace ringside
