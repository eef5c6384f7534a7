#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

#include <cstdint>
#include <vector>

namespace ringside {

// A burst of particles (hit sparks, dust, an upgrade's sparkle) with an optional flash at its
// origin. Play spawns the burst where the object is now; the particles then fly on their own in
// world space (or, under an interface canvas, in interface units from the centre of the nearest
// rectangle), so a burst stays where the hit was. Plain state in both backends: the window draws
// what Live and FlashNow report, the headless backend only counts what played. The spawn draws
// come from a generator of the particles' own, never from the game's random stream.
class ParticleSystem : public CopyableComponent<ParticleSystem> {
public:
    Color StartColor;
    float Lifetime = 0.6f; // seconds a particle lives, at most (each lives 60 to 100 % of it)
    int BurstCount = 24;
    Vector2 Speed{1.5f, 4.0f}; // launch speed range, units per second
    float Gravity = 6.0f;      // downward pull, units per second squared
    float Size = 0.07f;        // edge of one particle at launch, units; it shrinks to nothing
    float FlashSize = 0.0f;    // edge of the flash at its widest; 0: no flash
    float FlashTime = 0.12f;   // seconds the flash takes to bloom and fade

    struct Live {
        Vector3 Position;
        float Size;
        Color Tint; // StartColor with the particle's fading alpha
    };

    void Play();
    int PlayCount() const { return playCount_; }
    // Scaled game time of the last Play, or a negative value before the first.
    double LastPlayTime() const { return lastPlayTime_; }
    // True when the last burst was spawned under an interface canvas (positions in interface units).
    bool InInterface() const { return inInterface_; }

    // Appends the particles alive now (scaled game time), with where they are and how they look.
    void AppendLive(std::vector<Live>& out) const;
    // The flash now, if one is showing.
    bool FlashNow(Live& out) const;
    // True while anything of the last burst can still be seen.
    bool IsShowing() const;

    // The bursts of the world that are showing now, in the order they were played (what a painter
    // walks instead of the scene; a burst leaves the list when it is over or destroyed).
    static const std::vector<const ParticleSystem*>& ShowingIn(const World& world);

    ParticleSystem() = default;
    ParticleSystem(const ParticleSystem& other); // a copy is not showing until it plays
    ~ParticleSystem() override;

private:
    struct Particle {
        Vector3 Velocity;
        float Lifetime;
        float Size;
    };
    double Age() const;

    int playCount_ = 0;
    double lastPlayTime_ = -1.0;
    bool inInterface_ = false;
    Vector3 origin_;
    std::vector<Particle> particles_;
};

} // namespace ringside
