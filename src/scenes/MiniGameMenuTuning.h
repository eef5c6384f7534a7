#pragma once

#include "core/MiniGameMenu.h"
#include "platform/engine/Math.h"
#include "scenes/LayoutBox.h"

#include <string>
#include <vector>

namespace ringside {

// The mini-game menu's games and layout, from assets/scenes/minigame_menu.json. Sizes are in units of
// the 1080 x 1920 reference layout; the panel's height follows from what it holds.
struct MiniGameMenuTuning {
    struct Game {
        int Entry = 0;     // attack list index, or dodge flag
        std::string Term;  // localisation term of its name
        std::string Icon;  // icon font name
        std::string HowTo; // localisation term of its one line of how to play
        LevelUse Level = LevelUse::Shared;
    };
    std::vector<Game> Attack; // in the order the menu shows them
    std::vector<Game> Dodge;
    std::vector<std::string> LevelTerms; // one per difficulty level, in level order
    // Localisation terms of the menu's own texts; the notes hold "{game}".
    std::string TitleTerm, AttackTerm, DodgeTerm, DifficultyTerm, OwnNoteTerm, NoneNoteTerm;

    Vector2 PanelCenter;
    float PanelWidth = 980.0f;
    float Padding = 36.0f;
    float BlockGap = 28.0f; // between a block of buttons and the next section
    float TitleHeight = 90.0f;
    float TitleFontSize = 64.0f;
    float CloseSize = 100.0f;
    float SectionHeight = 56.0f;
    float SectionFontSize = 40.0f;
    float SectionGap = 12.0f;       // between a section's title and its buttons
    std::vector<float> GameColumns; // game button centres across the panel
    std::vector<float> Columns;     // difficulty button centres across the panel
    // A game's button: its icon, then its name and its line of how to play, each from its left edge;
    // x from the button's centre.
    Vector2 GameButtonSize;
    float GameRowGap = 20.0f;
    float IconSize = 64.0f;
    float IconX = -400.0f;
    float NameX = -350.0f, NameWidth = 225.0f;
    float NameFontSize = 40.0f;
    float HowToX = -115.0f, HowToWidth = 560.0f;
    float HowToFontSize = 30.0f;
    Vector2 LevelButtonSize;
    float LevelRowGap = 16.0f;
    float LevelFontSize = 36.0f;
    float NoteHeight = 60.0f;
    float NoteFontSize = 32.0f;
    // The same line under an attack game while a player learns it (FirstHint).
    LayoutBox Hint;
    Color HintColor;
    float RimWidth = 8.0f; // of the selection rim around a chosen button
    float GreyedAlpha = 0.35f;
    float BackdropOverscan = 600.0f; // how far the backdrop reaches past the parent on every side
    Color BackdropColor, PanelColor, FaceColor, RimColor, TextColor, TagColor, SectionColor;

    // Reads the file; returns the first problem as one line naming the file, the key and what was
    // expected, or an empty text.
    static std::string Load(const std::string& path, MiniGameMenuTuning& out);
};

} // namespace ringside
