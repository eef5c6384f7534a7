#pragma once

#include <string>

namespace ringside {

class AnimatorController;

// Checks that the fighter's animator can carry a fight to its end: the fight flow waits for marks
// raised by the clips, so a clip without them would leave a fight waiting for good.
// - every attack state (entered while "AttakingNow" is 1 or 2) plays a clip that raises "Attack"
//   exactly once, with a damage direction of 0 or 1;
// - every finishing-move state (entered on "State" == the finishing move) plays a clip that raises
//   "FinishAttack_Head" or "FinishAttack_Head_Horizontal" and then "FinishedFinishingMove";
// - both play forward (a state speed above 0).
// Returns the first problem, naming the file, the state and its clip, or an empty text.
std::string CheckFighterClips(const AnimatorController& controller);

} // namespace ringside
