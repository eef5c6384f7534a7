#pragma once

#include "platform/engine/Math.h"
#include "platform/engine/Renderer.h"

#include <string>
#include <vector>

namespace ringside {

// The punching machine's model and tuning, read from assets/scenes/automat.json. Metres, kilograms,
// newtons and degrees. The machine's own axes: its front (the bag, the bars and the display) faces
// -z, +x is to the right seen from the front, y is up from the floor; Placement puts it in the enemy
// fighter's axes.
struct AutomatTuning {
    struct Part {
        std::string Name;
        PrimitiveShape Shape = PrimitiveShape::Box;
        Vector3 Position, Size, Angles;
        Color PartColor;
    };
    // A display label: a line of text in the machine's x-y plane, facing the front.
    struct Label {
        Vector3 Position;
        float Size = 10.0f; // line height in centimetres
        Color TextColor;
    };

    Vector3 Position, Angles; // of the whole machine, in the enemy's axes
    std::vector<Part> Parts;  // the fixed body: cabinet, head, screen, trims

    Vector3 BagPosition; // centre of the bag, which hangs by a strap from the point above its top
    float BagMass = 8.0f, BagRadius = 0.16f, BagHeight = 0.6f, Strap = 0.04f, BagDamping = 0.3f;
    float SwingLimit = 40.0f;
    Color BagColor, BandColor, StrapColor;
    // The band round the bag's middle: its width in bag diameters and its height in bag heights.
    float BandWidth = 1.04f, BandHeight = 0.14f;
    // The strap's drawn thickness, and how far it reaches into the bag and the hook so no gap shows.
    float StrapThickness = 0.05f, StrapOverlap = 0.02f;
    Vector3 ForcePower; // newtons in world axes: the push of one blow

    Vector3 FirstBar, BarStep; // foot of the first bar and the step to the next
    float BarHeight = 0.8f;    // of a full bar
    Vector2 BarSize;           // width and depth
    Color BarColor;

    Label PowerTest, TopRecord, Current, Record;

    // Reads the file; returns the first problem as one line naming the file, the key and what was
    // expected, or an empty text.
    static std::string Load(const std::string& path, AutomatTuning& out);
};

} // namespace ringside
