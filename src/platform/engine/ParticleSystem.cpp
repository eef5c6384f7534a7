#include "platform/engine/ParticleSystem.h"

#include "platform/engine/World.h"

namespace ringside {

void ParticleSystem::Play() {
    ++playCount_;
    lastPlayTime_ = GetWorld().Time();
}

} // namespace ringside
