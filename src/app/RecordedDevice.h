#pragma once

#include "platform/services/Device.h"

namespace ringside {

// The device of a replay: the recorded safe-area insets on whatever screen size the frame has,
// so layout and hit tests match the recorded run.
class RecordedDevice : public Device {
public:
    RecordedDevice(float left, float bottom, float right, float top)
        : left_(left), bottom_(bottom), right_(right), top_(top) {}

    Rect SafeArea(int screenWidth, int screenHeight) const override;

private:
    float left_, bottom_, right_, top_;
};

} // namespace ringside
