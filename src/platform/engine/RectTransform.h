#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace ringside {

// An axis-aligned rectangle in interface units (y up).
struct Rect {
    Vector2 Min;
    Vector2 Max;
    float Width() const { return Max.x - Min.x; }
    float Height() const { return Max.y - Min.y; }
    Vector2 Center() const { return {(Min.x + Max.x) * 0.5f, (Min.y + Max.y) * 0.5f}; }
    bool Contains(Vector2 p) const { return p.x >= Min.x && p.x <= Max.x && p.y >= Min.y && p.y <= Max.y; }
};

// Placement of an interface element inside its parent's rectangle (or the canvas, which covers the
// screen). Anchors are fractions of the parent; OffsetMin / OffsetMax are the lower-left and upper-right
// corners relative to them; the object's local position (x, y) moves the whole rectangle.
class RectTransform : public CopyableComponent<RectTransform> {
public:
    Vector2 AnchorMin{0.5f, 0.5f};
    Vector2 AnchorMax{0.5f, 0.5f};
    Vector2 OffsetMin;
    Vector2 OffsetMax;

    // A fixed-size box centred on an anchor point: the common case of the reference layout.
    void SetCentered(Vector2 anchor, Vector2 center, Vector2 size);
    // Fills the parent, inset by the given margins.
    void SetStretched(float left = 0, float bottom = 0, float right = 0, float top = 0);

    // The rectangle in canvas units.
    Rect WorldRect() const;
    // The box an unturned element is drawn in: WorldRect with the local scales of this object and of every
    // interface object above it applied about each one's own centre, innermost first (the painter does
    // the same and turns the corners too). Min and Max may swap under a negative scale. Also gives the
    // product of the y scales, for text sizes.
    Rect DrawnRect(float* scaleY = nullptr) const;
};

} // namespace ringside
