/*
 * Turns the settings file into a SettingsLayout. Values are read one after another into a local
 * copy, and the AssetFile holds on to a failure until the end, so single reads need no check of
 * their own. The caller's layout is replaced only when the whole file is good; a failed load
 * leaves it as it was.
 */
#include "scenes/SettingsLayout.h"

#include "platform/engine/AssetFile.h"

namespace ringside {

std::string SettingsLayout::Load(const std::string& path, SettingsLayout& out) {
    AssetFile f = AssetFile::Load(path);
    if (!f.Ok()) {
        return f.Error();
    }
    SettingsLayout t;
    t.WindowSortOrder = f.Integer("windowSortOrder");
    t.NotchInset = f.Number("notchInset");
    // Judged only while nothing has failed yet, so a value that could not be read is not also
    // measured against the limit. Zero passes.
    if (f.Ok() && t.NotchInset < 0.0f) {
        f.Fail("notchInset", "an inset of 0 or more");
    }

    t.Text = f.Colour("colors.text");
    t.Grey = f.Colour("colors.grey");
    t.Dim = f.Colour("colors.dim");
    t.Card = f.Colour("colors.card");
    t.CardShadow = f.Colour("colors.cardShadow");
    t.OnFace = f.Colour("colors.on");
    t.OffFace = f.Colour("colors.off");
    t.CloseFace = f.Colour("colors.close");
    t.CloseShadow = f.Colour("colors.closeShadow");

    t.OpenButton = LayoutBox::Read(f, "openButton");
    t.OpenButtonColor = f.Colour("openButton.color");
    t.OpenButtonIconInset = f.Number("openButton.iconInset");

    t.CardSize = f.Vec2("card.size");
    t.CardRaise = f.Number("card.raise");
    t.CardShadowOffset = f.Number("card.shadowOffset");
    t.Title = LayoutBox::Read(f, "title", true);

    t.MusicRowY = f.Number("rows.music");
    t.SoundsRowY = f.Number("rows.sounds");
    t.VibrationRowY = f.Number("rows.vibration");
    t.RowTitle = LayoutBox::Read(f, "rows.title", true);
    t.RowSwitch = LayoutBox::Read(f, "rows.switch");

    t.SwitchKnobX = f.Number("switch.knobX");
    t.SwitchKnobSize = f.Vec2("switch.knobSize");
    t.SwitchWordSize = f.Vec2("switch.wordSize");
    t.SwitchWordFontSize = f.Number("switch.wordFontSize");
    // The negated comparison refuses NaN as well as 0 and below; a plain `<= 0` would let NaN
    // through.
    if (f.Ok() && !(t.SwitchWordFontSize > 0.0f)) {
        f.Fail("switch.wordFontSize", "a font size above 0");
    }
    t.SwitchWordShift = f.Number("switch.wordShift");

    t.CloseButton = LayoutBox::Read(f, "closeButton", true);
    if (!f.Ok()) {
        return f.Error();
    }
    out = std::move(t);
    return {};
}

} // namespace ringside
