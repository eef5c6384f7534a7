#pragma once

#include "platform/engine/Math.h"

#include <string>

namespace ringside {

// The look of the left-to-right mini-game, read from assets/minigames/leftright_layout.json. Sizes
// and places are in the 1080 x 1920 reference layout; the zone colours are the fight's grade colours.
struct LeftToRightLayout {
    // The touch catcher leaves this much of the top uncovered, for the health bars.
    float CatcherTopInset = 200.0f;
    Vector2 BarCenter, BarSize;
    Color BarColor;
    // The stick travels between -TravelHalf and TravelHalf on the bar; a zone centre of 0 or 1 sits
    // at the same ends.
    float TravelHalf = 420.0f;
    // The stick is StickOverhang taller than the bar.
    float StickWidth = 18.0f, StickOverhang = 50.0f;
    Color StickColor;

    // Reads the file; returns the first problem as one line naming the file, the key and what was
    // expected, or an empty text.
    static std::string Load(const std::string& path, LeftToRightLayout& out);
};

} // namespace ringside
