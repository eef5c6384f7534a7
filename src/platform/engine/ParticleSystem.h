#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace ringside {

// A burst of particles (hit sparks, dust). Plain state: the window draws the burst, the headless
// backend only counts what played.
class ParticleSystem : public CopyableComponent<ParticleSystem> {
public:
    Color StartColor;
    float Lifetime = 0.6f; // seconds a burst stays visible
    int BurstCount = 24;

    void Play();
    int PlayCount() const { return playCount_; }
    // Scaled game time of the last Play, or a negative value before the first.
    double LastPlayTime() const { return lastPlayTime_; }

private:
    int playCount_ = 0;
    double lastPlayTime_ = -1.0;
};

} // namespace ringside
