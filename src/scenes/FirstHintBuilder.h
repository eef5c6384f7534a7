#pragma once

namespace ringside {

class GameController;
class World;
struct MiniGameMenuTuning;

// Under each attack mini-game, the menu's line of how to play it, shown until the player has played
// it well once (FirstHint).
void BuildFirstHints(World& world, GameController& gc, const MiniGameMenuTuning& menu);

} // namespace ringside
