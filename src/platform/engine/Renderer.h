#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Material.h"

#include <memory>
#include <string>
#include <vector>

namespace ringside {

// Draws a mesh of the object with its materials. Materials read through Materials() are this
// renderer's own copies, made on first access, so changing them changes only this renderer;
// SharedMaterials are the assets themselves.
class Renderer : public CopyableComponent<Renderer> {
public:
    std::string Mesh; // a primitive or model part name
    std::vector<std::shared_ptr<Material>> SharedMaterials;

    std::vector<std::shared_ptr<Material>>& Materials();

private:
    bool ownCopies_ = false;
};

} // namespace ringside
