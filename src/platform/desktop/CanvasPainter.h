#pragma once

#include "platform/engine/Math.h"

#include <set>
#include <string>
#include <vector>

struct ImDrawList;
struct ImFont;

namespace ringside {

class Image;
class World;
class SceneObject;
struct Rect;

// Draws every enabled canvas of the world, in sort order, into an ImGui draw list: images (colour,
// horizontal, vertical and radial fill, sprite shapes by name, icons of the Material Icons font) and text
// labels in DejaVu Sans Bold, both with a dark outline, all scaled from the 1080 x 1920 reference layout
// to the screen.
class CanvasPainter {
public:
    // Loads the fonts for the current interface scale (pixels per interface unit), rebuilding them only
    // when the scale has changed noticeably. The glyphs of IconSet::Instance() are merged into each size.
    // Call between frames (before ImGui's NewFrame). Returns true when the font atlas was rebuilt and its
    // texture must be re-uploaded; FontError() then tells of a missing font file.
    bool PrepareFonts(float pixelsPerUnit);
    const std::string& FontError() const { return fontError_; }

    // pixelsPerImGuiUnit: the framebuffer scale (2 on a high-DPI display).
    void Paint(World& world, ImDrawList& drawList, float pixelsPerImGuiUnit);

    // Where the fonts are looked for.
    static std::string FontPath();
    static std::string IconFontPath();

private:
    struct Placement {
        Vector2 Min; // ImGui coordinates (y down), unturned about the element's centre
        Vector2 Max;
        float Scale = 1.0f; // accumulated transform scale, for text sizes
        // Turned by the rotations about the z axis of the element and its ancestors (each about its own
        // centre): the corners as drawn, and the total turn, counter-clockwise on screen.
        bool Turned = false;
        float Turn = 0.0f; // radians
        Vector2 Corners[4]; // ImGui coordinates, in the order min-min, max-min, max-max, min-max
    };
    void PaintTree(const SceneObject& object, ImDrawList& drawList, bool root);
    Placement Place(const SceneObject& object) const;
    ImFont* FontFor(float pixels) const;
    void PaintIcon(const Image& image, const Placement& p, float alpha, ImDrawList& dl);

    std::vector<ImFont*> fonts_;
    std::vector<float> fontPixels_;
    float fontScale_ = 0.0f;
    std::string fontError_;
    std::vector<unsigned short> iconRanges_; // ImGui keeps a pointer to the ranges while the atlas lives
    std::set<std::string, std::less<>> unknownIcons_; // warned once each

    // Per-paint conversion from interface units to ImGui coordinates.
    World* world_ = nullptr;
    float unitToImGui_ = 1.0f;
    float screenHeightImGui_ = 0.0f;
    float pixelsPerImGui_ = 1.0f;
};

} // namespace ringside
