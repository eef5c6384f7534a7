#pragma once

#include "platform/engine/Math.h"

#include <string>

namespace ringside {

class AssetFile;

// A box of the 1080 x 1920 reference layout: centred at `Center` from the `Anchor` point.
struct LayoutBox {
    Vector2 Anchor{0.5f, 0.5f};
    Vector2 Center;
    Vector2 Size;
    float FontSize = 64.0f;

    // Reads `key.anchor`, `key.center`, `key.size` and, for a box that holds text, `key.fontSize`;
    // each must be there. A problem is left in the file's error.
    static LayoutBox Read(AssetFile& f, const std::string& key, bool withText = false);
};

} // namespace ringside
