#pragma once

namespace ringside {

class ArenaColorizer;
struct ArenaTuning;
class World;

// Builds the arena around the fight: the ring with its posts and ropes, the stands with their
// seated decorative crowd, the hall floor (all drawn from what the window prepares once), the light
// rays (particle systems drawn as beams), the glowing strips of the ring apron and the stands, all
// sharing one additive material, the colourizer that recolours rays and strips per fight, and the
// animated front rows of the far stand (the rows the default camera looks at).
// Build it before the fight controller, so the colourizer starts first and hears the first Calm.
ArenaColorizer* BuildArena(World& world, const ArenaTuning& tuning);

} // namespace ringside
