#include "platform/engine/Camera.h"

#include "platform/engine/SceneObject.h"
#include "platform/engine/World.h"

namespace ringside {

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
