#include "fighters/FighterController.h"

#include "platform/engine/Random.h"
#include "platform/engine/TweenHandle.h"

namespace ringside {

namespace {
constexpr const char* kColor = "_Color";
}

void FighterController::Create() {
    for (Renderer* mesh : AllSkinnedMeshes) {
        mesh->SetEnabled(true);
    }
    ChangeAlphaOfMesh(1.0f);
}

void FighterController::SetIdleAnim() {
    int idle = OverrideIdleType;
    if (RandomIdle) {
        idle = Random::Range(0, 7);
    }
    CurrentAnimator->SetInteger("IdleType", idle);
}

void FighterController::ChangeAlphaOfMesh(float _alpha) {
    for (Renderer* mesh : AllSkinnedMeshes) {
        for (auto& material : mesh->Materials()) {
            Color c = material->GetColor(kColor);
            c.a = _alpha;
            material->SetColor(kColor, c);
        }
    }
}

float FighterController::GetCurrentAlpha() {
    if (AllSkinnedMeshes.empty() || AllSkinnedMeshes.front()->Materials().empty()) {
        return 1.0f;
    }
    return AllSkinnedMeshes.front()->Materials().front()->GetColor(kColor).a;
}

void FighterController::StartAlphaWinding(float target) {
    StopSequence(CurrentAlphaWinding);
    CurrentAlphaWinding = StartSequence(AlphaWinding(target));
}

Sequence FighterController::AlphaWinding(float target) {
    if (target == 1.0f) {
        for (Renderer* mesh : AllSkinnedMeshes) {
            mesh->SetEnabled(true);
        }
    }
    co_await StartTween(GetCurrentAlpha(), target, 0.3f, [this](float a) { ChangeAlphaOfMesh(a); });
    if (target == 0.0f) {
        for (Renderer* mesh : AllSkinnedMeshes) {
            mesh->SetEnabled(false);
        }
    }
}

} // namespace ringside
