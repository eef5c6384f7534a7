/*
 * Helpers that bring a FightWorld to its aim mini-game, choose an attack, and read the outcome
 * from the GameController. Taps are only queued, so the world must be stepped before they take
 * effect.
 */
#include "support/AimFight.h"

#include <stdexcept>

namespace ringside::testing {

AimMiniGame& AimOf(FightWorld& fight) {
    SceneObject* object = fight.GetWorld().Find("AimMiniGame");
    AimMiniGame* aim = object ? object->GetComponent<AimMiniGame>() : nullptr;
    if (!aim) {
        throw std::runtime_error("the fight scene has no AimMiniGame");
    }
    return *aim;
}

bool ReachAiming(FightWorld& fight) {
    fight.TapObject("TapToPlay");
    // 600 frames are ten seconds of game time at FightWorld's 1/60 s step.
    return fight.StepUntil([&] { return fight.Controller().CurrentGameState == GameState::Aiming; }, 600);
}

void ChooseAttackInTheGrid(FightWorld& fight, int entry) {
    fight.Controller().OnOffMinigamesGrid();
    fight.TapObject("AttackButton" + std::to_string(entry));
    // The queued tap needs this frame to be handled while the grid is still open.
    fight.Step();
    fight.Controller().OnOffMinigamesGrid();
}

std::vector<int> ChosenAttackEntries(const GameController& gc) {
    std::vector<int> chosen;
    for (std::size_t i = 0; i < gc.WhichAttackMiniGameUse.size(); ++i) {
        if (gc.WhichAttackMiniGameUse[i]) {
            chosen.push_back(static_cast<int>(i));
        }
    }
    return chosen;
}

std::vector<MiniGameResults> HitGrades(FightWorld& fight) {
    std::vector<MiniGameResults> grades;
    const GameController& gc = fight.Controller();
    for (const float hit : gc.AimedHits) {
        // The higher bound is tested first; a hit equal to a bound earns that bound's grade.
        grades.push_back(hit >= gc.PerfectBot
                             ? MiniGameResults::Perfect
                             : (hit >= gc.GoodBot ? MiniGameResults::Good : MiniGameResults::Normal));
    }
    return grades;
}

} // namespace ringside::testing
