/*
 * Converts between screen pixels and interface units with one uniform scale, computed afresh from
 * the world's screen size on each call, and finds the canvas an object belongs to by climbing its
 * parents.
 */
#include "platform/engine/Canvas.h"

#include "platform/engine/RectTransform.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/World.h"

#include <algorithm>

namespace ringside {

namespace {
constexpr float kReferenceWidth = 1080.0f;
constexpr float kReferenceHeight = 1920.0f;
} // namespace

float Canvas::InterfaceScale(const World& world) {
    const float sx = static_cast<float>(world.ScreenWidth()) / kReferenceWidth;
    const float sy = static_cast<float>(world.ScreenHeight()) / kReferenceHeight;
    // The smaller ratio keeps the whole reference visible: 2160 x 2880 gives 2 and 1.5, so s is
    // 1.5 and ScreenRect is 1440 x 1920.
    const float s = std::min(sx, sy);
    // A screen without size falls back to 1, as callers divide by this.
    return s > 0.0f ? s : 1.0f;
}

Rect Canvas::ScreenRect(const World& world) {
    const float s = InterfaceScale(world);
    return Rect{{0.0f, 0.0f},
                {static_cast<float>(world.ScreenWidth()) / s, static_cast<float>(world.ScreenHeight()) / s}};
}

Vector2 Canvas::ScreenToInterface(const World& world, Vector2 screen) {
    const float s = InterfaceScale(world);
    return {screen.x / s, screen.y / s};
}

Vector2 Canvas::InterfaceToScreen(const World& world, Vector2 point) {
    const float s = InterfaceScale(world);
    return {point.x * s, point.y * s};
}

Canvas* Canvas::Of(const SceneObject& object) {
    for (const SceneObject* o = &object; o; o = o->Parent()) {
        if (auto* canvas = o->GetComponent<Canvas>()) {
            return canvas;
        }
    }
    return nullptr;
}

} // namespace ringside
