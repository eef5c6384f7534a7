#pragma once

#include "platform/engine/Input.h"

#include <SDL.h>
#include <cstdint>
#include <vector>

namespace ringside {

// Sizes of one window: its size in window points (what mouse events report) and its drawable size in
// pixels (what the world calls the screen). They differ on high-DPI displays.
struct WindowMetrics {
    int PointsWidth = 1;
    int PointsHeight = 1;
    int PixelsWidth = 1;
    int PixelsHeight = 1;

    // A window point (origin top-left, y down) to screen pixels (origin bottom-left, y up).
    Vector2 PointToScreen(float x, float y) const;
    // A touch position normalised to [0, 1] over the window (origin top-left) to screen pixels.
    Vector2 NormalisedToScreen(float x, float y) const;
    Vector2 ScreenCentre() const {
        return {static_cast<float>(PixelsWidth) * 0.5f, static_cast<float>(PixelsHeight) * 0.5f};
    }
};

// Turns SDL mouse, touch and key events into the world's pointer events. One pointer only: the first
// finger down owns it until it lifts; mouse events that SDL made up from touches are dropped so a touch
// never counts twice (and, when mouse clicks are turned into touches, the mouse itself is dropped).
class PointerTranslator {
public:
    explicit PointerTranslator(bool mouseAsTouch = false) : mouseAsTouch_(mouseAsTouch) {}

    std::vector<PointerEvent> Translate(const SDL_Event& event, const WindowMetrics& metrics);
    // Lets go of a pointer that is down (the window lost focus), so the game sees its release.
    std::vector<PointerEvent> Cancel();

private:
    bool mouseAsTouch_;
    bool mouseHeld_ = false;
    bool fingerHeld_ = false;
    SDL_TouchID fingerTouch_ = 0;
    SDL_FingerID finger_ = 0;
    Vector2 last_;
};

} // namespace ringside
