/*
 * Turns each showing burst into quads: its live particles, then its flash, pass through one
 * scratch list, and the visible ones go to the scene or interface list.
 */
#include "platform/engine/ParticleDraws.h"

#include "platform/engine/World.h"

namespace ringside {

void ParticleDraws::Collect(const World& world) {
    scene_.clear();
    interface_.clear();
    for (const ParticleSystem* burst : ParticleSystem::ShowingIn(world)) {
        live_.clear();
        burst->AppendLive(live_);
        ParticleSystem::Live flash;
        if (burst->FlashNow(flash)) {
            live_.push_back(flash);
        }
        std::vector<ParticleQuad>& out = burst->InInterface() ? interface_ : scene_;
        for (const ParticleSystem::Live& p : live_) {
            // A StartColor with alpha 0 yields no particle quads.
            if (p.Tint.a > 0.0f && p.Size > 0.0f) {
                out.push_back({p.Position, p.Size, p.Tint});
            }
        }
    }
}

} // namespace ringside
