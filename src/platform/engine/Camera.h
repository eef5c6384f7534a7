#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace ringside {

// A camera looking along its object's z axis. The window draws the 3D view through the main camera
// (its object's world position and orientation, never its scale). Unrotated and orthographic, it is
// what an interface overlay uses to turn pointer pixels into world units.
class Camera : public CopyableComponent<Camera> {
public:
    Camera() = default;
    Camera(const Camera&) = default;
    ~Camera() override;

    float OrthographicSize = 5.0f; // half the screen's height, in world units
    bool Main = false;
    // The main camera's perspective, degrees. The horizontal field is held on screens from landscape
    // down to NarrowestAspect (width over height); a narrower (taller) screen keeps that aspect's
    // vertical field instead, so it shows the scene as high and its subject as large, and gives up a
    // little at the sides rather than showing more floor. On a landscape screen the vertical field is
    // held at its minimum.
    float HorizontalFieldOfView = 50.0f;
    float MinVerticalFieldOfView = 60.0f;
    float NarrowestAspect = 9.0f / 16.0f;

    // The vertical field of view, radians, on a screen of this width over height.
    float VerticalFieldOfView(float aspect) const;

    // The main camera of the world in use: the most recently activated active one marked Main.
    static const Camera* MainOf(const World& world);

    // The world point under a screen point (pixels, origin bottom-left, y up); the screen's centre
    // maps to the camera's own position, and z is the camera's z.
    Vector3 ScreenToWorldPoint(Vector2 screen) const;
    // Where the perspective view shows a world point on the screen (pixels, origin bottom-left,
    // y up); false when the point lies behind the camera.
    bool WorldToScreenPoint(Vector3 world, Vector2& screen) const;

protected:
    void OnEnable() override;
    void OnDisable() override;
};

} // namespace ringside
