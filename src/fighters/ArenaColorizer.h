#pragma once

#include "core/GameEnums.h"
#include "fighters/ArenaColor.h"
#include "platform/engine/Component.h"
#include "platform/engine/Material.h"
#include "platform/engine/ParticleSystem.h"

#include <memory>
#include <vector>

namespace ringside {

// Colours the arena's light rays and glowing surfaces with a pair drawn from RayColors each time a
// fight is set up (the fight state becomes Calm).
class ArenaColorizer : public Component {
public:
    std::vector<ParticleSystem*> RaysParticles;
    std::vector<ArenaColor> RayColors;
    // Shared by every glowing surface, so one colour write changes them all.
    std::shared_ptr<Material> ArenaAdditiveMat;

    void GameStateChanged(GameState _value);
    void SetRandomColor();

protected:
    void OnStart() override;
    void OnDestroy() override;
};

} // namespace ringside
