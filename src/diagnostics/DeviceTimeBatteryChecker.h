#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Sequence.h"

#include <string>

namespace ringside {

class TextLabel;
class Transform;

// Shows the device clock and a battery gauge, refreshed every 0.25 s of scaled game time.
class DeviceTimeBatteryChecker : public Component {
public:
    std::string CurrentDeviceTime;
    float CurrentBatteryLevel = 1.0f; // as the platform reports it, 1 = full
    TextLabel* TimeText = nullptr;
    Transform* BatteryFilling = nullptr;
    Vector3 blSc; // the scale last given to the fill

protected:
    void OnStart() override;

private:
    Sequence RefreshLoop();
    void Refresh();
};

} // namespace ringside
