#pragma once

#include "platform/engine/Math.h"
#include "platform/engine/TextLabel.h"

#include <string_view>
#include <vector>

namespace ringside {

class World;

// One text label of the 3D scene, ready to draw. The line lies in the x-y plane of Placement, reading
// along +x with +y up, and faces -z (it reads correctly from a viewer on its -z side). Text points
// into the label and is valid until the scene changes.
struct SceneLabelDraw {
    std::string_view Text;
    Matrix4 Placement; // the label object's world matrix, scale included
    Color TextColor;
    float LineHeight = 0.0f; // metres, before the placement's scale
    TextAlignment Alignment = TextAlignment::Center;
};

// Gathers the text labels that float in the 3D scene (a label whose object has no interface
// rectangle) that the player can see: enabled, visible in the scene, with text and a colour alpha
// above zero, in creation order. Walks the world's list of active labels, not the scene.
class SceneLabels {
public:
    // Metres of line height per unit of a scene label's Size, so a Size of 10 is a 10 cm line.
    static constexpr float kMetresPerSize = 0.01f;

    const std::vector<SceneLabelDraw>& Collect(const World& world);
    const std::vector<SceneLabelDraw>& Draws() const { return draws_; }

private:
    std::vector<SceneLabelDraw> draws_; // kept between frames so a warm collection allocates nothing
};

} // namespace ringside
