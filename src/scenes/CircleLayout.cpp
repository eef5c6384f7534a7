/*
 * Loads the sizes, hint box and shape colour of the hold mini-games, and replaces the caller's
 * layout only if every read and check succeeded.
 */
#include "scenes/CircleLayout.h"

#include "platform/engine/AssetFile.h"

namespace ringside {

std::string CircleLayout::Load(const std::string& path, CircleLayout& out) {
    AssetFile f = AssetFile::Load(path);
    if (!f.Ok()) {
        return f.Error();
    }
    CircleLayout t;
    t.CatcherTopInset = f.Number("catcherTopInset");
    t.FullSize = f.Number("fullSize");
    if (f.Ok() && !(t.FullSize > 0.0f)) {
        f.Fail("fullSize", "a size above 0");
    }
    t.BarThickness = f.Number("barThickness");
    // Compared with FullSize, which must therefore be read first: with 760, a thickness of 760
    // passes and 761 fails.
    if (f.Ok() && !(t.BarThickness > 0.0f && t.BarThickness <= t.FullSize)) {
        f.Fail("barThickness", "a thickness above 0 and at most fullSize");
    }
    t.Hint = LayoutBox::Read(f, "hint", true);
    t.ShapeColor = f.Colour("shapeColor");
    if (!f.Ok()) {
        return f.Error();
    }
    out = std::move(t);
    return {};
}

} // namespace ringside
