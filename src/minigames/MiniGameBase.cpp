/*
 * Runs the shared life of an attempt. StartAction clears leftover tweens, lets the subclass set
 * its conditions, opens input, fades the overlay in and arms the timeout; a grade or None then
 * leaves through OnFinished. Reporting alone closes nothing: hiding the overlay is the work of
 * Close.
 */
#include "minigames/MiniGameBase.h"

#include "platform/engine/Log.h"

namespace ringside {

void MiniGameBase::OnCreate() {
    ClickCatcher->SetShown(false);
    CurCanv->SetEnabled(false);
    CurrentCanvasGroup->SetAlpha(0.0f);
}

void MiniGameBase::StartAction() {
    Log::Info("StartAction");
    WasPressed = false;
    KillTweens();
    // Must come before the timeout is armed below, because an override may change MaxTime, as
    // SwipeMiniGame does.
    RecalculateConditions();
    ClickCatcher->SetShown(true);
    CurCanv->SetEnabled(true);
    CanvasGroup* group = CurrentCanvasGroup;
    AllTweens.push_back(
        StartTween(group->Alpha(), 1.0f, 0.5f, [group](float alpha) { group->SetAlpha(alpha); }));
    if (!InfiniteTime) {
        AllTweens.push_back(StartDelay(MaxTime, [this] { HardStop(); }));
    }
}

void MiniGameBase::Close() {
    ClickCatcher->SetShown(false);
    KillTweens();
    CanvasGroup* group = CurrentCanvasGroup;
    Canvas* canvas = CurCanv;
    // Kept in AllTweens so that a StartAction during this half second kills the fade before it
    // disables the canvas.
    AllTweens.push_back(StartTween(1.0f, 0.0f, 0.5f, [group](float alpha) {
                            group->SetAlpha(alpha);
                        }).OnComplete([canvas] { canvas->SetEnabled(false); }));
}

void MiniGameBase::HardStop() {
    OnFinished.Raise(MiniGameResults::None);
}

void MiniGameBase::SendResult(MiniGameResults _result) {
    OnFinished.Raise(_result);
}

void MiniGameBase::KillTweens() {
    for (TweenHandle& tween : AllTweens) {
        tween.Kill();
    }
    AllTweens.clear();
}

void MiniGameBase::PlayFeedbackPulse(Transform& target) {
    Transform* t = &target;
    StartTween(
        1.0f, 1.2f, 0.2f, [t](float s) { t->SetUniformScale(s); }, Ease::OutCubic)
        .OnComplete([this, t] {
            StartTween(
                1.2f, 1.0f, 0.2f, [t](float s) { t->SetUniformScale(s); }, Ease::InCubic);
        });
}

} // namespace ringside
