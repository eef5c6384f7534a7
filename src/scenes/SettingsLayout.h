#pragma once

#include "scenes/LayoutBox.h"

#include <string>

namespace ringside {

// The look of the settings window and of the button that opens it, read from
// assets/scenes/settings.json. Boxes are in the 1080 x 1920 reference layout.
struct SettingsLayout {
    int WindowSortOrder = 3; // above every other canvas
    // Status bar and notch of a tall phone when the device reports no inset of its own.
    float NotchInset = 110.0f;

    Color Text, Grey, Dim, Card, CardShadow, OnFace, OffFace, CloseFace, CloseShadow;

    // The open button: a tile with the settings icon inset from its edges. It mirrors the mini-game
    // menu's toggle in the other bottom corner, clear of the tap-to-play prompt.
    LayoutBox OpenButton;
    Color OpenButtonColor;
    float OpenButtonIconInset = 20.0f;

    Vector2 CardSize;
    float CardRaise = 0.0f;         // how far the card sits above the screen's centre
    float CardShadowOffset = 0.0f;  // the shadow's offset from the card, up
    LayoutBox Title;

    // One row per switch, at its height on the card; the title and switch boxes are moved to it.
    float MusicRowY = 0.0f, SoundsRowY = 0.0f, VibrationRowY = 0.0f;
    LayoutBox RowTitle, RowSwitch;

    // A switch's two looks: its knob on the side of the word it shows, the word on the other side.
    float SwitchKnobX = 65.0f;
    Vector2 SwitchKnobSize, SwitchWordSize;
    float SwitchWordFontSize = 48.0f;
    float SwitchWordShift = 0.75f; // the word's offset, as a part of the knob's, on the other side

    LayoutBox CloseButton;

    // Reads the file; returns the first problem as one line naming the file, the key and what was
    // expected, or an empty text.
    static std::string Load(const std::string& path, SettingsLayout& out);
};

} // namespace ringside
