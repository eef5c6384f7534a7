#include "core/MiniGameMenu.h"

#include "core/GameController.h"
#include "platform/engine/CanvasGroup.h"
#include "platform/engine/TextLabel.h"

namespace ringside {

void MiniGameMenu::Refresh() {
    LevelUse use = LevelUse::Shared;
    std::string name;
    if (Controller) {
        const std::vector<bool>& flags = Controller->WhichAttackMiniGameUse;
        for (std::size_t i = 0; i < flags.size(); ++i) {
            if (flags[i]) {
                use = i < AttackLevels.size() ? AttackLevels[i] : LevelUse::Shared;
                name = i < AttackNames.size() ? AttackNames[i] : std::string();
                break;
            }
        }
    }
    if (DifficultyRow) {
        DifficultyRow->SetAlpha(use == LevelUse::Shared ? 1.0f : GreyedAlpha);
    }
    if (DifficultyNote) {
        std::string note = use == LevelUse::Own ? OwnLevelNote : use == LevelUse::None ? NoLevelNote : "";
        if (const auto at = note.find("{game}"); at != std::string::npos) {
            note.replace(at, 6, name);
        }
        DifficultyNote->Text = note;
    }
}

} // namespace ringside
