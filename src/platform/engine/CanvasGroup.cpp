/*
 * Multiplies the alpha of each CanvasGroup on the object and its ancestors, enabled or not: two at
 * 0.5 give 0.25, none gives 1.
 */
#include "platform/engine/CanvasGroup.h"

#include "platform/engine/SceneObject.h"

namespace ringside {

float CanvasGroup::EffectiveAlpha(const SceneObject& object) {
    float alpha = 1.0f;
    for (const SceneObject* o = &object; o; o = o->Parent()) {
        for (const auto& c : o->Components()) {
            if (auto* group = dynamic_cast<const CanvasGroup*>(c.get())) {
                alpha *= group->Alpha();
            }
        }
    }
    return alpha;
}

} // namespace ringside
