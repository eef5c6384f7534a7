#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

#include <string>

namespace ringside {

enum class TextAlignment { Left, Center, Right };

// A line of interface text; also used for text floating in the 3D scene.
class TextLabel : public CopyableComponent<TextLabel> {
public:
    std::string Text;
    Color TextColor;
    float Size = 64.0f; // interface units (reference layout pixels)
    TextAlignment Alignment = TextAlignment::Center;
    bool Bold = true;
};

} // namespace ringside
