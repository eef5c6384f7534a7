#include "saves/SettingsWindow.h"

#include "platform/engine/Canvas.h"
#include "platform/engine/CanvasGroup.h"
#include "presentation/SoundController.h"

namespace ringside {
namespace {

constexpr float kFadeSeconds = 0.5f;

void PlayClick() {
    if (SoundController::Instance) {
        SoundController::Instance->PlaySound(SoundNames::Click);
    }
}

} // namespace

void SettingsWindow::OnCreate() {
    WindowUIGroup->SetAlpha(0.0f);
    WindowCanvas->SetEnabled(false);
}

void SettingsWindow::OpenWindow() {
    KillTweens();
    PlayClick();
    WindowCanvas->SetEnabled(true);
    CanvasGroup* group = WindowUIGroup;
    CanvasGroup* covered = CoveredGroup;
    AllTweens.push_back(StartTween(group->Alpha(), 1.0f, kFadeSeconds, [group, covered](float v) {
        group->SetAlpha(v);
        if (covered) {
            covered->SetAlpha(1.0f - v);
        }
    }));
}

void SettingsWindow::CloseWindow() {
    KillTweens();
    PlayClick();
    CanvasGroup* group = WindowUIGroup;
    CanvasGroup* covered = CoveredGroup;
    Canvas* canvas = WindowCanvas;
    TweenHandle fade = StartTween(group->Alpha(), 0.0f, kFadeSeconds, [group, covered](float v) {
        group->SetAlpha(v);
        if (covered) {
            covered->SetAlpha(1.0f - v);
        }
    });
    fade.OnComplete([canvas] { canvas->SetEnabled(false); });
    AllTweens.push_back(fade);
}

void SettingsWindow::KillTweens() {
    for (TweenHandle& tween : AllTweens) {
        tween.Kill();
    }
    AllTweens.clear();
}

} // namespace ringside
