#pragma once

#include "scenes/LayoutBox.h"

#include <string>

namespace ringside {

// The look of the swipe mini-game, read from assets/minigames/swipe_layout.json. Sizes and places
// are in the 1080 x 1920 reference layout; the icons and colours come from the icon data.
struct SwipeLayout {
    // The touch catcher leaves this much of the top uncovered: it takes the lower part, where a
    // thumb swipes.
    float CatcherTopInset = 640.0f;
    // The two arrows share one box; the side markers stand this far in from the left and right edges.
    LayoutBox Arrows;
    float MarkerInset = 120.0f;
    Vector2 MarkerSize;
    // The prompt's text on its plate, centred from the screen's centre.
    Vector2 PromptCenter, PlateSize, TextSize;
    float PromptFontSize = 84.0f;
    // Half the screen's height in the swipe camera's world units: with 5, a swipe of 0.5 is a
    // twentieth of the screen's height.
    float CameraHalfHeight = 5.0f;

    // Reads the file; returns the first problem as one line naming the file, the key and what was
    // expected, or an empty text.
    static std::string Load(const std::string& path, SwipeLayout& out);
};

} // namespace ringside
