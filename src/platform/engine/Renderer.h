#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Material.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace ringside {

// The shapes a renderer can draw. Every shape fills the unit cube around its object (scale it to
// size); a capsule keeps round ends however it is stretched.
enum class PrimitiveShape : std::uint8_t {
    Box,
    Sphere,
    Cylinder,
    Capsule,
    FighterBody, // a stand-in boxer standing on its origin, facing +z
    CrowdFigure, // a seated spectator facing +z; material slots skin, shirt, trousers; an arm per child bone
    LightBeam,   // a cone of light from the origin opening along -y, the colour of the object's particles
};

// The shape an asset names ("Box", "Sphere", "Cylinder", "Capsule", …: the enumerator's own name);
// none for anything else.
std::optional<PrimitiveShape> ShapeByName(std::string_view name);

// Draws a primitive shape at the object with its materials. Materials read through Materials() are
// this renderer's own copies, made on first access, so changing them changes only this renderer;
// SharedMaterials are the assets themselves.
class Renderer : public CopyableComponent<Renderer> {
public:
    PrimitiveShape Shape = PrimitiveShape::Box;
    // Set by a builder: the object never moves and its colours never change, so the window may
    // draw it from what it prepared once (hiding or destroying it is still seen).
    bool Static = false;
    std::vector<std::shared_ptr<Material>> SharedMaterials;

    std::vector<std::shared_ptr<Material>>& Materials();

private:
    bool ownCopies_ = false;
};

} // namespace ringside
