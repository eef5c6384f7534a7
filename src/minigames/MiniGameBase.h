#pragma once

#include "core/GameEnums.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/CanvasGroup.h"
#include "platform/engine/Event.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/TweenHandle.h"

#include <vector>

namespace ringside {

// Shared protocol of every timing mini-game: an attempt runs from StartAction to one report
// through OnFinished, either the player's grade or None when the attempt times out.
class MiniGameBase : public Component {
public:
    using MiniGameResult = void(MiniGameResults _result);

    Event<MiniGameResults> OnFinished;
    std::vector<TweenHandle> AllTweens;
    SceneObject* ClickCatcher = nullptr;
    CanvasGroup* CurrentCanvasGroup = nullptr;
    Canvas* CurCanv = nullptr;
    float MaxTime = 20.0f; // seconds before an attempt times out
    bool InfiniteTime = false;
    bool WasPressed = false;

    virtual void StartAction();
    virtual void Close();
    // Reports None; the overlay and its click catcher stay as they are.
    virtual void HardStop();
    void SendResult(MiniGameResults _result);

protected:
    void OnCreate() override;
    virtual void KillTweens();
    virtual void RecalculateConditions() {}

    // The feedback pulse after a result: scale 1 -> 1.2 (0.2 s, out-cubic) -> 1 (0.2 s, in-cubic).
    // Not stored in AllTweens, so it always runs to its end.
    void PlayFeedbackPulse(Transform& target);
};

} // namespace ringside
