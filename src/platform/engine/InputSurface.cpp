/*
 * Answers pointer questions for a surface from its RectTransform and the canvas above it.
 * CanReceive does not look at the point, so Input::TopmostAt asks Contains as well.
 */
#include "platform/engine/InputSurface.h"

#include "platform/engine/Canvas.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/World.h"

namespace ringside {

bool InputSurface::CanReceive() const {
    if (!IsActive() || !GetComponent<RectTransform>()) {
        return false;
    }
    const Canvas* canvas = Canvas::Of(Object());
    return canvas && canvas->IsEnabled();
}

bool InputSurface::Contains(Vector2 interfacePoint) const {
    const auto* rect = GetComponent<RectTransform>();
    return rect && rect->WorldRect().Contains(interfacePoint);
}

Vector2 InputSurface::ScreenCenter() const {
    const auto* rect = GetComponent<RectTransform>();
    // Without a RectTransform a default Vector2 is converted instead.
    const Vector2 center = rect ? rect->WorldRect().Center() : Vector2{};
    return Canvas::InterfaceToScreen(GetWorld(), center);
}

} // namespace ringside
