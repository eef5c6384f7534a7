/*
 * Gathers the visible text labels that stand in the scene, rather than on a canvas, into one list
 * of draws. The list is a reused member: each Collect clears and refills it, so the returned
 * reference shows the latest call's labels.
 */
#include "platform/engine/SceneLabels.h"

#include "platform/engine/RectTransform.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/World.h"

namespace ringside {

const std::vector<SceneLabelDraw>& SceneLabels::Collect(const World& world) {
    draws_.clear();
    for (TextLabel* label : world.ActiveComponents<TextLabel>()) {
        const SceneObject& object = label->Object();
        if (label->Text.empty() || label->TextColor.a <= 0.002f || object.GetComponent<RectTransform>()) {
            continue; // nothing to see, or a canvas label that the interface painter draws
        }
        draws_.push_back({label->Text, object.GetTransform().WorldMatrix(), label->TextColor,
                          label->Size * kMetresPerSize, label->Alignment});
    }
    return draws_;
}

} // namespace ringside
