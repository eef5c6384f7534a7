#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace ringside {

// Fades a whole interface subtree: the alphas of nested groups multiply.
class CanvasGroup : public CopyableComponent<CanvasGroup> {
public:
    float Alpha() const { return alpha_; }
    // Clamped to [0, 1].
    void SetAlpha(float alpha) { alpha_ = Clamp01(alpha); }

    // Product of this object's and every ancestor's group alpha.
    static float EffectiveAlpha(const SceneObject& object);

private:
    float alpha_ = 1.0f;
};

// One screen handing over to another that it overlaps, over a single fade, so that the player never
// sees the two through each other: by how far the fade has gone (0..1), the leaving screen shows over
// its first half only and the coming one over its second half only.
inline float LeavingAlpha(float progress) {
    return Clamp01(1.0f - 2.0f * progress);
}
inline float ComingAlpha(float progress) {
    return Clamp01(2.0f * progress - 1.0f);
}

} // namespace ringside
