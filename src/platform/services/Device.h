#pragma once

#include <ctime>

namespace ringside {

// The phone itself: vibration, battery and clock. This base records vibrations and reports a full
// battery (headless, desktop without a battery); a backend may report the real values.
class Device {
public:
    virtual ~Device() = default;
    virtual void Vibrate() { ++vibrations_; }
    // In [0, 1]; 1 when unknown.
    virtual float BatteryLevel() const { return 1.0f; }
    virtual std::tm LocalTime() const;
    int VibrationCount() const { return vibrations_; }

    static Device& Current();
    static void Install(Device* device);

private:
    int vibrations_ = 0;
};

} // namespace ringside
