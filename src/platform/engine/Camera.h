#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace ringside {

// An orthographic camera looking along its object's z axis, unrotated: the kind an interface
// overlay uses to turn pointer pixels into world units.
class Camera : public CopyableComponent<Camera> {
public:
    float OrthographicSize = 5.0f; // half the screen's height, in world units

    // The world point under a screen point (pixels, origin bottom-left, y up); the screen's centre
    // maps to the camera's own position, and z is the camera's z.
    Vector3 ScreenToWorldPoint(Vector2 screen) const;
};

} // namespace ringside
