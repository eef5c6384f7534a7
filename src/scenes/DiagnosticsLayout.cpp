/*
 * Reads the text size, colours and boxes of the developer overlays, and gives the caller either a
 * complete layout or an error text with the old layout untouched.
 */
#include "scenes/DiagnosticsLayout.h"

#include "platform/engine/AssetFile.h"

namespace ringside {

std::string DiagnosticsLayout::Load(const std::string& path, DiagnosticsLayout& out) {
    AssetFile f = AssetFile::Load(path);
    if (!f.Ok()) {
        return f.Error();
    }
    DiagnosticsLayout t;
    t.TextSize = f.Number("textSize");
    // Refuses zero, negatives and NaN, but only if the read itself worked, so a failed read keeps
    // its own message.
    if (f.Ok() && !(t.TextSize > 0.0f)) {
        f.Fail("textSize", "a type size above 0");
    }
    t.TextColor = f.Colour("textColor");
    t.FpsMeter = LayoutBox::Read(f, "fpsMeter");
    t.Device = LayoutBox::Read(f, "device");
    t.Time = LayoutBox::Read(f, "time");
    t.Battery = LayoutBox::Read(f, "battery");
    t.BatteryColor = f.Colour("batteryColor");
    t.BatteryFill = LayoutBox::Read(f, "batteryFill");
    t.BatteryFillColor = f.Colour("batteryFillColor");
    if (!f.Ok()) {
        return f.Error();
    }
    out = std::move(t);
    return {};
}

} // namespace ringside
