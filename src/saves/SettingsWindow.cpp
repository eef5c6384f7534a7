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
    AllTweens.push_back(StartTween(WindowUIGroup->Alpha(), 1.0f, kFadeSeconds, [this](float v) { Show(v); }));
}

void SettingsWindow::CloseWindow() {
    KillTweens();
    PlayClick();
    Canvas* canvas = WindowCanvas;
    TweenHandle fade = StartTween(WindowUIGroup->Alpha(), 0.0f, kFadeSeconds, [this](float v) { Show(v); });
    fade.OnComplete([canvas] { canvas->SetEnabled(false); });
    AllTweens.push_back(fade);
}

// The dimming follows the fade; the card and what it covers take one half of it each, so that an
// interrupted fade turns back from where it stands.
void SettingsWindow::Show(float v) {
    WindowUIGroup->SetAlpha(v);
    if (CardGroup) {
        CardGroup->SetAlpha(ComingAlpha(v));
    }
    if (CoveredGroup) {
        CoveredGroup->SetAlpha(LeavingAlpha(v));
    }
}

void SettingsWindow::KillTweens() {
    for (TweenHandle& tween : AllTweens) {
        tween.Kill();
    }
    AllTweens.clear();
}

} // namespace ringside
