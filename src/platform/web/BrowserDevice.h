#pragma once

#include "platform/services/Device.h"

#include <string>

namespace ringside {

// The phone seen through its browser: the vibration call where the browser has one, and the safe
// area from the page's insets (the notch and the rounded corners, in CSS pixels).
class BrowserDevice : public Device {
public:
    // Reads the vibration's length from the asset file `path`; empty or what is wrong with it.
    std::string Load(const std::string& path);
    void Vibrate() override;
    Rect SafeArea(int screenWidth, int screenHeight) const override;
    bool ShowsFilePaths() const override { return false; }

private:
    int vibrationMs_ = 50;
};

} // namespace ringside
