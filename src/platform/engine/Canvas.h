#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace ringside {

struct Rect;

// The root of an interface tree. Nothing under a disabled canvas is drawn or hit-tested.
// Canvases are drawn in SortOrder, then creation order; later ones lie on top.
class Canvas : public CopyableComponent<Canvas> {
public:
    int SortOrder = 0;

    // Interface units per screen pixel are fixed by fitting the 1080 x 1920 reference into the screen.
    static float InterfaceScale(const World& world);
    // The whole screen in interface units.
    static Rect ScreenRect(const World& world);
    static Vector2 ScreenToInterface(const World& world, Vector2 screen);
    static Vector2 InterfaceToScreen(const World& world, Vector2 point);

    // The nearest canvas at or above the object, or null.
    static Canvas* Of(const SceneObject& object);
};

} // namespace ringside
