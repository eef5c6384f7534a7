#include "fighters/FighterCustomizer.h"

namespace ringside {

// The appearance of each level arrives with the fighter-appearance work; the enemy keeps its look.
void FighterCustomizer::RandomizeAll() {}

} // namespace ringside
