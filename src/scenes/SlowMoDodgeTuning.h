#pragma once

#include "platform/engine/Math.h"

#include <string>

namespace ringside {

// The slow-motion dodge overlay's fixed values and layout, from assets/minigames/slowmo_dodge.json.
// Layout boxes are in the 1080 x 1920 reference layout, centred on the screen's centre; the dodge
// zone is drawn in the grade colour for perfect.
struct SlowMoDodgeTuning {
    int DodgeFlag = 0; // the dodge flag that selects it; no dodge list entry stands behind it
    Vector2 ZoneCentreRange{0.2f, 0.8f};
    Vector2 ZoneScaleRange{1.0f, 2.0f};
    float ZoneHalfWidthPerScale = 0.065f;
    Vector2 StickSpeedRange{0.5f, 1.0f};
    float TimeBarSeconds = 3.0f;

    float CatcherTopInset = 200.0f;
    Vector2 BarCenter, BarSize;
    Color BarColor;
    float TravelHalf = 420.0f; // the stick's local x runs from -TravelHalf to +TravelHalf
    Vector2 StickSize;
    Color StickColor;
    // The time bar's plate; its fill is the grade colour for good.
    Vector2 TimeBarCenter, TimeBarSize;
    Color TimeBarColor;
    Vector2 TextCenter, TextSize;
    float TextFontSize = 72.0f;

    // Reads the file; returns the first problem as one line naming the file, the key and what was
    // expected, or an empty text.
    static std::string Load(const std::string& path, SlowMoDodgeTuning& out);
};

} // namespace ringside
