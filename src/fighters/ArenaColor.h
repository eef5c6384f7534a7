#pragma once

#include "platform/engine/Math.h"

namespace ringside {

// One colour pair of the arena: the light rays and the glowing surfaces (components 0..1).
struct ArenaColor {
    Color RayColor;
    Color AdditiveArenaColor;
};

} // namespace ringside
