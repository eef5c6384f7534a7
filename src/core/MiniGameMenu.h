#pragma once

#include "platform/engine/Component.h"

#include <string>
#include <vector>

namespace ringside {

class CanvasGroup;
class GameController;
class TextLabel;

// How a mini-game takes the shared difficulty level of the selection grid.
enum class LevelUse { Shared, Own, None };

// The player's side of the selection grid: while the chosen attack game does not take the shared
// difficulty level (it keeps a level of its own, or has none), the difficulty row is greyed and a
// note under it says why. The buttons still set the level, which the other games then use.
class MiniGameMenu : public Component {
public:
    GameController* Controller = nullptr;
    std::vector<LevelUse> AttackLevels;   // per attack entry; entries past the end take the level
    std::vector<std::string> AttackNames; // the names the buttons show, per attack entry
    CanvasGroup* DifficultyRow = nullptr;
    TextLabel* DifficultyNote = nullptr;
    std::string OwnLevelNote; // "{game}" stands for the game's name
    std::string NoLevelNote;
    float GreyedAlpha = 0.35f;

    // Redraws the row and the note from the attack game in use (the first flag set).
    void Refresh();

protected:
    void OnStart() override { Refresh(); }
};

} // namespace ringside
