#pragma once

#include "platform/engine/Math.h"
#include "platform/engine/ParticleSystem.h"

#include <vector>

namespace ringside {

class World;

// One soft round quad to draw for a particle or an impact flash: its centre, its edge and its tint
// (alpha included). Scene quads are in metres and face the camera; interface quads are in
// interface units.
struct ParticleQuad {
    Vector3 Centre;
    float Size = 0.0f;
    Color Tint;
};

// Gathers what the particle bursts showing now look like: every live particle and every flash, the
// bursts of the 3D scene apart from those of the interface, in play order. Walks the bursts that
// have played, not the scene; nothing is gathered while no burst shows.
class ParticleDraws {
public:
    void Collect(const World& world);
    const std::vector<ParticleQuad>& Scene() const { return scene_; }
    const std::vector<ParticleQuad>& Interface() const { return interface_; }

private:
    // Kept between frames so a warm collection allocates nothing.
    std::vector<ParticleQuad> scene_, interface_;
    std::vector<ParticleSystem::Live> live_;
};

} // namespace ringside
