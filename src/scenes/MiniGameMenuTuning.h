#pragma once

#include "core/MiniGameMenu.h"
#include "platform/engine/Math.h"

#include <string>
#include <vector>

namespace ringside {

// The mini-game menu's games and layout, from assets/scenes/minigame_menu.json. Sizes are in units of
// the 1080 x 1920 reference layout; the panel's height follows from what it holds.
struct MiniGameMenuTuning {
    struct Game {
        int Entry = 0;    // attack list index, or dodge flag
        std::string Term; // localisation term of its name
        std::string Icon; // icon font name
        LevelUse Level = LevelUse::Shared;
    };
    std::vector<Game> Attack; // in the order the menu shows them
    std::vector<Game> Dodge;
    std::vector<std::string> LevelTerms; // one per difficulty level, in level order
    // Localisation terms of the menu's own texts; the notes hold "{game}".
    std::string TitleTerm, AttackTerm, DodgeTerm, DifficultyTerm, OwnTagTerm, NoneTagTerm, OwnNoteTerm,
        NoneNoteTerm;

    Vector2 PanelCenter;
    float PanelWidth = 980.0f;
    float Padding = 36.0f;
    float BlockGap = 28.0f; // between a block of buttons and the next section
    float TitleHeight = 90.0f;
    float TitleFontSize = 64.0f;
    float CloseSize = 100.0f;
    float SectionHeight = 56.0f;
    float SectionFontSize = 40.0f;
    float SectionGap = 12.0f;   // between a section's title and its buttons
    std::vector<float> Columns; // button centres across the panel
    Vector2 GameButtonSize;
    float GameRowGap = 20.0f;
    float IconSize = 76.0f;
    float IconY = 28.0f; // from the button's centre, up
    float NameY = -36.0f;
    float NameFontSize = 40.0f;
    float TagY = -66.0f;
    float TagFontSize = 26.0f;
    Vector2 LevelButtonSize;
    float LevelRowGap = 16.0f;
    float LevelFontSize = 36.0f;
    float NoteHeight = 60.0f;
    float NoteFontSize = 32.0f;
    float RimWidth = 8.0f; // of the selection rim around a chosen button
    float GreyedAlpha = 0.35f;
    float BackdropOverscan = 600.0f; // how far the backdrop reaches past the parent on every side
    Color BackdropColor, PanelColor, FaceColor, RimColor, TextColor, TagColor, SectionColor;

    // Reads the file; returns the first problem as one line naming the file, the key and what was
    // expected, or an empty text.
    static std::string Load(const std::string& path, MiniGameMenuTuning& out);
};

} // namespace ringside
