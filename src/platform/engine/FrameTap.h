#pragma once

#include "platform/engine/Input.h"

#include <cstdint>
#include <vector>

namespace ringside {

class World;

// Sees, and may replace, what enters a frame from outside the game: the real time step handed to
// World::Tick and the pointer events about to be delivered. A recorder copies them; a replayer
// substitutes recorded ones, so the run repeats exactly whatever the backend would have supplied.
class FrameTap {
public:
    virtual ~FrameTap() = default;
    // Step 1 of frame `world.Clock().Frame` (already counted): returns the real seconds to use.
    virtual double OnFrameStep(World& world, double realSeconds) = 0;
    // Step 3, before delivery: the queued events of this frame, in arrival order.
    virtual void OnPointerEvents(World& world, std::vector<PointerEvent>& events) = 0;
};

} // namespace ringside
