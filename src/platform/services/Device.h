#pragma once

#include "platform/engine/RectTransform.h"

#include <ctime>

namespace ringside {

// The phone itself: vibration, battery, clock and safe area. This base records vibrations and reports
// a full battery and no notch (headless, desktop without a battery); a backend may report the real values.
class Device {
public:
    virtual ~Device() = default;
    virtual void Vibrate() { ++vibrations_; }
    // In [0, 1]; 1 when unknown.
    virtual float BatteryLevel() const { return 1.0f; }
    virtual std::tm LocalTime() const;
    // The part of a screen of this size (pixels, origin bottom-left, y up) that no notch, rounded
    // corner or status bar covers; the whole screen here.
    virtual Rect SafeArea(int screenWidth, int screenHeight) const;
    int VibrationCount() const { return vibrations_; }
    // Whether the player can see the device's files: a browser keeps the game's data in its own
    // storage, so what the game tells of it names no path.
    virtual bool ShowsFilePaths() const { return true; }

    static Device& Current();
    static void Install(Device* device);

private:
    int vibrations_ = 0;
};

} // namespace ringside
