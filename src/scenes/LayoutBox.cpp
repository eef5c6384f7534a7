/*
 * Reads a layout box from an asset file by dotted keys, checking the font size only for boxes that
 * hold text.
 */
#include "scenes/LayoutBox.h"

#include "platform/engine/AssetFile.h"

namespace ringside {

LayoutBox LayoutBox::Read(AssetFile& f, const std::string& key, bool withText) {
    LayoutBox box;
    box.Anchor = f.Vec2(key + ".anchor");
    box.Center = f.Vec2(key + ".center");
    box.Size = f.Vec2(key + ".size");
    if (withText) {
        box.FontSize = f.Number(key + ".fontSize");
        // The negated test also rejects NaN.
        if (f.Ok() && !(box.FontSize > 0.0f)) {
            f.Fail(key + ".fontSize", "a font size above 0");
        }
    }
    return box;
}

} // namespace ringside
