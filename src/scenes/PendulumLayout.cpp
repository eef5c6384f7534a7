/*
 * Reads the pendulum mini-game's look into a local layout and moves it to the caller's only when
 * each read and check has succeeded, so a failed load changes nothing there.
 */
#include "scenes/PendulumLayout.h"

#include "platform/engine/AssetFile.h"

namespace ringside {

std::string PendulumLayout::Load(const std::string& path, PendulumLayout& out) {
    AssetFile f = AssetFile::Load(path);
    if (!f.Ok()) {
        return f.Error();
    }
    PendulumLayout t;
    t.CatcherTopInset = f.Number("catcherTopInset");
    t.PictureCenter = f.Vec2("picture.center");
    t.DiscSize = f.Vec2("picture.size");
    // Both sides must be positive: 300 by 0 fails. An earlier error skips this test.
    if (f.Ok() && !(t.DiscSize.x > 0.0f && t.DiscSize.y > 0.0f)) {
        f.Fail("picture.size", "a width and height above 0");
    }
    t.BonusLevelOffset = f.Vec2("picture.bonusLevelOffset");
    t.SwingColor = f.Colour("swingColor");
    t.GoodAlpha = f.Alpha("goodAlpha");
    t.PerfectAlpha = f.Alpha("perfectAlpha");
    t.StickSize = f.Vec2("stickSize");
    t.KnobSize = f.Vec2("knobSize");
    t.Number = LayoutBox::Read(f, "number", true);
    if (!f.Ok()) {
        return f.Error();
    }
    out = std::move(t);
    return {};
}

} // namespace ringside
