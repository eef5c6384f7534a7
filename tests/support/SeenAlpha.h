#pragma once

#include "platform/engine/Canvas.h"
#include "platform/engine/CanvasGroup.h"
#include "platform/engine/SceneObject.h"

namespace ringside::testing {

// The opacity the player sees of an interface object: 0 when it is hidden, when its canvas is
// disabled or when it has none, otherwise the product of the group alphas above it.
inline float SeenAlpha(const SceneObject& object) {
    const Canvas* canvas = Canvas::Of(object);
    if (!object.IsVisibleInScene() || canvas == nullptr || !canvas->IsEnabled()) {
        return 0.0f;
    }
    return CanvasGroup::EffectiveAlpha(object);
}

} // namespace ringside::testing
