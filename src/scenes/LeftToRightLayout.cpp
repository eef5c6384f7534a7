/*
 * Loads the left-to-right mini-game's layout into a local record and hands it over only when every
 * read and check has passed, so a failed load leaves the caller's record as it was.
 */
#include "scenes/LeftToRightLayout.h"

#include "platform/engine/AssetFile.h"

namespace ringside {

std::string LeftToRightLayout::Load(const std::string& path, LeftToRightLayout& out) {
    AssetFile f = AssetFile::Load(path);
    if (!f.Ok()) {
        return f.Error();
    }
    LeftToRightLayout t;
    t.CatcherTopInset = f.Number("catcherTopInset");
    t.BarCenter = f.Vec2("bar.center");
    t.BarSize = f.Vec2("bar.size");
    t.BarColor = f.Colour("bar.color");
    // For a bar 900 wide, half travels up to and including 450 pass the check below.
    t.TravelHalf = f.Number("travelHalf");
    // The zones' widths are parts of the travel, so the stick must have room to move.
    if (f.Ok() && !(t.TravelHalf > 0.0f && 2.0f * t.TravelHalf <= t.BarSize.x)) {
        f.Fail("travelHalf", "a half travel above 0 that keeps the stick on the bar");
    }
    t.StickWidth = f.Number("stick.width");
    t.StickOverhang = f.Number("stick.overhang");
    t.StickColor = f.Colour("stick.color");
    if (!f.Ok()) {
        return f.Error();
    }
    out = std::move(t);
    return {};
}

} // namespace ringside
