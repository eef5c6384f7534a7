#pragma once

#include "platform/services/Device.h"

namespace ringside {

// The phone seen through its browser: the vibration call where the browser has one, and the safe
// area from the page's insets (the notch and the rounded corners, in CSS pixels).
class BrowserDevice : public Device {
public:
    void Vibrate() override;
    Rect SafeArea(int screenWidth, int screenHeight) const override;
};

} // namespace ringside
