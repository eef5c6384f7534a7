/*
 * Finds primitive shapes by their exact, case-sensitive names, and gives a renderer its own
 * materials on demand.
 */
#include "platform/engine/Renderer.h"

#include <utility>

namespace ringside {

std::optional<PrimitiveShape> ShapeByName(std::string_view name) {
    static constexpr std::pair<std::string_view, PrimitiveShape> kNames[] = {
        {"Box", PrimitiveShape::Box},
        {"Sphere", PrimitiveShape::Sphere},
        {"Cylinder", PrimitiveShape::Cylinder},
        {"Capsule", PrimitiveShape::Capsule},
        {"FighterBody", PrimitiveShape::FighterBody},
        {"CrowdFigure", PrimitiveShape::CrowdFigure},
        {"LightBeam", PrimitiveShape::LightBeam},
    };
    for (const auto& [text, shape] : kNames) {
        if (text == name) {
            return shape;
        }
    }
    return std::nullopt;
}

std::vector<std::shared_ptr<Material>>& Renderer::Materials() {
    // The copies replace the entries of SharedMaterials itself, so later reads of that vector see
    // them too. Null slots stay null, and materials put in after the first call are not copied.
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
