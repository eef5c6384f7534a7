#include "platform/engine/Camera.h"

#include "platform/engine/SceneObject.h"
#include "platform/engine/World.h"

#include <algorithm>
#include <vector>

namespace ringside {
namespace {

// Active cameras, in activation order; a camera leaves on disable and at the latest when freed.
std::vector<const Camera*>& ActiveCameras() {
    static std::vector<const Camera*> cameras;
    return cameras;
}

} // namespace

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
    return {origin.x + (screen.x - 0.5f * width) * span / height,
            origin.y + (screen.y - 0.5f * height) * span / height, origin.z};
}

} // namespace ringside
