#pragma once

#include "scenes/LayoutBox.h"

#include <string>

namespace ringside {

// The look of the developer overlays (frame rate, device time and battery), read from
// assets/scenes/diagnostics_layout.json. Boxes are in the 1080 x 1920 reference layout.
struct DiagnosticsLayout {
    float TextSize = 30.0f;
    Color TextColor;
    // The frame-rate meter and the device panel, in the bottom corners.
    LayoutBox FpsMeter;
    LayoutBox Device;
    // Inside the device panel: the time on its left, the battery gauge on its right.
    LayoutBox Time;
    LayoutBox Battery;
    Color BatteryColor;
    // Inside the gauge; its horizontal scale shows the battery level.
    LayoutBox BatteryFill;
    Color BatteryFillColor;

    // Reads the file; returns the first problem as one line naming the file, the key and what was
    // expected, or an empty text.
    static std::string Load(const std::string& path, DiagnosticsLayout& out);
};

} // namespace ringside
