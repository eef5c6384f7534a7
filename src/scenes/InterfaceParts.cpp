/*
 * Turns layout numbers into scene objects: the placement helpers create a named object under a
 * parent and give it its RectTransform, while the drawing and input helpers add one component to
 * an object that already exists. Builders therefore place first and decorate the result, often in
 * one nested call. RoundedButton and MiniGameOverlay combine these pieces into larger groups and
 * return pointers to the parts. Apart from Term, which asks the Localization instance, the helpers
 * work only on what they are passed.
 */
#include "scenes/InterfaceParts.h"

#include "platform/engine/Canvas.h"
#include "platform/engine/CanvasGroup.h"
#include "platform/engine/InputSurface.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/World.h"
#include "platform/services/Localization.h"
#include "scenes/LayoutBox.h"

namespace ringside::ui {

SceneObject* Box(World& world, const std::string& name, SceneObject* parent, Vector2 anchor, Vector2 center,
                 Vector2 size) {
    SceneObject* o = world.CreateObject(name, parent);
    o->AddComponent<RectTransform>()->SetCentered(anchor, center, size);
    return o;
}

SceneObject* Box(World& world, const std::string& name, SceneObject* parent, const LayoutBox& box) {
    return Box(world, name, parent, box.Anchor, box.Center, box.Size);
}

SceneObject* Centered(World& world, const std::string& name, SceneObject* parent, Vector2 center,
                      Vector2 size) {
    return Box(world, name, parent, {0.5f, 0.5f}, center, size);
}

SceneObject* Full(World& world, const std::string& name, SceneObject* parent, float left, float bottom,
                  float right, float top) {
    SceneObject* o = world.CreateObject(name, parent);
    o->AddComponent<RectTransform>()->SetStretched(left, bottom, right, top);
    return o;
}

Image* Paint(SceneObject* o, Color color, const std::string& sprite) {
    auto* image = o->AddComponent<Image>();
    image->Tint = color;
    image->Sprite = sprite;
    return image;
}

Image* Icon(SceneObject* o, Color color, const std::string& icon) {
    Image* image = Paint(o, color);
    image->Icon = icon;
    return image;
}

// The fill amount is not set here, so the image keeps its default until the caller changes it.
Image* Fill(SceneObject* o, Color color, FillMethod method, FillOrigin origin) {
    auto* image = o->AddComponent<Image>();
    image->Tint = color;
    image->Method = method;
    image->Origin = origin;
    return image;
}

TextLabel* Text(SceneObject* o, const std::string& text, float size, Color color, TextAlignment alignment) {
    auto* label = o->AddComponent<TextLabel>();
    label->Text = text;
    label->Size = size;
    label->TextColor = color;
    label->Alignment = alignment;
    return label;
}

// With no handler added, the surface can still be used to keep taps on a panel from going further.
InputSurface* Clickable(SceneObject* o) {
    auto* surface = o->AddComponent<InputSurface>();
    surface->IsButton = true;
    return surface;
}

InputSurface* Clickable(SceneObject* o, std::function<void()> onClick, const Component* owner) {
    InputSurface* surface = Clickable(o);
    surface->Tapped.Add(std::move(onClick), owner);
    return surface;
}

// Creation order is drawing order: the shadow comes first so that the face covers it. The caption
// is a child of the face, so it follows the face if that moves.
ButtonImages RoundedButton(World& world, SceneObject* button, const std::string& text,
                           const ButtonLook& look) {
    ButtonImages out;
    // Opposite insets shift the plate without resizing it: a drop of 12 moves both its bottom and
    // its top edge 12 units down.
    SceneObject* shadow =
        Full(world, button->Name() + "Shadow", button, 0.0f, -look.ShadowDrop, 0.0f, look.ShadowDrop);
    out.Shadow = Paint(shadow, look.Shadow, look.Sprite);
    SceneObject* face = Full(world, button->Name() + "Face", button);
    out.Face = Paint(face, look.Face, look.Sprite);
    Text(Full(world, button->Name() + "Text", face), text, look.FontSize);
    return out;
}

MiniGameLayer MiniGameOverlay(World& world, const std::string& name, const std::string& catcherName,
                              float catcherTopInset) {
    MiniGameLayer out;
    // No parent: the overlay is a root object with a canvas of its own.
    out.Root = Full(world, name, nullptr);
    out.Layer = out.Root->AddComponent<Canvas>();
    out.Layer->SortOrder = 0;
    out.Group = out.Root->AddComponent<CanvasGroup>();
    out.Catcher = Full(world, catcherName, out.Root, 0.0f, 0.0f, 0.0f, catcherTopInset);
    out.Surface = out.Catcher->AddComponent<InputSurface>();
    return out;
}

// The colour arrives by value, so the caller's own copy keeps its alpha.
Color WithAlpha(Color c, float a) {
    c.a = a;
    return c;
}

std::string Term(LocalizationKeys key) {
    return Localization::Instance().Translate(ToTerm(key));
}

} // namespace ringside::ui
