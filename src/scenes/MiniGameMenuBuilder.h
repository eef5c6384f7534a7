#pragma once

namespace ringside {

class GameController;
class SceneObject;
class World;
struct LayoutBox;
struct MiniGameMenuTuning;

// The selection grid as the player's mini-game menu, under `parent`: the toggle that opens and closes
// it, and a panel with one button per game (its icon and name, and a word when it keeps a level of its
// own or has none), the difficulty levels in words, and a note for each chosen game (attack, dodge)
// that does not take the level. Wired to the controller as its grid: GridToggle, MiniGamesGrid (the
// backdrop over the screen, shown while the menu is open, holding MenuPanel), AttackButton<entry>,
// DodgeButton<flag> and Difficulty<level name>, each button with its "...Selected" border.
void BuildMiniGameMenu(World& world, SceneObject& parent, GameController& gc, const LayoutBox& toggle,
                       const MiniGameMenuTuning& t);

} // namespace ringside
