#pragma once

#include "platform/engine/Event.h"
#include "platform/engine/Math.h"

namespace ringside {

// Something a finger can touch: a mini-game's click catcher or a button. Needs a RectTransform and
// an enabled canvas above it. Press and release are always reported; a tap is reported at the press
// for a click catcher and at a release over the surface that took the press for a button.
class InputSurface : public CopyableComponent<InputSurface> {
public:
    bool IsButton = false;

    Event<> Pressed;
    Event<> Released;
    Event<> Tapped;

    // True when a pointer at this interface point would reach this surface (shown, canvas enabled,
    // inside the rectangle); which surface is on top is the world's decision.
    bool CanReceive() const;
    bool Contains(Vector2 interfacePoint) const;
    // Where a finger would touch it, in screen pixels (its centre).
    Vector2 ScreenCenter() const;
};

} // namespace ringside
