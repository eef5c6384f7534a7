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

} // namespace ringside
