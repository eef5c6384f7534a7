#pragma once

#include "platform/engine/RectTransform.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/TextLabel.h"

#include <algorithm>
#include <cmath>

namespace ringside::testing {

// Where the painter draws a label's text, in interface units (y up): the label's rectangle scaled
// about the centre of each scaled ancestor, the text as tall as its scaled size and, per character,
// 0.7 of it wide (a bold digit's advance), placed by its alignment and centred vertically.
inline Rect DrawnTextBox(const TextLabel& label) {
    const SceneObject& object = label.Object();
    Rect r = object.GetComponent<RectTransform>()->WorldRect();
    float scale = 1.0f;
    for (const SceneObject* o = &object; o; o = o->Parent()) {
        const auto* rect = o->GetComponent<RectTransform>();
        const Vector3 s = o->GetTransform().LocalScale;
        if (!rect || (s.x == 1.0f && s.y == 1.0f)) {
            continue;
        }
        const Vector2 pivot = rect->WorldRect().Center();
        r.Min = {pivot.x + (r.Min.x - pivot.x) * s.x, pivot.y + (r.Min.y - pivot.y) * s.y};
        r.Max = {pivot.x + (r.Max.x - pivot.x) * s.x, pivot.y + (r.Max.y - pivot.y) * s.y};
        scale *= std::abs(s.y);
    }
    const float height = label.Size * scale;
    const float width = 0.7f * height * static_cast<float>(label.Text.size());
    float left = r.Min.x;
    if (label.Alignment == TextAlignment::Center) {
        left = (r.Min.x + r.Max.x - width) * 0.5f;
    } else if (label.Alignment == TextAlignment::Right) {
        left = r.Max.x - width;
    }
    const float middle = (r.Min.y + r.Max.y) * 0.5f;
    return Rect{{left, middle - height * 0.5f}, {left + width, middle + height * 0.5f}};
}

inline bool Overlap(const Rect& a, const Rect& b) {
    return std::min(a.Max.x, b.Max.x) > std::max(a.Min.x, b.Min.x) &&
           std::min(a.Max.y, b.Max.y) > std::max(a.Min.y, b.Min.y);
}

} // namespace ringside::testing
