#pragma once

#include "platform/engine/Animator.h"
#include "platform/engine/Component.h"
#include "platform/engine/Material.h"
#include "platform/engine/Renderer.h"

#include <memory>
#include <vector>

namespace ringside {

// A member of the crowd: at creation it picks one of its animator's four animations and dresses
// its mesh in a drawn skin, shirt and trousers.
class CitizenController : public CopyableComponent<CitizenController> {
public:
    Animator* anim = nullptr;
    std::vector<std::shared_ptr<Material>> DifferentSkins;
    std::vector<std::shared_ptr<Material>> DifferentShirt;
    std::vector<std::shared_ptr<Material>> DifferentPants;
    Renderer* CurSkinnedMesh = nullptr; // material slots: skin, shirt, trousers

    void RandomizeColors();

protected:
    void OnCreate() override;
    void RemapReferences(const ReferenceMap& map) override {
        map.Fix(anim);
        map.Fix(CurSkinnedMesh);
    }
};

} // namespace ringside
