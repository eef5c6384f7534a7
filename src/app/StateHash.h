#pragma once

#include <string>

namespace ringside {

class World;
class TamperStore;
class PlainPreferences;

// A digest of the game's plain state at the end of a run, equal whenever two runs played the same:
// the clock and frame count, the random stream's position, the scene and its object count, the
// fight's state and both fighters' health and body positions, the player's progress as the game
// holds it and as it is stored, and the plain preferences. It leaves out whatever differs between
// equal runs: masks of obscured values, the store's nonces, wall-clock and device values.
class StateHash {
public:
    // 64 hexadecimal digits.
    static std::string Of(const World& world, const TamperStore* store, const PlainPreferences* preferences);
};

} // namespace ringside
