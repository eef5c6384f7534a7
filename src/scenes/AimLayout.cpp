/*
 * Reads the layout into a local copy and hands it over only once every value has passed, so a
 * failure leaves `out` as it was.
 */
#include "scenes/AimLayout.h"

#include "platform/engine/AssetFile.h"

namespace ringside {

std::string AimLayout::Load(const std::string& path, AimLayout& out) {
    AssetFile f = AssetFile::Load(path);
    if (!f.Ok()) {
        return f.Error();
    }
    AimLayout t;
    t.CatcherTopInset = f.Number("catcherTopInset");
    t.AimSize = f.Vec2("aimSize");
    // Checked only while the file is still fine, so a size that could not be read is not reported
    // again as out of range.
    if (f.Ok() && !(t.AimSize.x > 0.0f && t.AimSize.y > 0.0f)) {
        f.Fail("aimSize", "a width and a height above 0");
    }
    t.LabelFontSize = f.Number("labelFontSize");
    if (f.Ok() && !(t.LabelFontSize > 0.0f)) {
        f.Fail("labelFontSize", "a type size above 0");
    }
    if (!f.Ok()) {
        return f.Error();
    }
    out = t;
    return {};
}

} // namespace ringside
