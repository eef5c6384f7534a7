/*
 * Gives each attack mini-game in the menu a line of how-to text on its own overlay, so the games
 * must already be registered with the controller.
 */
#include "scenes/FirstHintBuilder.h"

#include "core/GameController.h"
#include "minigames/FirstHint.h"
#include "minigames/MiniGameBase.h"
#include "platform/engine/CanvasGroup.h"
#include "platform/engine/World.h"
#include "platform/services/Localization.h"
#include "scenes/InterfaceParts.h"
#include "scenes/MiniGameMenuTuning.h"

namespace ringside {

void BuildFirstHints(World& world, GameController& gc, const MiniGameMenuTuning& menu) {
    for (const MiniGameMenuTuning::Game& game : menu.Attack) {
        const auto entry = static_cast<std::size_t>(game.Entry);
        // Menu entries without a game are skipped. A negative entry, cast to unsigned, is also out
        // of range.
        if (entry >= gc.AllAttackMiniGames.size() || gc.AllAttackMiniGames[entry] == nullptr) {
            continue;
        }
        MiniGameBase* miniGame = gc.AllAttackMiniGames[entry];
        // In the game's own overlay, so it fades in and out with the game.
        SceneObject* overlay = &miniGame->CurrentCanvasGroup->Object();
        SceneObject* line = ui::Box(world, overlay->Name() + "Hint", overlay, menu.Hint);
        auto* hint = line->AddComponent<FirstHint>();
        hint->Game = miniGame;
        hint->Label = ui::Text(line, Localization::Instance().Translate(game.HowTo), menu.Hint.FontSize,
                               menu.HintColor);
        // A term "Aim" gives "HintLearned_Aim"; games with equal terms would share one key.
        hint->PreferenceKey = "HintLearned_" + game.Term;
    }
}

} // namespace ringside
