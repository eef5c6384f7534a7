/*
 * Keeps a list of active cameras, from which the main one of a world is chosen, and converts
 * between screen pixels and world points. The two conversions are not inverses: ScreenToWorldPoint
 * is orthographic and ignores rotation, while WorldToScreenPoint uses the perspective field of
 * view and the camera's rotation.
 */
#include "platform/engine/Camera.h"

#include "platform/engine/SceneObject.h"
#include "platform/engine/World.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace ringside {
namespace {

// Active cameras, in activation order; a camera leaves on disable and at the latest when freed.
std::vector<const Camera*>& ActiveCameras() {
    static std::vector<const Camera*> cameras;
    return cameras;
}

} // namespace

// Searches from the newest activation back. The list is shared by all worlds, hence the world
// test, and Main is read on each call, so changing it needs no re-enable.
const Camera* Camera::MainOf(const World& world) {
    const auto& cameras = ActiveCameras();
    for (auto it = cameras.rbegin(); it != cameras.rend(); ++it) {
        if ((*it)->Main && &(*it)->GetWorld() == &world) {
            return *it;
        }
    }
    return nullptr;
}

void Camera::OnEnable() {
    ActiveCameras().push_back(this);
}

// Does nothing when the camera is not listed, which lets the destructor repeat it.
void Camera::OnDisable() {
    auto& cameras = ActiveCameras();
    cameras.erase(std::remove(cameras.begin(), cameras.end(), this), cameras.end());
}

Camera::~Camera() {
    OnDisable();
}

Vector3 Camera::ScreenToWorldPoint(Vector2 screen) const {
    const World& world = GetWorld();
    const float width = static_cast<float>(world.ScreenWidth());
    const float height = static_cast<float>(world.ScreenHeight());
    const Vector3 origin = Object().GetTransform().WorldPosition();
    if (height <= 0.0f) {
        return origin;
    }
    // Multiply before dividing, so whole-pixel travels that are whole fractions of the screen stay exact.
    const float span = 2.0f * OrthographicSize;
    // With size 5 on a 500 x 1000 screen, span is 10, so pixel (300, 500) lies (300 - 250) * 10 /
    // 1000 = 0.5 units right of the camera.
    return {origin.x + (screen.x - 0.5f * width) * span / height,
            origin.y + (screen.y - 0.5f * height) * span / height, origin.z};
}

float Camera::VerticalFieldOfView(float aspect) const {
    constexpr float kRadians = 3.14159265358979f / 180.0f;
    // With the default fields, an aspect of 9/16 or less gives about 79 degrees; an aspect of 1
    // gives 50, which the minimum raises to 60.
    const float fromWidth = 2.0f * std::atan(std::tan(HorizontalFieldOfView * kRadians * 0.5f) /
                                             std::max({aspect, NarrowestAspect, 1e-6f}));
    return std::max(fromWidth, MinVerticalFieldOfView * kRadians);
}

bool Camera::WorldToScreenPoint(Vector3 world, Vector2& screen) const {
    const World& w = GetWorld();
    const float width = static_cast<float>(w.ScreenWidth());
    const float height = static_cast<float>(w.ScreenHeight());
    const Transform& t = Object().GetTransform();
    // Into the camera's frame: it looks along its +z, +x to the right, +y up.
    const Vector3 q = t.WorldRotation().Inverse().Rotate(world - t.WorldPosition());
    // Also keeps the divisions by q.z below away from zero. `screen` is left untouched on false.
    if (q.z <= 1e-4f || height <= 0.0f) {
        return false;
    }
    const float aspect = width / height;
    const float tanHalf = std::tan(VerticalFieldOfView(aspect) * 0.5f);
    // x and y run from -1 to 1 across the screen; a point beyond its edges still returns true,
    // with pixels outside it.
    const float x = q.x / (q.z * tanHalf * aspect);
    const float y = q.y / (q.z * tanHalf);
    screen = {(x + 1.0f) * 0.5f * width, (y + 1.0f) * 0.5f * height};
    return true;
}

} // namespace ringside
