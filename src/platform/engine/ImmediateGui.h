#pragma once

#include "platform/engine/Event.h"
#include "platform/engine/Math.h"

#include <functional>
#include <string>

namespace ringside {

class Component;

// A rectangle of the immediate-mode interface: screen pixels, origin top-left, y down.
struct GuiRect {
    float X = 0.0f;
    float Y = 0.0f;
    float Width = 0.0f;
    float Height = 0.0f;
};

// The drawing facilities of the immediate-mode pass (a developer console). The desktop backend
// draws them; the headless one measures text but draws nothing and never reports a click.
class ImmediateGui {
public:
    virtual ~ImmediateGui() = default;
    // Height in pixels of `text` word-wrapped at `width` pixels.
    virtual float LabelHeight(const std::string& text, float width) = 0;
    // True on the pass in which the button was clicked.
    virtual bool Button(const GuiRect& rect, const std::string& caption) = 0;
    virtual void Box(const GuiRect& rect) = 0;
    // Opens a scrolled view of `content` through `area`; returns the scroll position after the
    // view had its say (the user may have scrolled it). Labels until EndScrollView are in content pixels.
    virtual Vector2 BeginScrollView(const GuiRect& area, Vector2 scroll, const GuiRect& content) = 0;
    virtual void Label(const GuiRect& rect, const std::string& text, Color background, Color textColor) = 0;
    virtual void EndScrollView() = 0;
};

// Draws nothing; text is measured with a fixed-pitch model (8 px per character, 16 px per line)
// so headless layouts are deterministic.
class HeadlessGui : public ImmediateGui {
public:
    static constexpr float CharWidth = 8.0f;
    static constexpr float LineHeight = 16.0f;
    float LabelHeight(const std::string& text, float width) override;
    bool Button(const GuiRect&, const std::string&) override { return false; }
    void Box(const GuiRect&) override {}
    Vector2 BeginScrollView(const GuiRect&, Vector2 scroll, const GuiRect&) override { return scroll; }
    void Label(const GuiRect&, const std::string&, Color, Color) override {}
    void EndScrollView() override {}
};

// The pass itself: drawers registered by components run, in registration order, at the end of each
// frame (after the frame's destruction and scene change). Drawers of destroyed owners are dropped.
class ImmediateLayer {
public:
    using Drawer = std::function<void(ImmediateGui&)>;
    static int Add(Drawer drawer, const Component* owner);
    static void Remove(int token);
    static void Draw(ImmediateGui& gui);
    // The headless backend's pass: lays out and drains queues, draws nothing.
    static void DrawHeadless();

    // The developer key (F1 in the window) that shows or hides the console.
    static Event<> ConsoleKey;
};

} // namespace ringside
