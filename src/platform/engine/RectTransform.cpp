/*
 * Computes where interface elements lie, in canvas units. WorldRect resolves anchors and offsets
 * against the nearest ancestor with a RectTransform, recursing until it reaches the canvas
 * rectangle, and DrawnRect applies the scales on top. Nothing is cached, so each call walks the
 * parents again.
 */
#include "platform/engine/RectTransform.h"

#include "platform/engine/Canvas.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/World.h"

#include <cmath>

namespace ringside {

void RectTransform::SetCentered(Vector2 anchor, Vector2 center, Vector2 size) {
    AnchorMin = anchor;
    AnchorMax = anchor;
    // Center {10, 0} with size {100, 40} gives offsets {-40, -20} and {60, 20}.
    OffsetMin = {center.x - size.x * 0.5f, center.y - size.y * 0.5f};
    OffsetMax = {center.x + size.x * 0.5f, center.y + size.y * 0.5f};
}

void RectTransform::SetStretched(float left, float bottom, float right, float top) {
    AnchorMin = {0, 0};
    AnchorMax = {1, 1};
    OffsetMin = {left, bottom};
    // Negated because offsets are added to the parent's upper-right corner: a right margin of 10
    // becomes -10.
    OffsetMax = {-right, -top};
}

Rect RectTransform::WorldRect() const {
    Rect parentRect;
    const RectTransform* parent = nullptr;
    // Ancestors without a RectTransform are passed over, so their local positions do not move the
    // rectangle.
    for (SceneObject* p = Object().Parent(); p; p = p->Parent()) {
        if ((parent = p->GetComponent<RectTransform>())) {
            break;
        }
    }
    if (parent) {
        parentRect = parent->WorldRect();
    } else {
        parentRect = Canvas::ScreenRect(Object().GetWorld());
    }
    const Vector2 size{parentRect.Width(), parentRect.Height()};
    const Vector3 shift = Object().GetTransform().LocalPosition;
    Rect r;
    // With a parent from x = 0 to 200, both anchors at 0.5 and offsets of -50 and 50, x runs from
    // 50 to 150.
    r.Min = {parentRect.Min.x + AnchorMin.x * size.x + OffsetMin.x + shift.x,
             parentRect.Min.y + AnchorMin.y * size.y + OffsetMin.y + shift.y};
    r.Max = {parentRect.Min.x + AnchorMax.x * size.x + OffsetMax.x + shift.x,
             parentRect.Min.y + AnchorMax.y * size.y + OffsetMax.y + shift.y};
    return r;
}

Rect RectTransform::DrawnRect(float* scaleY) const {
    Rect r = WorldRect();
    float scale = 1.0f;
    for (const SceneObject* o = &Object(); o; o = o->Parent()) {
        const auto* rect = o->GetComponent<RectTransform>();
        if (!rect) {
            continue;
        }
        const Vector3 s = o->GetTransform().LocalScale;
        if (s.x == 1.0f && s.y == 1.0f) {
            continue;
        }
        // The pivot is the centre before any scaling. With pivot 50 and scale 2, an edge at 40
        // moves to 30.
        const Vector2 pivot = rect->WorldRect().Center();
        r.Min = {pivot.x + (r.Min.x - pivot.x) * s.x, pivot.y + (r.Min.y - pivot.y) * s.y};
        r.Max = {pivot.x + (r.Max.x - pivot.x) * s.x, pivot.y + (r.Max.y - pivot.y) * s.y};
        scale *= std::abs(s.y);
    }
    if (scaleY) {
        *scaleY = scale;
    }
    return r;
}

} // namespace ringside
