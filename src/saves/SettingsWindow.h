#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/TweenHandle.h"

#include <vector>

namespace ringside {

class Canvas;
class CanvasGroup;

// The settings panel that fades in and out over the game (0.5 s each way). It is hidden at
// creation; its canvas is enabled only while it may be visible. Opening while it is still closing
// fades it back in from where it stands, and the interrupted close never disables the canvas.
class SettingsWindow : public Component {
public:
    CanvasGroup* WindowUIGroup = nullptr;
    Canvas* WindowCanvas = nullptr;
    std::vector<TweenHandle> AllTweens; // the running fade
    // Optional: the window's card (with its shadow), and what lies under the window and would show around the card
    // (the tap-to-play prompt). The covered part leaves in the first half of the opening fade and the
    // card comes in the second half (the reverse on closing), so the player sees one of the two at a
    // time.
    CanvasGroup* CardGroup = nullptr;
    CanvasGroup* CoveredGroup = nullptr;

    void OpenWindow();
    void CloseWindow();

protected:
    void OnCreate() override;

private:
    void Show(float v);
    // Stops the fades without their completion actions.
    void KillTweens();
};

} // namespace ringside
