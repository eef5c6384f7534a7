/*
 * Finds the chosen attack and dodge games from the controller's flags, then greys or lights the
 * difficulty row and writes a note for each.
 */
#include "core/MiniGameMenu.h"

#include "core/GameController.h"
#include "platform/engine/CanvasGroup.h"
#include "platform/engine/TextLabel.h"

namespace ringside {

// Entries beyond the end of Levels or Names fall back to Shared and an empty name, so both lists
// may be shorter than the flags.
MiniGameMenu::Chosen MiniGameMenu::Find(const std::vector<bool>& flags, const Games& games) {
    Chosen chosen;
    for (std::size_t i = 0; i < flags.size(); ++i) {
        if (flags[i]) {
            chosen.Any = true;
            chosen.Use = i < games.Levels.size() ? games.Levels[i] : LevelUse::Shared;
            chosen.Name = i < games.Names.size() ? games.Names[i] : std::string();
            break;
        }
    }
    return chosen;
}

std::string MiniGameMenu::Note(const Chosen& chosen) const {
    std::string note = chosen.Use == LevelUse::Own    ? OwnLevelNote
                       : chosen.Use == LevelUse::None ? NoLevelNote
                                                      : std::string();
    // Replaces the first placeholder only; 6 is the length of "{game}".
    if (const auto at = note.find("{game}"); at != std::string::npos) {
        note.replace(at, 6, chosen.Name);
    }
    return note;
}

void MiniGameMenu::Refresh() {
    Chosen attack, dodge;
    if (Controller) {
        attack = Find(Controller->WhichAttackMiniGameUse, Attack);
        dodge = Find(Controller->WhichDodgeMiniGameUse, Dodge);
    }
    if (DifficultyRow) {
        // Any must be tested too, because Use defaults to Shared even when no flag is set.
        const bool applies = (attack.Any && attack.Use == LevelUse::Shared) ||
                             (dodge.Any && dodge.Use == LevelUse::Shared);
        DifficultyRow->SetAlpha(applies ? 1.0f : GreyedAlpha);
    }
    if (AttackNote) {
        AttackNote->Text = Note(attack);
    }
    if (DodgeNote) {
        DodgeNote->Text = Note(dodge);
    }
}

} // namespace ringside
