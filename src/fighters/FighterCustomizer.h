#pragma once

#include "platform/engine/Component.h"

namespace ringside {

// Gives the enemy of each campaign level its own body shape, size, materials, helmet and trousers.
class FighterCustomizer : public Component {
public:
    // The look stored for the current level, drawn and stored on its first visit.
    void RandomizeAll();
};

} // namespace ringside
