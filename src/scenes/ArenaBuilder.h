#pragma once

namespace ringside {

class ArenaColorizer;
class World;

// Builds what dresses the arena around the built-in ring and stands: the light rays (particle
// systems above the ring), the glowing strips of the ring apron and of the stands, all sharing one
// additive material, the colourizer that recolours both per fight, and the animated front rows of
// the far stand (the rows the default camera looks at; the window draws the other seats itself).
// Build it before the fight controller, so the colourizer starts first and hears the first Calm.
ArenaColorizer* BuildArena(World& world);

} // namespace ringside
