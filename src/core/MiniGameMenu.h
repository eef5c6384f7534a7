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

// The player's side of the selection grid: the difficulty row says whom it applies to. A chosen game
// that keeps a level of its own or has none gets a note under the row naming it (one line for the
// attack game, one for the dodge game), and while neither chosen game takes the level the row is
// greyed. The buttons still set the level, which the games that take it then use.
class MiniGameMenu : public Component {
public:
    struct Games {
        std::vector<LevelUse> Levels;   // per entry (attack index or dodge flag); the rest take the level
        std::vector<std::string> Names; // the names the buttons show, per entry
    };
    GameController* Controller = nullptr;
    Games Attack;
    Games Dodge;
    CanvasGroup* DifficultyRow = nullptr;
    TextLabel* AttackNote = nullptr;
    TextLabel* DodgeNote = nullptr;
    std::string OwnLevelNote; // "{game}" stands for the game's name
    std::string NoLevelNote;
    float GreyedAlpha = 0.35f;

    // Redraws the row and the notes from the games in use (the first flag set in each list).
    void Refresh();

protected:
    void OnStart() override { Refresh(); }

private:
    struct Chosen {
        bool Any = false; // a flag of the list is set
        LevelUse Use = LevelUse::Shared;
        std::string Name;
    };
    static Chosen Find(const std::vector<bool>& flags, const Games& games);
    std::string Note(const Chosen& chosen) const;
};

} // namespace ringside
