/*
 * Recolours the arena by listening to the game's state changes from start to destruction. Each
 * change to Calm draws one colour pair, whose halves go to the ray particle systems and the shared
 * additive material, so both match.
 */
#include "fighters/ArenaColorizer.h"

#include "core/GameController.h"
#include "platform/engine/Random.h"

namespace ringside {

void ArenaColorizer::OnStart() {
    GameController::OnGameStateChanged.Add(this, &ArenaColorizer::GameStateChanged);
}

void ArenaColorizer::OnDestroy() {
    GameController::OnGameStateChanged.Remove(this, &ArenaColorizer::GameStateChanged);
}

void ArenaColorizer::GameStateChanged(GameState _value) {
    if (_value == GameState::Calm) {
        SetRandomColor();
    }
}

void ArenaColorizer::SetRandomColor() {
    // Must precede the draw, since an empty list has no index to pick.
    if (RayColors.empty()) {
        return;
    }
    // The upper bound has to be exclusive: three pairs give index 0, 1 or 2. The same pair may
    // come up twice running.
    const ArenaColor& pair =
        RayColors[static_cast<std::size_t>(Random::Range(0, static_cast<int>(RayColors.size())))];
    for (ParticleSystem* rays : RaysParticles) {
        if (rays) {
            rays->StartColor = pair.RayColor;
        }
    }
    if (ArenaAdditiveMat) {
        ArenaAdditiveMat->SetColor("_TintColor", pair.AdditiveArenaColor);
    }
}

} // namespace ringside
