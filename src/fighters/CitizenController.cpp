/*
 * Gives a crowd member a random look. Creation requests a random animator state, then draws one
 * material from each of three lists and replaces the mesh's whole material list with the copies.
 */
#include "fighters/CitizenController.h"

#include "platform/engine/Log.h"
#include "platform/engine/Random.h"

namespace ringside {
namespace {

// A copy of a uniformly drawn entry (the renderer's own instance), or none from an empty list.
std::shared_ptr<Material> DrawFrom(const std::vector<std::shared_ptr<Material>>& list) {
    const int index = Random::Range(0, static_cast<int>(list.size()));
    if (list.empty() || !list[static_cast<std::size_t>(index)]) {
        return nullptr;
    }
    return std::make_shared<Material>(*list[static_cast<std::size_t>(index)]);
}

} // namespace

void CitizenController::OnCreate() {
    // The upper bound is exclusive, so the state is 0 to 3.
    const int state = Random::Range(0, 4);
    if (anim) {
        anim->ChangeState(state);
    }
    RandomizeColors();
}

void CitizenController::RandomizeColors() {
    Log::Info("RandomizeColors");
    // A list that yields nothing leaves its slot null instead of dropping it, so the later slots
    // keep their positions.
    std::vector<std::shared_ptr<Material>> materials(3);
    materials[0] = DrawFrom(DifferentSkins);
    materials[1] = DrawFrom(DifferentShirt);
    materials[2] = DrawFrom(DifferentPants);
    if (CurSkinnedMesh) {
        CurSkinnedMesh->Materials() = std::move(materials);
    }
}

} // namespace ringside
