#pragma once

#include "app/AutoplayBot.h"
#include "minigames/AimMiniGame.h"
#include "support/FightWorld.h"

#include <vector>

namespace ringside::testing {

// The fight scene's aim mini-game.
AimMiniGame& AimOf(FightWorld& fight);

// Taps the tap-to-play prompt and steps until the round is in Aiming; false if it never gets there.
bool ReachAiming(FightWorld& fight);

// Picks the attack entry through the selection grid's button, as a player would, and closes the grid.
void ChooseAttackInTheGrid(FightWorld& fight, int entry);

// The indices of the attack entries whose flag is set.
std::vector<int> ChosenAttackEntries(const GameController& gc);

// The grades of the hits earned so far this round, read back from their stored values.
std::vector<MiniGameResults> HitGrades(FightWorld& fight);

// Lets the autoplay bot play frame by frame until `done` holds or the budget runs out.
template <typename Predicate>
bool PlayWithBot(FightWorld& fight, AutoplayBot& bot, Predicate done, int maxFrames = 6000) {
    for (int i = 0; i < maxFrames; ++i) {
        if (done()) {
            return true;
        }
        bot.BeforeFrame(fight.GetWorld());
        fight.Step();
    }
    return done();
}

} // namespace ringside::testing
