/*
 * Draws the world's visible canvases into an ImGui draw list. Paint fixes the unit conversions for
 * the pass, sorts the canvases and has PaintTree walk each one, parents before children. For an
 * object with something to draw, Place turns its rectangle into ImGui coordinates, and the image's
 * icon, sprite name and fill then choose the shape. Texts and icons use the fonts PrepareFonts
 * baked, so it has to run first; with no fonts they are skipped. The member conversions are valid
 * for one Paint call and are shared by the helpers below it.
 */
#include "platform/desktop/CanvasPainter.h"

#include "platform/engine/Canvas.h"
#include "platform/engine/CanvasGroup.h"
#include "platform/engine/IconSet.h"
#include "platform/engine/Image.h"
#include "platform/engine/Log.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/TextLabel.h"
#include "platform/engine/Transform.h"
#include "platform/engine/World.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <imgui.h>

namespace ringside {
namespace {

constexpr float kPi = 3.14159265358979f;
// PrepareFonts hands the stored icon ranges to ImGui through a cast, so a build with 32-bit
// ImWchar would misread them.
static_assert(sizeof(ImWchar) == sizeof(unsigned short), "icon ranges are stored as 16-bit code points");
// Interface units of the baked font sizes; text between them is scaled from the next larger one.
constexpr float kFontUnits[] = {36.0f, 72.0f, 150.0f};

ImU32 ToU32(Color c, float alpha) {
    return ImGui::ColorConvertFloat4ToU32(ImVec4(c.r, c.g, c.b, std::clamp(c.a * alpha, 0.0f, 1.0f)));
}

std::string Lower(std::string_view s) {
    std::string out(s);
    // Taking the character as unsigned matters: tolower is undefined for negative values, which
    // bytes above 127 can be as plain char.
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
}

// A triangle fan with no anti-aliased fringe, so the wedges of a radial fill show no seams.
void Fan(ImDrawList& dl, ImVec2 centre, const std::vector<ImVec2>& rim, ImU32 color) {
    if (rim.size() < 2) {
        return;
    }
    const int triangles = static_cast<int>(rim.size()) - 1;
    // The reserved counts must match the writes below exactly. A rim of 3 points makes 2
    // triangles: 6 indices and 4 vertices, the centre included.
    dl.PrimReserve(triangles * 3, triangles + 2);
    const ImVec2 uv = ImGui::GetIO().Fonts->TexUvWhitePixel;
    // Read after PrimReserve, which may restart the index count for a new vertex offset, and
    // before the writes, which advance it.
    const auto base = static_cast<ImDrawIdx>(dl._VtxCurrentIdx);
    dl.PrimWriteVtx(centre, uv, color);
    for (const ImVec2& p : rim) {
        dl.PrimWriteVtx(p, uv, color);
    }
    for (int i = 0; i < triangles; ++i) {
        dl.PrimWriteIdx(base);
        dl.PrimWriteIdx(static_cast<ImDrawIdx>(base + 1 + i));
        dl.PrimWriteIdx(static_cast<ImDrawIdx>(base + 2 + i));
    }
}

// A band between two radii from angle a0 to a1 (radians, y up as on screen-space maths, converted).
void Band(ImDrawList& dl, ImVec2 c, ImVec2 inner, ImVec2 outer, float a0, float a1, ImU32 color) {
    // A full circle gets 64 steps and a quarter 16, with at least 2 for a sliver. Each step is a
    // quad of two triangles, hence 6 indices, and the rim has one more vertex pair than steps.
    const int steps = std::max(2, static_cast<int>(std::abs(a1 - a0) / (2 * kPi) * 64.0f));
    dl.PrimReserve(steps * 6, (steps + 1) * 2);
    const ImVec2 uv = ImGui::GetIO().Fonts->TexUvWhitePixel;
    const auto base = static_cast<ImDrawIdx>(dl._VtxCurrentIdx);
    for (int i = 0; i <= steps; ++i) {
        const float a = a0 + (a1 - a0) * static_cast<float>(i) / static_cast<float>(steps);
        const float x = std::cos(a), y = -std::sin(a); // ImGui's y is down
        dl.PrimWriteVtx(ImVec2(c.x + x * inner.x, c.y + y * inner.y), uv, color);
        dl.PrimWriteVtx(ImVec2(c.x + x * outer.x, c.y + y * outer.y), uv, color);
    }
    for (int i = 0; i < steps; ++i) {
        // Vertices were written as inner, outer pairs, so a and a + 1 are this step's pair and a +
        // 2 and a + 3 the next one's.
        const auto a = static_cast<ImDrawIdx>(base + 2 * i);
        for (ImDrawIdx idx : {a, static_cast<ImDrawIdx>(a + 1), static_cast<ImDrawIdx>(a + 3), a,
                              static_cast<ImDrawIdx>(a + 3), static_cast<ImDrawIdx>(a + 2)}) {
            dl.PrimWriteIdx(idx);
        }
    }
}

// Start angle of a radial fill (radians, counter-clockwise from +x, y up).
float RadialStart(FillOrigin origin) {
    switch (origin) {
    case FillOrigin::Top:
        return kPi * 0.5f;
    case FillOrigin::Bottom:
        return -kPi * 0.5f;
    case FillOrigin::Left:
        return kPi;
    case FillOrigin::Right:
        return 0.0f;
    }
    return kPi * 0.5f;
}

// The point where a ray from the centre of a box of half-size h at angle a meets its edge.
ImVec2 BoxEdge(ImVec2 c, ImVec2 h, float a) {
    const float x = std::cos(a), y = -std::sin(a);
    // A ray almost parallel to a pair of sides gets a huge distance instead of a division by zero,
    // so the other pair wins the minimum. For a half-size of 50 by 20 at 45 degrees the distances
    // are about 70.7 and 28.3, and the ray leaves through the top, 20 right and 20 up.
    const float tx = std::abs(x) > 1e-6f ? h.x / std::abs(x) : 1e9f;
    const float ty = std::abs(y) > 1e-6f ? h.y / std::abs(y) : 1e9f;
    const float t = std::min(tx, ty);
    return ImVec2(c.x + x * t, c.y + y * t);
}

template <std::size_t N> std::string FirstExisting(const char* const (&candidates)[N]) {
    for (const char* path : candidates) {
        // The error code form of exists reports a failed lookup as false instead of throwing.
        std::error_code ec;
        if (std::filesystem::exists(path, ec)) {
            return path;
        }
    }
    // With no candidate present the first path comes back, so an error message has a name to show;
    // the caller has to check for existence itself.
    return candidates[0];
}

// Dark outline and a soft drop shadow, then the glyphs themselves, so text and icons read over the arena.
// The outline is four copies on the diagonals, reaching as far along the axes as the copies on a
// circle of eight did: six draws of every glyph instead of ten, the same look at a glance.
template <typename Draw> void Outlined(float size, float alpha, ImVec2 at, ImU32 color, Draw draw) {
    // The outline is 4.5% of the size but at least 1 unit: 1.8 at size 40, and 1 at size 20, where
    // 0.9 would be too little. The draw function is called six times, back to front.
    const float o = std::max(1.0f, size * 0.045f);
    draw(ImVec2(at.x + o * 0.6f, at.y + o * 1.8f),
         ImGui::ColorConvertFloat4ToU32(ImVec4(0.03f, 0.03f, 0.06f, 0.55f * alpha)));
    const ImU32 outline = ImGui::ColorConvertFloat4ToU32(ImVec4(0.03f, 0.03f, 0.06f, 0.9f * alpha));
    for (const ImVec2 d : {ImVec2(o, o), ImVec2(-o, o), ImVec2(-o, -o), ImVec2(o, -o)}) {
        draw(ImVec2(at.x + d.x, at.y + d.y), outline);
    }
    draw(at, color);
}

} // namespace

std::string CanvasPainter::FontPath() {
    static const char* const candidates[] = {"/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
                                             "/usr/share/fonts/dejavu/DejaVuSans-Bold.ttf",
                                             "/usr/local/share/fonts/DejaVuSans-Bold.ttf"};
    return FirstExisting(candidates);
}

std::string CanvasPainter::IconFontPath() {
    static const char* const candidates[] = {
        "/usr/share/fonts/truetype/material-design-icons-iconfont/MaterialIcons-Regular.ttf",
        "/usr/local/share/fonts/MaterialIcons-Regular.ttf"};
    return FirstExisting(candidates);
}

bool CanvasPainter::PrepareFonts(float pixelsPerUnit) {
    // A change of scale under 15% keeps the baked fonts, which are then stretched slightly: baked
    // at 1.0, a scale of 1.14 returns here and 1.2 rebuilds. A result of true tells the caller
    // that the atlas has changed.
    if (fontScale_ > 0.0f && std::abs(pixelsPerUnit / fontScale_ - 1.0f) < 0.15f) {
        return false;
    }
    fontScale_ = pixelsPerUnit;
    ImFontAtlas& atlas = *ImGui::GetIO().Fonts;
    // Clearing the atlas destroys its fonts, so the pointers kept in fonts_ have to go with it.
    atlas.Clear();
    fonts_.clear();
    fontPixels_.clear();
    fontError_.clear();
    const std::string path = FontPath();
    // Ranges are pairs of inclusive ends closed by a zero. ImGui keeps the pointer and not a copy,
    // so the array is static, and the icon ranges live in a member for the same reason.
    static const ImWchar kRanges[] = {0x0020, 0x00FF, 0}; // Latin-1: the game's texts and numbers
    // Only the icons the game names are baked: the whole icon font at these sizes would not fit a texture.
    iconRanges_.clear();
    for (const std::uint16_t code : IconSet::Instance().CodePoints()) {
        iconRanges_.insert(iconRanges_.end(), {code, code});
    }
    // Because of this terminator, a size above 1 is what shows below that at least one icon was
    // added.
    iconRanges_.push_back(0);
    const std::string iconPath = IconFontPath();
    std::error_code iconEc;
    const bool iconFont = std::filesystem::exists(iconPath, iconEc);
    if (!iconFont) {
        fontError_ = "icon font not found: " + iconPath +
                     " (install fonts-material-design-icons-iconfont); icons are not drawn";
    }
    for (float units : kFontUnits) {
        // At 0.5 pixels per unit the three sizes become 18, 36 and 75; at 0.2 the smallest would
        // be 7 and is raised to 12.
        const float pixels = std::max(12.0f, std::round(units * pixelsPerUnit));
        ImFontConfig config;
        config.OversampleH = 1; // big sizes need no horizontal oversampling; keeps the atlas small
        config.OversampleV = 1;
        config.PixelSnapH = true;
        ImFont* font = nullptr;
        std::error_code ec;
        if (std::filesystem::exists(path, ec)) {
            font = atlas.AddFontFromFileTTF(path.c_str(), pixels, &config, kRanges);
        }
        if (!font) {
            const std::string error =
                "font not found: " + path + " (install fonts-dejavu-core); using the built-in font";
            // The same failure comes up for every baked size, so its text is added once, ahead of
            // any message about the icon font.
            if (fontError_.find(error) == std::string::npos) {
                fontError_ = fontError_.empty() ? error : error + "; " + fontError_;
            }
            ImFontConfig fallback;
            fallback.SizePixels = pixels;
            font = atlas.AddFontDefault(&fallback);
        }
        if (iconFont && iconRanges_.size() > 1) {
            ImFontConfig icons;
            // Merging puts the icons into the font added just before, so this must directly follow
            // it. One font per size then serves both texts and icons, and FontFor can pick for
            // either.
            icons.MergeMode = true;
            icons.OversampleH = 1;
            icons.OversampleV = 1;
            icons.PixelSnapH = true;
            atlas.AddFontFromFileTTF(iconPath.c_str(), pixels, &icons,
                                     reinterpret_cast<const ImWchar*>(iconRanges_.data()));
        }
        // The two lists run in parallel: FontFor uses an index into one for the other.
        fonts_.push_back(font);
        fontPixels_.push_back(pixels);
    }
    atlas.Build();
    return true;
}

// Takes the first baked size that is at least 85% of the wanted one, which relies on the sizes
// being in ascending order and limits enlargement to about 18%. With 36, 72 and 150 baked, 80
// pixels use the 72 font and 90 use the 150. Beyond the largest, the last font is stretched as far
// as needed.
ImFont* CanvasPainter::FontFor(float pixels) const {
    for (std::size_t i = 0; i < fonts_.size(); ++i) {
        if (fontPixels_[i] >= pixels * 0.85f) {
            return fonts_[i];
        }
    }
    return fonts_.empty() ? nullptr : fonts_.back();
}

// The object must have a RectTransform, which PaintTree checks before calling.
CanvasPainter::Placement CanvasPainter::Place(const SceneObject& object) const {
    const auto* rect = object.GetComponent<RectTransform>();
    const Rect r = rect->WorldRect();
    // The order of the corners matters below: 0 to 1 is the width, 0 to 3 the height and 0 to 2
    // the diagonal.
    Vector2 q[4] = {{r.Min.x, r.Min.y}, {r.Max.x, r.Min.y}, {r.Max.x, r.Max.y}, {r.Min.x, r.Max.y}};
    float scale = 1.0f, turn = 0.0f;
    // Scale and turn act about each element's own centre, the innermost first, then outward; a pivot
    // of no size (a swinging stick's) is the point it turns about.
    for (const SceneObject* o = &object; o; o = o->Parent()) {
        const auto* ort = o->GetComponent<RectTransform>();
        if (!ort) {
            continue;
        }
        const Transform& t = o->GetTransform();
        const Vector3 s = t.LocalScale;
        // An unturned object gets an exact 0, so the comparison below can skip it without any
        // trigonometry.
        const float degrees = t.LocalRotation->z == 0.0f ? 0.0f : t.LocalEulerAngles().z;
        if (s.x == 1.0f && s.y == 1.0f && degrees == 0.0f) {
            continue;
        }
        const float a = degrees * kPi / 180.0f;
        const float cs = std::cos(a), sn = std::sin(a);
        const Vector2 pivot = ort->WorldRect().Center();
        for (Vector2& v : q) {
            // Scale is applied before the turn. A corner 10 to the right of the pivot, with scale
            // 2 and a turn of 90 degrees, ends up 20 above it.
            const float x = (v.x - pivot.x) * s.x, y = (v.y - pivot.y) * s.y;
            v = {pivot.x + x * cs - y * sn, pivot.y + x * sn + y * cs};
        }
        // Text size follows the vertical scale alone, so stretching an element sideways does not
        // enlarge its label.
        scale *= std::abs(s.y);
        turn += a;
    }
    Placement p;
    for (int i = 0; i < 4; ++i) {
        // Interface units have y up from the bottom of the screen and ImGui has y down from the
        // top, hence the subtraction.
        p.Corners[i] = {q[i].x * unitToImGui_, screenHeightImGui_ - q[i].y * unitToImGui_};
    }
    // Brings the sum of all turns into -pi to pi, so a full circle counts as no turn and the
    // element keeps its rounded drawing.
    turn = std::remainder(turn, 2.0f * kPi);
    p.Turned = std::abs(turn) > 1e-4f;
    p.Turn = p.Turned ? turn : 0.0f;
    // The unturned box about the turned centre: discs, icons and texts stay upright where they move.
    const Vector2 c{(p.Corners[0].x + p.Corners[2].x) * 0.5f, (p.Corners[0].y + p.Corners[2].y) * 0.5f};
    // Measured along the edges, the size does not depend on the turn: a 100 by 20 bar turned by 90
    // degrees still gets a box 100 wide and 20 high about its centre.
    const float halfW = 0.5f * std::hypot(p.Corners[1].x - p.Corners[0].x, p.Corners[1].y - p.Corners[0].y);
    const float halfH = 0.5f * std::hypot(p.Corners[3].x - p.Corners[0].x, p.Corners[3].y - p.Corners[0].y);
    p.Min = {c.x - halfW, c.y - halfH};
    p.Max = {c.x + halfW, c.y + halfH};
    p.Scale = scale;
    return p;
}

void CanvasPainter::Paint(World& world, ImDrawList& drawList, float pixelsPerImGuiUnit) {
    world_ = &world;
    // A zero or negative ratio is taken as 1, since it divides the two conversions below.
    pixelsPerImGui_ = pixelsPerImGuiUnit > 0.0f ? pixelsPerImGuiUnit : 1.0f;
    unitToImGui_ = Canvas::InterfaceScale(world) / pixelsPerImGui_;
    screenHeightImGui_ = static_cast<float>(world.ScreenHeight()) / pixelsPerImGui_;

    std::vector<Canvas*> canvases;
    for (Canvas* canvas : world.ActiveComponents<Canvas>()) {
        if (canvas->IsEnabled() && canvas->Object().IsVisibleInScene()) {
            canvases.push_back(canvas);
        }
    }
    // The active list is in creation order, which breaks ties between equal sort orders.
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](const Canvas* a, const Canvas* b) { return a->SortOrder < b->SortOrder; });
    for (Canvas* canvas : canvases) {
        // The root flag stops PaintTree from taking the canvas's own object for a nested canvas
        // and skipping it.
        PaintTree(canvas->Object(), drawList, true);
    }
}

void CanvasPainter::PaintIcon(const Image& image, const Placement& p, float alpha, ImDrawList& dl) {
    const std::uint16_t code = IconSet::Instance().CodePoint(image.Icon);
    if (code == 0) {
        // The set remembers names already reported, so an unknown icon is logged once and not on
        // every frame.
        if (unknownIcons_.insert(image.Icon).second) {
            Log::Warning("CanvasPainter: no icon \"" + image.Icon + "\" in the icon set");
        }
        return;
    }
    const float w = p.Max.x - p.Min.x, h = p.Max.y - p.Min.y;
    // Fonts are baked in real pixels while the box is in ImGui units, so the side is converted
    // before choosing.
    ImFont* font = FontFor(std::min(w, h) * pixelsPerImGui_);
    const ImFontGlyph* glyph = font ? font->FindGlyphNoFallback(static_cast<ImWchar>(code)) : nullptr;
    if (!glyph || glyph->AdvanceX <= 0.0f) {
        return; // the icon font is missing (told at start-up)
    }
    // The icon's em square (its advance) fills the shorter side; its drawn shape sits at the centre.
    const float size = std::min(w, h) * font->FontSize / glyph->AdvanceX;
    // Converts the glyph's metrics from the baked size to the drawn one. In a 60 by 40 box, a font
    // of size 72 whose glyph advances 72 gives a size of 40 and a factor of about 0.56. The
    // position is the box's centre less the centre of the glyph's scaled outline.
    const float k = size / font->FontSize;
    const ImVec2 at(std::round((p.Min.x + p.Max.x) * 0.5f - (glyph->X0 + glyph->X1) * 0.5f * k),
                    std::round((p.Min.y + p.Max.y) * 0.5f - (glyph->Y0 + glyph->Y1) * 0.5f * k));
    // A partial horizontal or vertical fill shows part of the icon, as it does of a shape.
    ImVec2 clipMin(p.Min.x, p.Min.y), clipMax(p.Max.x, p.Max.y);
    // Horizontal and vertical fills move one edge of the clip box; with a radial fill the icon is
    // drawn whole. For a box from x = 100 to 200 filled by 0.25 from the right, the left edge
    // moves to 175.
    const float fill = image.FillAmount();
    if (image.Method == FillMethod::Horizontal && image.Origin == FillOrigin::Right) {
        clipMin.x = p.Max.x - w * fill;
    } else if (image.Method == FillMethod::Horizontal) {
        clipMax.x = p.Min.x + w * fill;
    } else if (image.Method == FillMethod::Vertical && image.Origin == FillOrigin::Top) {
        clipMax.y = p.Min.y + h * fill;
    } else if (image.Method == FillMethod::Vertical) {
        clipMin.y = p.Max.y - h * fill;
    }
    const bool clipped =
        clipMin.x != p.Min.x || clipMax.x != p.Max.x || clipMin.y != p.Min.y || clipMax.y != p.Max.y;
    if (clipped) {
        // The last argument intersects this box with the clip already in force, so an icon cannot
        // spill out of an outer one. The pop below has to stay under the same condition.
        dl.PushClipRect(clipMin, clipMax, true);
    }
    const auto c = static_cast<ImWchar>(code);
    // Icons get an outline for 60% of their size, thinner than a text of equal height: 1.35
    // instead of 2.25 at size 50.
    Outlined(size * 0.6f, image.Tint.a * alpha, at, ToU32(image.Tint, alpha),
             [&](ImVec2 pos, ImU32 color) { font->RenderChar(&dl, size, pos, color, c); });
    if (clipped) {
        dl.PopClipRect();
    }
}

void CanvasPainter::PaintTree(const SceneObject& object, ImDrawList& dl, bool root) {
    if (!object.IsShown() || (!root && object.GetComponent<Canvas>())) {
        return; // a nested canvas is drawn in its own turn
    }
    const float alpha = CanvasGroup::EffectiveAlpha(object);
    if (alpha <= 0.002f) {
        return; // group alphas only multiply down, so nothing below can show
    }
    if (object.GetComponent<RectTransform>()) {
        const auto* image = object.GetComponent<Image>();
        const auto* label = object.GetComponent<TextLabel>();
        // An empty fill suppresses the image alone; a label on the same object is still drawn, and
        // the children are still visited.
        const bool drawImage = image && image->IsEnabled() && image->Tint.a * alpha > 0.002f &&
                               !(image->Method != FillMethod::None && image->FillAmount() <= 0.0f);
        const bool drawLabel =
            label && label->IsEnabled() && !label->Text.empty() && label->TextColor.a * alpha > 0.002f;
        if (drawImage || drawLabel) {
            const Placement p = Place(object);
            const ImVec2 mn(p.Min.x, p.Min.y), mx(p.Max.x, p.Max.y);
            const float w = mx.x - mn.x, h = mx.y - mn.y;
            // An icon name takes precedence over the sprite, whose name is then not looked at.
            if (drawImage && w > 0.0f && h > 0.0f && !image->Icon.empty()) {
                PaintIcon(*image, p, alpha, dl);
            } else if (drawImage && w > 0.0f && h > 0.0f) {
                const ImU32 color = ToU32(image->Tint, alpha);
                // The sprite's name selects a shape by the words in it, in any letter case. When
                // several match, ring comes before round, and round before frame.
                const std::string sprite = Lower(image->Sprite);
                const bool ring = sprite.find("ring") != std::string::npos;
                const bool frame = sprite.find("frame") != std::string::npos;
                const bool round =
                    ring || sprite.find("circle") != std::string::npos ||
                    // "round" alone is a disc; a rounded rectangle is a card
                    (sprite.find("round") != std::string::npos && sprite.find("rect") == std::string::npos) ||
                    sprite.find("dot") != std::string::npos;
                const ImVec2 c((mn.x + mx.x) * 0.5f, (mn.y + mx.y) * 0.5f);
                const ImVec2 half(w * 0.5f, h * 0.5f);
                const float fill = image->FillAmount();
                // A full radial fill takes the other branch, where the whole shape is drawn with
                // smooth edges.
                if (image->Method == FillMethod::Radial360 && fill < 1.0f) {
                    const float start = RadialStart(image->Origin) + p.Turn;
                    // Angles grow counter-clockwise, so a clockwise fill sweeps negatively. A
                    // quarter from the top runs from pi/2 by -pi/2 to 0, which is the right-hand
                    // side.
                    const float sweep = 2.0f * kPi * fill * (image->Clockwise ? -1.0f : 1.0f);
                    if (ring) {
                        Band(dl, c, ImVec2(half.x * 0.72f, half.y * 0.72f), half, start, start + sweep,
                             color);
                    } else {
                        const int steps = std::max(2, static_cast<int>(fill * 64.0f));
                        std::vector<ImVec2> rim;
                        rim.reserve(static_cast<std::size_t>(steps) + 1);
                        for (int i = 0; i <= steps; ++i) {
                            const float a = start + sweep * static_cast<float>(i) / static_cast<float>(steps);
                            // A round sprite's wedge ends on the ellipse inside the box, any
                            // other's on the box's own edge.
                            rim.push_back(round
                                              ? ImVec2(c.x + std::cos(a) * half.x, c.y - std::sin(a) * half.y)
                                              : BoxEdge(c, half, a));
                        }
                        Fan(dl, c, rim, color);
                    }
                } else {
                    ImVec2 clipMin = mn, clipMax = mx;
                    // The shape is drawn below at its full size and cut by a clip box, so a
                    // part-filled bar keeps its rounded corners undistorted. As y points down
                    // here, a fill from the top moves the lower edge.
                    if (image->Method == FillMethod::Horizontal) {
                        if (image->Origin == FillOrigin::Right) {
                            clipMin.x = mx.x - w * fill;
                        } else {
                            clipMax.x = mn.x + w * fill;
                        }
                    } else if (image->Method == FillMethod::Vertical) {
                        if (image->Origin == FillOrigin::Top) {
                            clipMax.y = mn.y + h * fill;
                        } else {
                            clipMin.y = mx.y - h * fill;
                        }
                    }
                    const bool clipped =
                        clipMin.x != mn.x || clipMax.x != mx.x || clipMin.y != mn.y || clipMax.y != mx.y;
                    if (clipped) {
                        dl.PushClipRect(clipMin, clipMax, true);
                    }
                    if (ring) {
                        const float r = std::min(half.x, half.y);
                        dl.AddCircleFilled(c, r * 0.72f, ToU32(image->Tint, alpha * 0.22f), 48);
                        // A stroke of 0.28 r centred on 0.86 r covers 0.72 r to r, the same band a
                        // partial radial ring fills in a square box, so a ring does not change
                        // width when it becomes full.
                        dl.AddCircle(c, r * 0.86f, color, 48, r * 0.28f);
                        dl.AddCircleFilled(c, r * 0.1f, color, 16);
                    } else if (round) {
                        dl.AddCircleFilled(c, std::min(half.x, half.y), color, 48);
                    } else if (frame) {
                        // An outline only, so the frames of a bar stay readable over what lies under them.
                        const float thickness = std::min(std::min(w, h) * 0.25f, 10.0f * unitToImGui_);
                        dl.AddRect(mn, mx, color, 0.0f, 0, thickness);
                    } else if (p.Turned && !clipped) {
                        // A turned bar (the pendulum's stick): its own four corners, square.
                        const auto at = [&](int i) { return ImVec2(p.Corners[i].x, p.Corners[i].y); };
                        // Clip boxes cannot be turned, so a turned bar with a partial fill takes
                        // the upright branch below.
                        dl.AddQuadFilled(at(0), at(1), at(2), at(3), color);
                    } else {
                        // Rounded cards and bars: corners scale with the element, never more than a third.
                        const float rounding = std::min(std::min(w, h) * 0.3f, 18.0f * unitToImGui_);
                        // With one ImGui unit per interface unit, a 200 by 40 card gets a radius
                        // of 12 and a 200 by 100 card the cap of 18.
                        dl.AddRectFilled(mn, mx, color, rounding);
                    }
                    if (clipped) {
                        dl.PopClipRect();
                    }
                }
            }
            if (drawLabel) {
                // The font is chosen by real pixels but drawn in ImGui units. A label of size 36
                // at 0.5 ImGui units per interface unit and 2 pixels per ImGui unit asks for a 36
                // pixel font and is drawn at size 18.
                const float pixels = label->Size * p.Scale * unitToImGui_ * pixelsPerImGui_;
                ImFont* font = FontFor(pixels);
                const float size = pixels / pixelsPerImGui_;
                if (font && size >= 1.0f) {
                    const char* text = label->Text.c_str();
                    // The zero wrap width turns wrapping off, so a long text runs past its box
                    // instead of breaking into lines.
                    const ImVec2 extent = font->CalcTextSizeA(size, 1e9f, 0.0f, text);
                    float x = mn.x;
                    if (label->Alignment == TextAlignment::Center) {
                        x = (mn.x + mx.x - extent.x) * 0.5f;
                    } else if (label->Alignment == TextAlignment::Right) {
                        x = mx.x - extent.x;
                    }
                    const ImVec2 at(std::round(x), std::round((mn.y + mx.y - extent.y) * 0.5f));
                    Outlined(size, label->TextColor.a * alpha, at, ToU32(label->TextColor, alpha),
                             [&](ImVec2 pos, ImU32 color) { dl.AddText(font, size, pos, color, text); });
                }
            }
        }
    }
    // Children come after their parent and in list order, so they lie on top of it and later
    // siblings cover earlier ones.
    for (const SceneObject* child : object.Children()) {
        PaintTree(*child, dl, false);
    }
}

} // namespace ringside
