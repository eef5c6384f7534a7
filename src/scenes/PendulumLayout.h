#pragma once

#include "scenes/LayoutBox.h"

#include <string>

namespace ringside {

// The look of the pendulum mini-game, read from assets/minigames/pendulum_layout.json. Sizes and
// places are in the 1080 x 1920 reference layout; the zone colours are the fight's grade colours.
struct PendulumLayout {
    // The touch catcher leaves this much of the top uncovered, for the health bars.
    float CatcherTopInset = 200.0f;
    // The swing's disc, centred from the screen's centre; the stick's pivot is the disc's centre, so
    // the zones' radial fills meet the stick there. On a bonus level the disc is moved by BonusLevelOffset.
    Vector2 PictureCenter, DiscSize, BonusLevelOffset;
    Color SwingColor;
    float GoodAlpha = 0.85f, PerfectAlpha = 0.95f;
    Vector2 StickSize, KnobSize;
    LayoutBox Number;

    // Reads the file; returns the first problem as one line naming the file, the key and what was
    // expected, or an empty text.
    static std::string Load(const std::string& path, PendulumLayout& out);
};

} // namespace ringside
