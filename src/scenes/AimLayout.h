#pragma once

#include "platform/engine/Math.h"

#include <string>

namespace ringside {

// The look of the aim mini-game, read from assets/minigames/aim_layout.json. Sizes are in the
// 1080 x 1920 reference layout; the aim's colours are the fight's grade colours.
struct AimLayout {
    // The touch catcher leaves this much of the top uncovered, for the health bars.
    float CatcherTopInset = 200.0f;
    // The aim's box at scale 1: its ring fills it.
    Vector2 AimSize{220.0f, 220.0f};
    // Type size of the grade label inside the ring.
    float LabelFontSize = 44.0f;

    // Reads the file; returns the first problem as one line naming the file, the key and what was
    // expected, or an empty text.
    static std::string Load(const std::string& path, AimLayout& out);
};

} // namespace ringside
