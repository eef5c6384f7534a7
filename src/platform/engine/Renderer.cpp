#include "platform/engine/Renderer.h"

namespace ringside {

std::vector<std::shared_ptr<Material>>& Renderer::Materials() {
    if (!ownCopies_) {
        for (auto& material : SharedMaterials) {
            if (material) {
                material = std::make_shared<Material>(*material);
            }
        }
        ownCopies_ = true;
    }
    return SharedMaterials;
}

} // namespace ringside
