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
    return fight.StepUntil([&] { return fight.Controller().CurrentGameState == GameState::Aiming; }, 600);
}

} // namespace ringside::testing
