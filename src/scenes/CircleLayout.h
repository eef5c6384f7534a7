#pragma once

#include "scenes/LayoutBox.h"

#include <string>

namespace ringside {

// The look of the hold mini-games (the circle, the rising bar and the widening bar), read from
// assets/minigames/circle_layout.json. Sizes and places are in the 1080 x 1920 reference layout; the
// rings' colours are the fight's grade colours.
struct CircleLayout {
    // The touch catcher leaves this much of the top uncovered, for the health bars.
    float CatcherTopInset = 200.0f;
    // Size 1 of the shape and the rings: a disc this wide, or a bar this long whose locked side
    // stays BarThickness thick.
    float FullSize = 760.0f;
    float BarThickness = 220.0f;
    // The "HOLD" hint, from the bottom of the shape.
    LayoutBox Hint;
    // The growing shape, drawn over the rings: see-through, so each ring keeps its colour under it.
    Color ShapeColor;

    // Reads the file; returns the first problem as one line naming the file, the key and what was
    // expected, or an empty text.
    static std::string Load(const std::string& path, CircleLayout& out);
};

} // namespace ringside
