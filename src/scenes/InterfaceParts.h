#pragma once

#include "core/GameEnums.h"
#include "platform/engine/Image.h"
#include "platform/engine/Math.h"
#include "platform/engine/TextLabel.h"

#include <functional>
#include <string>

namespace ringside {

class Canvas;
class CanvasGroup;
class Component;
class InputSurface;
class SceneObject;
class World;
struct LayoutBox;

// The small pieces every scene builder makes its interface from. Positions and sizes are in units
// of the 1080 x 1920 reference layout, y up.
namespace ui {

inline constexpr const char* kRoundedRect = "RoundedRect";
inline constexpr const char* kCircle = "Circle";

// An object centred at `center` from the `anchor` point of its parent (0..1 on each axis).
SceneObject* Box(World& world, const std::string& name, SceneObject* parent, Vector2 anchor, Vector2 center,
                 Vector2 size);
SceneObject* Box(World& world, const std::string& name, SceneObject* parent, const LayoutBox& box);
// Anchored at the parent's centre.
SceneObject* Centered(World& world, const std::string& name, SceneObject* parent, Vector2 center,
                      Vector2 size);
// Covers the parent, less the given insets.
SceneObject* Full(World& world, const std::string& name, SceneObject* parent, float left = 0.0f,
                  float bottom = 0.0f, float right = 0.0f, float top = 0.0f);

// An image of one colour; an empty sprite is a plain rectangle.
Image* Paint(SceneObject* o, Color color, const std::string& sprite = {});
// An icon of the icon font, by its name in assets/icons.json, in `color` at the size of `o`.
Image* Icon(SceneObject* o, Color color, const std::string& icon);
// A plain rectangle drawn partly, from `origin`, by its fill amount.
Image* Fill(SceneObject* o, Color color, FillMethod method, FillOrigin origin);
TextLabel* Text(SceneObject* o, const std::string& text, float size, Color color = {},
                TextAlignment alignment = TextAlignment::Center);

// A button surface; the click reaches `onClick` while `owner` lives.
InputSurface* Clickable(SceneObject* o);
InputSurface* Clickable(SceneObject* o, std::function<void()> onClick, const Component* owner);

struct ButtonLook {
    Color Face;
    Color Shadow;
    std::string Sprite = kRoundedRect;
    float FontSize = 56.0f;
    float ShadowDrop = 12.0f; // how far the shadow plate shows below the face
};
struct ButtonImages {
    Image* Face = nullptr;
    Image* Shadow = nullptr;
};
// A face with its caption over a darker shadow plate, filling `button`.
ButtonImages RoundedButton(World& world, SceneObject* button, const std::string& text,
                           const ButtonLook& look);

// A mini-game's own canvas (drawn above the fight canvas made before it), its group and the
// catcher that takes the player's touches below the top inset.
struct MiniGameLayer {
    SceneObject* Root = nullptr;
    Canvas* Layer = nullptr;
    CanvasGroup* Group = nullptr;
    SceneObject* Catcher = nullptr;
    InputSurface* Surface = nullptr;
};
MiniGameLayer MiniGameOverlay(World& world, const std::string& name, const std::string& catcherName,
                              float catcherTopInset);

Color WithAlpha(Color c, float a);
std::string Term(LocalizationKeys key);

} // namespace ui
} // namespace ringside
