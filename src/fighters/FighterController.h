#pragma once

#include "platform/engine/Animator.h"
#include "platform/engine/Renderer.h"
#include "platform/engine/Sequence.h"

#include <vector>

namespace ringside {

// One fighter in the ring: drives its model's animator and fades its meshes.
class FighterController : public Component {
public:
    Animator* CurrentAnimator = nullptr;
    std::vector<Renderer*> AllSkinnedMeshes;
    bool RandomIdle = false;
    int OverrideIdleType = 0;
    SequenceHandle CurrentAlphaWinding;

    // Starting condition for a new fight or a revival: meshes shown and opaque.
    void Create();
    void SetIdleAnim();
    void WindAlphaToZero() { StartAlphaWinding(0.0f); }
    void WindAlphaToOne() { StartAlphaWinding(1.0f); }
    // Alpha of "_Color" on every material of every mesh, keeping the colour.
    void ChangeAlphaOfMesh(float _alpha);
    float GetCurrentAlpha();

private:
    void StartAlphaWinding(float target);
    Sequence AlphaWinding(float target);
};

} // namespace ringside
